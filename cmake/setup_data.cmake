# The contest definitions kobsetup carries after its image.
#
# data/setup/*.txt (UTF-8) --mksetup stream--> KOBSETUP.DAT (the Shift-JIS stream, also the outside
# edition beside the program) --mksetup append--> build/kobsetup = <image><stream><16-byte trailer>.

add_library(setupsrc STATIC ${CMAKE_SOURCE_DIR}/tools/mksetup/setupconv.cpp)
target_link_libraries(setupsrc PUBLIC helpsrc)
add_executable(mksetup ${CMAKE_SOURCE_DIR}/tools/mksetup/mksetup.cpp)
target_link_libraries(mksetup PRIVATE setupsrc)

file(GLOB kob_setup_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/setup/*.txt)
set(kob_setup_stream ${CMAKE_BINARY_DIR}/setupdata/KOBSETUP.DAT)
add_custom_command(
  OUTPUT ${kob_setup_stream}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/setupdata
  COMMAND mksetup stream ${CMAKE_SOURCE_DIR}/data/setup ${kob_setup_stream}
  DEPENDS mksetup ${kob_setup_texts}
  COMMENT "Converting the contest definitions to KOBSETUP.DAT"
  VERBATIM)
add_custom_target(kobsetupdata ALL DEPENDS ${kob_setup_stream})

# The newer edition of the definitions, distributed on its own: KOBSETUP.DAT beside kobsetup, which
# asks whether to use it.
file(GLOB kob_setup_dat_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/setup2026/*.txt)
set(kob_setup_dat ${CMAKE_BINARY_DIR}/KOBSETUP.DAT)
add_custom_command(
  OUTPUT ${kob_setup_dat}
  COMMAND mksetup stream ${CMAKE_SOURCE_DIR}/data/setup2026 ${kob_setup_dat}
  DEPENDS mksetup ${kob_setup_dat_texts}
  COMMENT "Converting the newer contest definitions to KOBSETUP.DAT"
  VERBATIM)
add_custom_target(kobsetupdat ALL DEPENDS ${kob_setup_dat})

if(TARGET kobsetup)
  add_dependencies(kobsetup kobsetupdata)
  set_property(TARGET kobsetup APPEND PROPERTY LINK_DEPENDS ${kob_setup_stream})
  add_custom_command(
    TARGET kobsetup POST_BUILD
    COMMAND mksetup append ${kob_setup_stream} $<TARGET_FILE:kobsetup>
    COMMENT "Appending the contest definitions to kobsetup"
    VERBATIM)
endif()
