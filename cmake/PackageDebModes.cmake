# CPack runs this once the .deb is made (the package's CPACK_POST_BUILD_SCRIPTS). A .deb is an ar
# archive of three members (debian-binary, control.tar.gz, data.tar.xz), and CPack in CMake 3.25
# writes each member's mode from the file it packed, which the umask of whoever packed decides
# (0600 under umask 077): dpkg does not read them, but two builds differed there. Every member's
# mode is set to 100644 in place: the field keeps its width, and no other byte depends on it.
set(deb "${CPACK_PACKAGE_FILES}")
list(LENGTH deb count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "package: expected one package file, got: ${deb}")
endif()
file(READ "${deb}" magic LIMIT 8)
if(NOT magic STREQUAL "!<arch>\n")
  message(FATAL_ERROR "package: ${deb} is not an ar archive")
endif()

set(mode "${CPACK_TOPLEVEL_DIRECTORY}/member-mode")
# The field is 8 characters: the octal mode, padded with spaces.
file(WRITE "${mode}" "100644  ")
file(SIZE "${deb}" size)
# Each member: a 60-byte header (name 16, time 12, owner 6, group 6, mode 8, size 10, "`\n"),
# then its bytes, padded to an even offset.
set(at 8)
while(at LESS size)
  file(READ "${deb}" header OFFSET ${at} LIMIT 60)
  string(SUBSTRING "${header}" 58 2 end)
  if(NOT end STREQUAL "`\n")
    message(FATAL_ERROR "package: no ar member header at byte ${at} of ${deb}")
  endif()
  string(SUBSTRING "${header}" 48 10 member_size)
  string(STRIP "${member_size}" member_size)
  math(EXPR mode_at "${at} + 40")
  execute_process(
    COMMAND dd "if=${mode}" "of=${deb}" bs=1 seek=${mode_at} count=8 conv=notrunc status=none
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "package: could not set the mode at byte ${mode_at} of ${deb}")
  endif()
  math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2")
endwhile()
