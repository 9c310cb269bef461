# The version structure of version.rc for native (ELF) programs, made without MinGW:
#   quorvel_compile_version     the build machine's program that compiles version.rc's
#                               VERSIONINFO into the bytes windres would give (compile_version.cpp);
#   quorvel_version_structure(<file> [DEFINES <name>...])
#                               a build rule writing those bytes to <file>, with the project's
#                               version numbers and the given macros defined, as windres has them;
#   quorvel_embed_version(<target>)
#                               puts the bytes into <target>, in the ELF section named in
#                               VersionSection.h, where the program reads them from its own file;
#   quorvel_version_section     an interface library giving VersionSection.h to the code that
#                               reads the section.
include_guard(GLOBAL)

add_executable(quorvel_compile_version ${CMAKE_CURRENT_LIST_DIR}/compile_version.cpp)
quorvel_warnings(quorvel_compile_version)

add_library(quorvel_version_section INTERFACE)
target_include_directories(quorvel_version_section INTERFACE ${CMAKE_CURRENT_LIST_DIR})

function(quorvel_version_structure file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" DEFINES)
  set(rc ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc)
  list(TRANSFORM arg_DEFINES PREPEND -D OUTPUT_VARIABLE extra_defines)
  list(TRANSFORM QUORVEL_VERSION_DEFINES PREPEND -D OUTPUT_VARIABLE version_defines)
  get_filename_component(dir ${file} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(
    OUTPUT ${file}
    COMMAND quorvel_compile_version ${version_defines} ${extra_defines} ${rc} ${file}
    DEPENDS quorvel_compile_version ${rc}
    COMMENT "Compiling version.rc into the version structure"
    VERBATIM)
endfunction()

# The section's source is generated beside <target>'s other build files; the section is
# allocated and kept (used, retain), so that neither the compiler, nor the linker's garbage
# collection of sections, nor stripping drops it.
function(quorvel_embed_version target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_version)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WriteVersionSection.cmake)
  quorvel_version_structure(${dir}/version.bin)
  add_custom_command(
    OUTPUT ${dir}/VersionSection.cpp
    COMMAND ${CMAKE_COMMAND} -DINPUT=${dir}/version.bin -DOUTPUT=${dir}/VersionSection.cpp -P
            ${script}
    DEPENDS ${dir}/version.bin ${script}
    COMMENT "Putting the version structure into a section of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/VersionSection.cpp)
  target_link_libraries(${target} PRIVATE quorvel_version_section)
endfunction()
