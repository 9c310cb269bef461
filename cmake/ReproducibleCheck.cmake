# The test "reproducible_exe": the quorvel.exe that the preset win built carries no link time and
# no folder of this machine (the source tree, the build folder), which would make two builds of
# one commit differ (cmake/Reproducible.cmake). It reads the exe that ./test has just built.
set(exe_dir ${QUORVEL_WIN_BUILD_DIR})
if(NOT exe_dir)
  set(exe_dir ${PROJECT_SOURCE_DIR}/build/win)
endif()
add_test(NAME reproducible_exe
         COMMAND ${CMAKE_COMMAND} -DEXE=${exe_dir}/quorvel.exe
                 "-DFOLDERS=${PROJECT_SOURCE_DIR}$<SEMICOLON>${exe_dir}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/CheckReproducibleExe.cmake)
set_tests_properties(reproducible_exe PROPERTIES LABELS reproducible)
