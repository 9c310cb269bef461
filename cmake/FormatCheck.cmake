# The test "format": every C++ file of the repository is formatted as .clang-format says.
add_test(NAME format COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-format.sh)
set_tests_properties(format PROPERTIES LABELS format)
