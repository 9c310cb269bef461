# The test "reproducible_exe": the built quorvel.exe carries nothing that differs from one build
# of the same commit to the next (cmake/Reproducible.cmake): its PE header's time stamp is 0, and
# none of the given folders of the build machine occurs in it, as 8-bit or as UTF-16 text.
#
# Usage: cmake -DEXE=quorvel.exe "-DFOLDERS=dir;dir" -P CheckReproducibleExe.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${EXE}")
  message(FATAL_ERROR "${EXE} is missing: build the preset win first")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/LittleEndian.cmake)

# The PE header: its offset at 0x3C, then "PE\0\0", the machine (2 bytes), the number of
# sections (2 bytes) and the time stamp (4 bytes).
file(READ "${EXE}" head LIMIT 1024 HEX)
read_le("${head}" 60 4 pe)
math(EXPR signature_at "${pe} * 2")
string(SUBSTRING "${head}" ${signature_at} 8 signature)
if(NOT signature STREQUAL "50450000")
  message(FATAL_ERROR "${EXE} is not a PE file")
endif()
math(EXPR stamp_at "${pe} + 8")
read_le("${head}" ${stamp_at} 4 stamp)
set(failures)
if(NOT stamp EQUAL 0)
  list(APPEND failures "its PE header carries the link time ${stamp} (seconds since 1970), not 0")
endif()

# The first place where the bytes given in hex occur in the exe's bytes in hex, at a whole byte;
# -1 where they do not.
function(find_bytes content bytes out)
  set(skipped 0)
  while(TRUE)
    string(FIND "${content}" "${bytes}" found)
    if(found EQUAL -1)
      set(${out} -1 PARENT_SCOPE)
      return()
    endif()
    math(EXPR at "${skipped} + ${found}")
    math(EXPR odd "${at} % 2")
    if(NOT odd)
      math(EXPR at "${at} / 2")
      set(${out} ${at} PARENT_SCOPE)
      return()
    endif()
    math(EXPR next "${found} + 1")
    string(SUBSTRING "${content}" ${next} -1 content)
    math(EXPR skipped "${skipped} + ${next}")
  endwhile()
endfunction()

file(READ "${EXE}" content HEX)
foreach(folder IN LISTS FOLDERS)
  string(HEX "${folder}" narrow)
  # As UTF-16LE: each character of an ASCII path followed by a zero byte.
  string(REGEX REPLACE "(..)" "\\100" wide "${narrow}")
  foreach(kind narrow wide)
    find_bytes("${content}" "${${kind}}" at)
    if(NOT at EQUAL -1)
      list(APPEND failures "it names the build machine's folder ${folder} (${kind}) at byte ${at}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${EXE} differs from build to build:\n  ${text}")
endif()
message(STATUS "${EXE}: time stamp 0, no folder of the build machine")
