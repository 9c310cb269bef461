# Writes the test suites of the end-to-end binary, as the binary itself lists them
# (--gtest_list_tests), to a file that CTest reads as it starts (see CMakeLists.txt): those that
# run the exe under Wine, and those that run the native program, each suite in the list of every
# build it runs. A suite runs the native program where its instance's name begins with "Native"
# (Native/Suite., Native144/Suite.), or, unparameterised, where its own name does (NativeSuite.);
# the exe otherwise. The binary's own list holds every suite however its declaration is written.
# A line of it that this script could not read would be a suite that never runs, so it fails the
# build instead.
#
#   cmake -D QUORVEL_E2E=<binary> -D OUT=<file> -P ListSuites.cmake
#
# The listing starts no display and no Wine: GoogleTest lists without running any test or
# environment.
execute_process(
  COMMAND "${QUORVEL_E2E}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${QUORVEL_E2E} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# A parameterised test's line ends in a comment with its parameter's printout, which may hold
# anything, a semicolon or a bracket among them: it goes before the lines become a list.
string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(exe_suites)
set(native_suites)
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^  ")
    # A test of the suite above it.
    continue()
  endif()
  # "Suite." or, for a parameterised suite, "Instance/Suite.": the CTest test of Suite runs
  # every instance. A typed suite ("Suite/0.") has no CTest test that would run it, so it fails
  # here.
  if(NOT line MATCHES "^([A-Za-z0-9_]+/)?([A-Za-z_][A-Za-z0-9_]*)\\.$")
    message(FATAL_ERROR "${QUORVEL_E2E} --gtest_list_tests: \"${line}\" is not a suite that "
                        "a CTest test here runs (Suite. or Instance/Suite.)")
  endif()
  set(instance "${CMAKE_MATCH_1}")
  set(suite "${CMAKE_MATCH_2}")
  if(instance MATCHES "^Native" OR (instance STREQUAL "" AND suite MATCHES "^Native"))
    list(APPEND native_suites ${suite})
  else()
    list(APPEND exe_suites ${suite})
  endif()
endforeach()
if(NOT exe_suites OR NOT native_suites)
  message(FATAL_ERROR "${QUORVEL_E2E} --gtest_list_tests lists no suite of the exe or none of "
                      "the native program")
endif()
list(REMOVE_DUPLICATES exe_suites)
list(SORT exe_suites)
list(REMOVE_DUPLICATES native_suites)
list(SORT native_suites)

list(JOIN exe_suites "\n  " exe_lines)
list(JOIN native_suites "\n  " native_lines)
# Written whole or not at all, so that a failed listing leaves no half list behind.
file(WRITE "${OUT}.new" "set(quorvel_e2e_suites\n  ${exe_lines})\n"
                        "set(quorvel_e2e_native_suites\n  ${native_lines})\n")
file(RENAME "${OUT}.new" "${OUT}")
