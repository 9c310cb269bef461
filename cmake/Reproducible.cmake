# Two builds of one commit give the same program, wherever the tree lies and whenever it is
# built, so that anyone can check a download against what the source makes:
#  - the compilers write paths under the source and build trees relative to them, so no folder
#    of the build machine gets into the program (std::source_location in Assert carries the
#    source file's name, and the check message shows that name);
#  - the linker writes no time stamp into quorvel.exe's PE header (the field stays 0); an ELF
#    file has no such field.
# The released programs take this: quorvel.exe, and the Linux program of a build without tests
# (the preset linux, which the .deb packs). The native tests find their sources through __FILE__.
# The test "reproducible_exe" of the native build checks both on the exe that was built;
# scripts/check-reproducible.sh compares whole builds.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/>")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
