# Every build is hardened as Debian's hardening=+all would: stack protector and clash protection,
# fortified string functions, format checks, position-independent executables, full relro.
if(EMSCRIPTEN)
  return()
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat -Werror=format-security)
# The sanitizers do their own checking, and fortification needs an optimised build.
if(NOT SANITIZE AND NOT FUZZING)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
