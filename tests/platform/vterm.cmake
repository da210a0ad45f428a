# The terminal tests feed the renderer's bytes to libvterm (Debian libvterm-dev).
find_library(VTERM_LIBRARY vterm REQUIRED)
find_path(VTERM_INCLUDE vterm.h REQUIRED)
target_link_libraries(test_platform PRIVATE ${VTERM_LIBRARY})
target_include_directories(test_platform PRIVATE ${VTERM_INCLUDE})
target_link_libraries(test_platform PRIVATE util)
