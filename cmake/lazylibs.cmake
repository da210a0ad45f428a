# The libraries opened when their link starts (src/platform/lazylib.h): the programs are not linked
# to them. Their names stand here once, for the code (KOB_SONAME_<key>) and the package's dependencies.
set(kob_lazy_libraries HAMLIB=libhamlib.so.4 MOSQUITTO=libmosquitto.so.1 ALSA=libasound.so.2 CUPS=libcups.so.2)

function(kob_lazy_definitions target)
  foreach(row IN LISTS kob_lazy_libraries)
    string(REPLACE "=" ";" row "${row}")
    list(GET row 0 key)
    list(GET row 1 soname)
    target_compile_definitions(${target} PUBLIC KOB_SONAME_${key}="${soname}")
  endforeach()
endfunction()
