# The builder refuses a line without TAB and one that is not UTF-8, with the
# file and line; it exits non-zero and leaves no output. A good source
# gives the UTF-16LE file without a byte-order mark, CR LF read as LF.
include("${CMAKE_CURRENT_LIST_DIR}/../support/tool_test.cmake")
set(out "${DIR}/demo_PP.txt")

set(bad "${DIR}/no_tab_PP.txt")
file(WRITE "${bad}" "a\tb\n\nno tab here\n")
tool_expect_refused("no_tab_PP.txt:3: no TAB" OUTPUTS "${out}" COMMAND "${TOOL}" "${bad}" "${out}")

set(latin1 "${DIR}/latin1_PP.txt")
string(ASCII 233 e_acute)
file(WRITE "${latin1}" "caf${e_acute}\tx\n")
tool_expect_refused("latin1_PP.txt:1: not UTF-8" OUTPUTS "${out}"
                    COMMAND "${TOOL}" "${latin1}" "${out}")

set(good "${DIR}/good_PP.txt")
file(WRITE "${good}" "é\tx\r\n")
tool_expect_built(OUTPUT "${out}" COMMAND "${TOOL}" "${good}" "${out}")
file(READ "${out}" bytes HEX)
if(NOT bytes STREQUAL "e900090078000a00")
  message(FATAL_ERROR "not the UTF-16LE file: ${bytes}")
endif()
