# The compiler refuses a bad source with its file and line, exits non-zero
# and leaves no output; a good source gives the table file.
include("${CMAKE_CURRENT_LIST_DIR}/../support/tool_test.cmake")
set(bad "${DIR}/bad_source.txt")
set(out "${DIR}/BAD.VER")
file(WRITE "${bad}" "pos 1 base 0\ncode 1\ncat 1 chain $ abcdefghijklmnop\n")
tool_expect_refused("bad_source.txt:3: rule text over 15 characters"
                    OUTPUTS "${out}" COMMAND "${TOOL}" "${bad}" "${out}")

set(good "${DIR}/good_source.txt")
file(WRITE "${good}" "pos 0 base 0\ncode 1\npos 1 base 10\ncode 1 map 1=15\ncat 1 chain $ _ s\n")
tool_expect_built(OUTPUT "${out}" COMMAND "${TOOL}" "${good}" "${out}")
file(SIZE "${out}" size)
if(size LESS 3302)
  message(FATAL_ERROR "the table file is too short: ${size}")
endif()
