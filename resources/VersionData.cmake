# quorvel_version_data: a library holding the bytes of version.rc as windres compiles them for
# quorvel.exe, for a native build that has no Windows resources. The headless backend's tests
# read the executable's version through it, from the very data the exe carries.
if(TARGET quorvel_version_data)
  return()
endif()

find_program(QUORVEL_WINDRES NAMES i686-w64-mingw32-windres x86_64-w64-mingw32-windres windres)
if(NOT QUORVEL_WINDRES)
  message(FATAL_ERROR "windres (MinGW-w64 binutils) is needed to compile version.rc for the "
                      "unit tests; scripts/install-deps.sh installs it")
endif()

set(version_dir ${CMAKE_CURRENT_LIST_DIR})
set(version_out ${CMAKE_BINARY_DIR}/resources/version_data)
file(MAKE_DIRECTORY ${version_out})

add_executable(quorvel_make_version_data ${version_dir}/make_version_data.cpp)
quorvel_warnings(quorvel_make_version_data)

# The same options as the exe's resources: version.rc is UTF-8, and its fixed part takes the
# project's version.
list(TRANSFORM QUORVEL_VERSION_DEFINES PREPEND -D OUTPUT_VARIABLE version_defines)
add_custom_command(
  OUTPUT ${version_out}/version.res
  COMMAND ${QUORVEL_WINDRES} --codepage=65001 ${version_defines} -O res
          -i ${version_dir}/version.rc -o ${version_out}/version.res
  DEPENDS ${version_dir}/version.rc
  COMMENT "Compiling version.rc for the native build"
  VERBATIM)
add_custom_command(
  OUTPUT ${version_out}/VersionResource.cpp
  COMMAND quorvel_make_version_data ${version_out}/version.res ${version_out}/VersionResource.cpp
  DEPENDS quorvel_make_version_data ${version_out}/version.res
  COMMENT "Turning the version resource into C++"
  VERBATIM)

add_library(quorvel_version_data STATIC ${version_out}/VersionResource.cpp)
target_include_directories(quorvel_version_data PUBLIC ${version_dir})
quorvel_warnings(quorvel_version_data)
