# CPack runs this last, once the ZIP is made and PackageOwner.cmake has cleared its owners. It
# unpacks the ZIP, checks that the quorvel.exe in it is, byte for byte, the one the build made
# (the one the tests ran), and writes SHA256SUMS into the package folder: the sum of the ZIP, and
# the sum of the exe under the path it has once the ZIP is unpacked there, so that
# `sha256sum -c SHA256SUMS` checks both. CPack copies the ZIP from where it made it
# (CPACK_PACKAGE_FILES) into that folder after this script.
# Sums from an earlier run must not stand beside a ZIP that this run could not vouch for.
set(sums "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
file(REMOVE "${sums}")

list(LENGTH CPACK_PACKAGE_FILES count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "package: expected one package file, got: ${CPACK_PACKAGE_FILES}")
endif()
set(zip "${CPACK_PACKAGE_FILES}")
get_filename_component(zip_name "${zip}" NAME)

set(unpacked "${CPACK_TOPLEVEL_DIRECTORY}/unpacked")
file(REMOVE_RECURSE "${unpacked}")
file(MAKE_DIRECTORY "${unpacked}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${zip}" WORKING_DIRECTORY "${unpacked}"
                RESULT_VARIABLE result)
set(exe_path "${CPACK_PACKAGE_FILE_NAME}/quorvel.exe")
if(NOT result EQUAL 0 OR NOT EXISTS "${unpacked}/${exe_path}")
  message(FATAL_ERROR "package: ${zip} does not unpack to ${exe_path}")
endif()
file(SHA256 "${unpacked}/${exe_path}" exe_sum)
file(SHA256 "${CPACK_QUORVEL_EXE}" built_sum)
if(NOT exe_sum STREQUAL built_sum)
  message(FATAL_ERROR "package: the quorvel.exe in the ZIP differs from ${CPACK_QUORVEL_EXE}")
endif()

file(SHA256 "${zip}" zip_sum)
file(WRITE "${sums}" "${zip_sum}  ${zip_name}\n${exe_sum}  ${exe_path}\n")
message(STATUS "package: ${sums}")
