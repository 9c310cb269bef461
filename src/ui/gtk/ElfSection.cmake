# quorvel_elf_section: the Linux backend's reader of a section of its own ELF file, a library of
# its own without GTK, so that the unit tests and the fuzz target build it on any native host.
include_guard(GLOBAL)

add_library(quorvel_elf_section STATIC ${CMAKE_CURRENT_LIST_DIR}/ElfSection.cpp)
target_include_directories(quorvel_elf_section PUBLIC ${PROJECT_SOURCE_DIR}/src)
quorvel_warnings(quorvel_elf_section)
