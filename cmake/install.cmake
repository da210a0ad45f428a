# What `cmake --install` puts where, and the Debian package CPack makes of it
# (`cmake --build build --target package`, or tools/mkdeb.sh).
#
# PREFIX/bin            kob, kobsetup (stripped, with their streams appended again)
# PREFIX/share/kob      KOB.HLP, KOBSETUP.DAT, codes/, demo/ (a demo station to copy)
# PREFIX/share/man/man1 kob.1.gz, kobsetup.1.gz
# PREFIX/share/doc/kob  README.md, copyright, changelog.gz
include(GNUInstallDirs)
set(kob_sharedir ${CMAKE_INSTALL_DATADIR}/kob)

# The version of the package is the one the banners show.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/frame/version.h kob_version_line REGEX "kob_version = ")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" kob_package_version "${kob_version_line}")

install(TARGETS kob kobsetup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripping drops what the build appended after each image, so the stream goes on again after it.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  foreach(step IN ITEMS \"kob;$<TARGET_FILE:mkhelp>;${CMAKE_BINARY_DIR}/KOB.HLP\"
                        \"kobsetup;$<TARGET_FILE:mksetup>;${CMAKE_BINARY_DIR}/setupdata/KOBSETUP.DAT\")
    list(GET step 0 prog)
    list(GET step 1 tool)
    list(GET step 2 stream)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note \${bin}/\${prog}
                    RESULT_VARIABLE failed)
    if(NOT failed)
      execute_process(COMMAND \${tool} append \${stream} \${bin}/\${prog} RESULT_VARIABLE failed)
    endif()
    if(failed)
      message(FATAL_ERROR \"cannot strip and append the stream of \${bin}/\${prog}\")
    endif()
  endforeach()
")

install(FILES ${CMAKE_BINARY_DIR}/KOB.HLP ${CMAKE_BINARY_DIR}/KOBSETUP.DAT DESTINATION ${kob_sharedir})
install(FILES ${CMAKE_SOURCE_DIR}/data/codes/jcc-jcg.txt ${CMAKE_SOURCE_DIR}/data/codes/call-areas.txt
        DESTINATION ${kob_sharedir}/codes)

# The demo station as demo.sh makes it, ready to copy: cp -r PREFIX/share/kob/demo ~/demo.
file(GLOB kob_demo_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/demo/*)
set(kob_demo_dir ${CMAKE_BINARY_DIR}/installdemo)
add_custom_command(
  OUTPUT ${kob_demo_dir}/HAMLOG.DBS
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kob_demo_dir}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/demostation.sh ${kob_demo_dir} $<TARGET_FILE:mkstation> ${CMAKE_SOURCE_DIR}
  DEPENDS mkstation ${kob_demo_files} ${CMAKE_SOURCE_DIR}/tools/demostation.sh
  COMMENT "Making the demo station of the installation"
  VERBATIM)
add_custom_target(kobinstalldemo ALL DEPENDS ${kob_demo_dir}/HAMLOG.DBS)
install(DIRECTORY ${kob_demo_dir}/ DESTINATION ${kob_sharedir}/demo)

# Manual pages and the changelog go compressed, as Debian keeps them.
set(kob_gz_files "")
foreach(src IN ITEMS man/kob.1 man/kobsetup.1 man/changelog)
  get_filename_component(name ${src} NAME)
  set(gz ${CMAKE_BINARY_DIR}/gz/${name}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/gz
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/${src} ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/${src}
    VERBATIM)
  list(APPEND kob_gz_files ${gz})
endforeach()
add_custom_target(kobgz ALL DEPENDS ${kob_gz_files})
install(FILES ${CMAKE_BINARY_DIR}/gz/kob.1.gz ${CMAKE_BINARY_DIR}/gz/kobsetup.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/man/copyright ${CMAKE_BINARY_DIR}/gz/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kob)
set(CPACK_PACKAGE_VERSION ${kob_package_version})
set(CPACK_PACKAGE_CONTACT "KOB developers <kob-dev@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contest logger for HAMLOG users")
# The synopsis is the summary above; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "KOB logs amateur-radio contests in a terminal: serial numbers, dupes and
new multipliers as the contact is typed, CW keying, a rig link through Hamlib
and a multi-operator network over MQTT. After the contest it writes the JARL
log sheets and electronic log, exports ADIF, Cabrillo and CSV, and appends the
contacts to a HAMLOG database. Its screens are Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the programs really link; unifont is read at run time; the
# libraries opened when their link starts are not linked, so their packages are named here, as
# this system installs them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(kob_package_depends unifont)
foreach(row IN LISTS kob_lazy_libraries)
  string(REGEX REPLACE ".*=" "" soname "${row}")
  execute_process(COMMAND sh -c "dpkg-query -S '*/${soname}' 2>/dev/null | head -n 1 | cut -d: -f1"
                  OUTPUT_VARIABLE pkg OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(pkg)
    list(APPEND kob_package_depends ${pkg})
  else()
    message(WARNING "no installed package holds ${soname}: the .deb will not name it")
  endif()
endforeach()
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${kob_package_depends})
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libhamlib-utils, mosquitto, cwdaemon")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES FALSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
