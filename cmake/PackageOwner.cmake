# CPack runs this once the ZIP is made, before PackageSums.cmake. CPack in CMake 3.25 writes the
# numeric user and group of whoever packed into every entry (an Info-ZIP "ux" field, in the local
# header and again in the central directory), so two people packing the same files got ZIPs that
# differed there. Both numbers are set to 0 (root) in place: the field keeps its size, and no
# other byte of the ZIP depends on them.
include(${CMAKE_CURRENT_LIST_DIR}/LittleEndian.cmake)

set(zip "${CPACK_PACKAGE_FILES}")
file(READ "${zip}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")

# The number of `size` bytes at `offset` from the start of a header at `base`.
function(read_field hex base offset size out)
  math(EXPR at "${base} + ${offset}")
  read_le("${hex}" ${at} ${size} value)
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The extra fields of one header: subfields of a 2-byte id and a 2-byte size. The "ux" field
# (id 0x7875) holds a version (1), the size of the user number, the number, the size of the
# group number and the number. Appends "offset:size" of both numbers to the list named `list`.
function(owner_numbers hex at length list)
  set(found ${${list}})
  math(EXPR end "${at} + ${length}")
  while(at LESS end)
    read_le("${hex}" ${at} 2 id)
    math(EXPR field "${at} + 2")
    read_le("${hex}" ${field} 2 field_size)
    if(id EQUAL 0x7875)
      math(EXPR uid_size_at "${at} + 5")
      read_le("${hex}" ${uid_size_at} 1 uid_size)
      math(EXPR uid_at "${uid_size_at} + 1")
      math(EXPR gid_size_at "${uid_at} + ${uid_size}")
      read_le("${hex}" ${gid_size_at} 1 gid_size)
      math(EXPR gid_at "${gid_size_at} + 1")
      list(APPEND found "${uid_at}:${uid_size}" "${gid_at}:${gid_size}")
    endif()
    math(EXPR at "${at} + 4 + ${field_size}")
  endwhile()
  set(${list} ${found} PARENT_SCOPE)
endfunction()

# The end-of-central-directory record is the last 22 bytes (CPack writes no comment): the
# number of entries at 10, the central directory's offset at 16.
math(EXPR end_record "${size} - 22")
read_le("${hex}" ${end_record} 4 signature)
if(NOT signature EQUAL 0x06054b50)
  message(FATAL_ERROR "package: ${zip} does not end in a ZIP end-of-central-directory record")
endif()
read_field("${hex}" ${end_record} 10 2 entries)
read_field("${hex}" ${end_record} 16 4 entry)

# Each central directory entry: name length at 28, extra length at 30, comment length at 32,
# the local header's offset at 42, the name from 46, then the extra fields. Its local header:
# name length at 26, extra length at 28, the name from 30, then the extra fields.
set(ranges)
foreach(n RANGE 1 ${entries})
  read_le("${hex}" ${entry} 4 signature)
  if(NOT signature EQUAL 0x02014b50)
    message(FATAL_ERROR "package: no central directory entry at byte ${entry} of ${zip}")
  endif()
  read_field("${hex}" ${entry} 28 2 name)
  read_field("${hex}" ${entry} 30 2 extra)
  read_field("${hex}" ${entry} 32 2 comment)
  read_field("${hex}" ${entry} 42 4 local)
  math(EXPR extra_at "${entry} + 46 + ${name}")
  owner_numbers("${hex}" ${extra_at} ${extra} ranges)
  read_field("${hex}" ${local} 26 2 local_name)
  read_field("${hex}" ${local} 28 2 local_extra)
  math(EXPR extra_at "${local} + 30 + ${local_name}")
  owner_numbers("${hex}" ${extra_at} ${local_extra} ranges)
  math(EXPR entry "${entry} + 46 + ${name} + ${extra} + ${comment}")
endforeach()

foreach(range IN LISTS ranges)
  string(REPLACE ":" ";" range "${range}")
  list(GET range 0 offset)
  list(GET range 1 bytes)
  execute_process(
    COMMAND dd if=/dev/zero "of=${zip}" bs=1 seek=${offset} count=${bytes} conv=notrunc
            status=none
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "package: could not clear the owner at byte ${offset} of ${zip}")
  endif()
endforeach()
