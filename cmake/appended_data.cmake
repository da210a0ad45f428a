# Data the build appends to the program files: the help stream after the logger's image.
#
# data/help/*.txt (UTF-8) --mkhelp stream--> KOB.HLP (the Shift-JIS help stream, also the help file
# beside the program) --mkhelp append--> build/kob = <image><stream><16-byte trailer>.
# kob relinks whenever KOB.HLP changes (LINK_DEPENDS), and the append step strips an earlier stream
# before it writes the new one, so a rebuild never carries two streams.

file(GLOB kob_help_objs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/mkhelp/*.cpp)
list(FILTER kob_help_objs EXCLUDE REGEX "/mkhelp\\.cpp$")
add_library(helpsrc STATIC ${kob_help_objs})
target_include_directories(helpsrc PUBLIC ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/src)

add_executable(mkhelp ${CMAKE_SOURCE_DIR}/tools/mkhelp/mkhelp.cpp)
target_link_libraries(mkhelp PRIVATE helpsrc)

file(GLOB kob_help_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/help/*.txt)
set(kob_help_file ${CMAKE_BINARY_DIR}/KOB.HLP)
add_custom_command(
  OUTPUT ${kob_help_file}
  COMMAND mkhelp stream ${CMAKE_SOURCE_DIR}/data/help ${kob_help_file}
  DEPENDS mkhelp ${kob_help_pages}
  COMMENT "Converting the help pages to KOB.HLP"
  VERBATIM)
add_custom_target(kobhelp DEPENDS ${kob_help_file})

if(TARGET kob)
  add_dependencies(kob kobhelp)
  set_property(TARGET kob APPEND PROPERTY LINK_DEPENDS ${kob_help_file})
  add_custom_command(
    TARGET kob POST_BUILD
    COMMAND mkhelp append ${kob_help_file} $<TARGET_FILE:kob>
    COMMENT "Appending the help stream to kob"
    VERBATIM)
endif()

# The help tests: test_mkhelp checks the converter and the pages on their own; test_mkhelp_kob
# (tests/mkhelp/kob*_test.cpp) reads the stream back out of build/kob and shows every page with
# the program's help viewer, so it is built after kob and links the program's libraries. Both are defined once the
# whole tree is read, when testing is known to be on.
function(kob_help_tests)
  if(NOT KOB_TESTS)
    return()
  endif()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/mkhelp/*.cpp)
  set(kob_srcs ${srcs})
  list(FILTER srcs EXCLUDE REGEX "/kob[a-z]*_test\\.cpp$")
  list(FILTER kob_srcs INCLUDE REGEX "/kob[a-z]*_test\\.cpp$")
  foreach(t IN ITEMS test_mkhelp test_mkhelp_kob)
    set(files ${srcs})
    if(t STREQUAL "test_mkhelp_kob")
      set(files ${kob_srcs})
    endif()
    if(NOT files)
      continue()
    endif()
    add_executable(${t} ${files})
    target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${t} PRIVATE helpsrc GTest::gtest_main)
    target_compile_definitions(${t} PRIVATE KOB_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                            KOB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${t} DISCOVERY_TIMEOUT 60)
  endforeach()
  if(TARGET test_mkhelp_kob)
    target_link_libraries(test_mkhelp_kob PRIVATE ${kob_libs} platform_testing)
    if(TARGET kob)
      add_dependencies(test_mkhelp_kob kob)
    endif()
  endif()
endfunction()
cmake_language(DEFER CALL kob_help_tests)
