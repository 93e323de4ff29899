# What `cmake --install` puts in place, and the two Debian packages CPack makes of it: kestrin
# (education, /usr/bin, manual section 1) and brelmont (a game: /usr/games, manual section 6).

include(GNUInstallDirs)

install(TARGETS kestrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kestrin)
install(TARGETS brelmont RUNTIME DESTINATION games COMPONENT brelmont)

# The native package's changelog names the version it describes; the two must not drift apart.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT CHANGELOG_HEAD MATCHES "\\(${PROJECT_VERSION}\\)")
  message(FATAL_ERROR "packaging/changelog starts with \"${CHANGELOG_HEAD}\", not version ${PROJECT_VERSION}")
endif()

# Manual pages and changelogs are kept compressed, without a time stamp, as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(COMPRESSED_FILES)
function(compress source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP} -9nc ${source} > ${output}
    DEPENDS ${source})
  set(COMPRESSED_FILES ${COMPRESSED_FILES} ${output} PARENT_SCOPE)
endfunction()

# brelmont's manual tells the story the quiz asks about, from the one text of it in docs/.
set(MANUAL_DIR ${CMAKE_BINARY_DIR}/man)
add_custom_command(OUTPUT ${MANUAL_DIR}/brelmont.6
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_SOURCE_DIR}/man/brelmont.6 -DSTORY=${CMAKE_SOURCE_DIR}/docs/brelmont-story.md
          -DOUTPUT=${MANUAL_DIR}/brelmont.6 -P ${CMAKE_SOURCE_DIR}/cmake/manual_story.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/man/brelmont.6 ${CMAKE_SOURCE_DIR}/docs/brelmont-story.md
          ${CMAKE_SOURCE_DIR}/cmake/manual_story.cmake)
configure_file(${CMAKE_SOURCE_DIR}/man/kestrin.1 ${MANUAL_DIR}/kestrin.1 COPYONLY)

compress(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
foreach(page IN ITEMS kestrin.1 brelmont.6)
  string(REGEX REPLACE "\\..*" "" program ${page})
  string(REGEX REPLACE ".*\\." "" section ${page})
  compress(${MANUAL_DIR}/${page} ${CMAKE_BINARY_DIR}/packaging/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${page}.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${program})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${program} COMPONENT ${program})
endforeach()
add_custom_target(compressed_files ALL DEPENDS ${COMPRESSED_FILES})

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL kestrin brelmont)
set(CPACK_PACKAGE_CONTACT "kestrin and brelmont maintainers <maintainers@kestrin.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SOURCE kestrin-brelmont)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_KESTRIN_PACKAGE_NAME kestrin)
set(CPACK_DEBIAN_KESTRIN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_KESTRIN_DESCRIPTION
"vocational interest inventory for the terminal
kestrin asks how much you would like each of 168 activities, rated 1 to 4,
and builds a profile over 14 occupational interest areas from the answers.
The profile is shown on screen and, on request, printed.")

set(CPACK_DEBIAN_BRELMONT_PACKAGE_NAME brelmont)
set(CPACK_DEBIAN_BRELMONT_PACKAGE_SECTION games)
set(CPACK_DEBIAN_BRELMONT_DESCRIPTION
"multiple-choice history quiz for the terminal
brelmont asks 32 questions about a made-up chapter of history, each with four
choices; right and wrong answers are greeted with tones, and the score ends
with a rating.")

# The run-time libraries come from the binaries themselves. The audio and print libraries are out
# of shlibdeps' sight: they are loaded only when first used (the speaker's first tone, the first
# printed report). Without them the programs run silently or report the results as not printed,
# so they are what Debian policy calls Recommends, not Depends. brelmont never prints, so it never
# loads CUPS.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_KESTRIN_PACKAGE_RECOMMENDS "libasound2 (>= 1.2), libcups2 (>= 2.4)")
set(CPACK_DEBIAN_BRELMONT_PACKAGE_RECOMMENDS "libasound2 (>= 1.2)")
include(CPack)
