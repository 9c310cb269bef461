# The tests of the form of the repository's files:
#  - "format": every C++ file is formatted as .clang-format says;
#  - "desktop_entry": the .deb's menu entry, resources/quorvel.desktop, is a desktop entry that
#    desktops read (desktop-file-validate finds no error in it).
add_test(NAME format COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-format.sh)
find_program(QUORVEL_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
add_test(NAME desktop_entry COMMAND ${QUORVEL_DESKTOP_FILE_VALIDATE}
                                    ${CMAKE_SOURCE_DIR}/resources/quorvel.desktop)
set_tests_properties(format desktop_entry PROPERTIES LABELS format)
