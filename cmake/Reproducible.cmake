# Two builds of one commit give the same quorvel.exe, wherever the tree lies and whenever it is
# built, so that anyone can check a download against what the source makes:
#  - the linker writes no time stamp into the PE header (the field stays 0);
#  - the compilers write paths under the source and build trees relative to them, so no folder
#    of the build machine gets into the program (std::source_location in Assert carries the
#    source file's name, and the check message shows that name).
# Only the Windows build takes this: the native tests find their sources through __FILE__.
# The test "reproducible_exe" of the native build checks both on the exe that was built.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/>")
add_link_options(-Wl,--no-insert-timestamp)
