# What `cmake --install` puts in place, and the Debian package CPack makes of it.

include(GNUInstallDirs)

install(TARGETS kestrin brelmont RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, compressed as Debian keeps them.
find_program(GZIP gzip REQUIRED)
foreach(page kestrin.1 brelmont.6)
  string(REGEX REPLACE ".*\\." "" section ${page})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page})
  list(APPEND MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${MAN_PAGES})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrin-brelmont)
set(CPACK_PACKAGE_CONTACT "kestrin and brelmont maintainers <maintainers@kestrin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocational interest inventory and history quiz for the terminal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"kestrin is a vocational interest inventory: 168 activities rated 1 to 4 build a\n profile over 14 occupational interest areas, shown on screen and printed on\n request. brelmont is a 32-question multiple-choice history quiz with sound.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The run-time libraries from the binaries themselves; the audio and print libraries, loaded only
# when first used, are out of its sight and named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2 (>= 1.2), libcups2 (>= 2.4)")
set(CPACK_STRIP_FILES ON)
include(CPack)
