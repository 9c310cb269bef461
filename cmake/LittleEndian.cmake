# Reads binary files in CMake scripts, which see a file's bytes as text in hex
# (file(READ ... HEX)): two digits a byte, the first byte first.

# The unsigned little-endian number of `size` bytes at byte `offset` of `hex`.
function(read_le hex offset size out)
  set(digits "")
  math(EXPR last "${size} - 1")
  foreach(byte RANGE ${last} 0 -1)
    math(EXPR at "(${offset} + ${byte}) * 2")
    string(SUBSTRING "${hex}" ${at} 2 pair)
    string(APPEND digits "${pair}")
  endforeach()
  math(EXPR value "0x${digits}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()
