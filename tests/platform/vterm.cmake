# The terminal tests feed the renderer's bytes to libvterm (Debian libvterm-dev).
find_library(VTERM_LIBRARY vterm REQUIRED)
find_path(VTERM_INCLUDE vterm.h REQUIRED)
target_link_libraries(test_platform PRIVATE ${VTERM_LIBRARY})
target_include_directories(test_platform PRIVATE ${VTERM_INCLUDE})
target_link_libraries(test_platform PRIVATE util)
# The entry screen's title row is read through the renderer too.
target_link_libraries(test_entry PRIVATE ${VTERM_LIBRARY})
target_include_directories(test_entry PRIVATE ${VTERM_INCLUDE})
