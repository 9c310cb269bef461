# The package for Debian 12 and the systems built on it, made by the target "package" of the
# preset linux (cpack, generator DEB) into build/linux/package/: quorvel_<version>_<arch>.deb,
# with its SHA-256 sum beside it in quorvel_<version>_<arch>.deb.sha256 (for sha256sum -c). The
# package installs
#   /usr/bin/quorvel                                  the program, as the build made it
#   /usr/share/applications/quorvel.desktop           its entry in the desktop's menus
#   /usr/share/icons/hicolor/NxN/apps/quorvel.png     the icon's images at 16, 32 and 48 pixels,
#                                                     the very pixels of the exe's MAINICON
#   /usr/share/doc/quorvel/copyright                  the licence, in Debian's copyright format
#   /usr/share/doc/quorvel/guide.md                   the user's guide
# It depends on the packages of the shared libraries that the program links, with the lowest
# versions that give the symbols it uses, as dpkg-shlibdeps reads them from the program itself
# (so the list cannot fall behind the code), and recommends a Japanese font for the palette's
# texts.
#
# Every build of one commit makes the same .deb, byte for byte, whoever builds it, wherever and
# whenever: the program carries no folder of the build machine (Reproducible.cmake); cpack sorts
# the package's files and gives them root as owner; PackageStaged.cmake fixes their permissions
# and sets SOURCE_DATE_EPOCH (by default the commit's time), which cpack gives every entry as its
# time; PackageDebModes.cmake fixes the modes of the archive's three members.
install(TARGETS quorvel RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quorvel.desktop DESTINATION share/applications)
foreach(size 16 32 48)
  install(FILES ${QUORVEL_ICON_PNG_DIR}/quorvel-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME quorvel.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION share/doc/quorvel)

# The copyright file in Debian's machine-readable format, from LICENSE: its copyright line, and
# the licence's text below it as the "License" field's indented lines (an empty line is " .").
set(licence_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence_file})
file(READ ${licence_file} licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "package: LICENSE has no line \"Copyright (c) ...\" followed by the terms")
endif()
set(holders ${CMAKE_MATCH_1})
string(REGEX REPLACE "\n\n+" "\n.\n" terms "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " terms " ${terms}")
# The format's "Format:" line names where the format is defined; it is taken as the machine's own
# dpkg states it in its copyright file, rather than written here. Without it the file is still a
# copyright file, only not a machine-readable one.
set(format_line "")
set(dpkg_copyright /usr/share/doc/dpkg/copyright)
if(EXISTS ${dpkg_copyright})
  file(STRINGS ${dpkg_copyright} format_line LIMIT_COUNT 1
       REGEX "^Format: .*copyright-format/1\\.0/?$")
endif()
if(format_line)
  string(APPEND format_line "\n")
endif()
set(copyright ${PROJECT_BINARY_DIR}/copyright)
file(CONFIGURE OUTPUT ${copyright} CONTENT
"${format_line}Upstream-Name: Quorvel

Files: *
Copyright: ${holders}
License: Expat
${terms}
")
install(FILES ${copyright} DESTINATION share/doc/quorvel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "the Quorvel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pixel screen ruler that stays on top")
# The long description in lines of at most 80 characters, as Debian asks.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quorvel lays a transparent layer over the screen that stays on top:"
  "everything beneath stays visible and can be clicked, and on it stand two"
  "rulers, a horizontal and a vertical one, that show where the mouse is, in"
  "pixels from each ruler's zero end. Drag the rulers onto what is to be"
  "measured; a small palette switches cross-hair lines through the mouse and"
  "each ruler on and off and sets their colours."
  ""
  "It needs an X display: it runs on X11, and under XWayland in a Wayland"
  "session, where the readouts follow the pointer only over X windows.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the Quorvel developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStaged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageDebModes.cmake)
# CPack hands its scripts only variables named CPACK_*.
set(CPACK_QUORVEL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
