# The builder refuses a missing file, a member name longer than the
# directory holds and a pair name longer than its field, exits non-zero and
# leaves no output. Good members give a container whose members follow its
# directory in the order given.
include("${CMAKE_CURRENT_LIST_DIR}/../support/tool_test.cmake")
set(out "${DIR}/XY.lex")
file(WRITE "${DIR}/XY.bop" "first")
file(WRITE "${DIR}/YX.bop" "second")
file(WRITE "${DIR}/much_too_long.bop" "x")

tool_expect_refused("absent.bop: cannot be read"
                    OUTPUTS "${out}" COMMAND "${TOOL}" "${out}" "EN-XY" "${DIR}/absent.bop")
tool_expect_refused("longer than 12 characters"
                    OUTPUTS "${out}" COMMAND "${TOOL}" "${out}" "EN-XY" "${DIR}/much_too_long.bop")
tool_expect_refused("header name is too long"
                    OUTPUTS "${out}" COMMAND "${TOOL}" "${out}" "ENGLISH-XY" "${DIR}/XY.bop")

tool_expect_built(OUTPUT "${out}" COMMAND "${TOOL}" "${out}" "EN-XY" "${DIR}/XY.bop" "${DIR}/YX.bop")
file(READ "${out}" bytes HEX)
# V2.01, two members, XY.bop then YX.bop, and their bytes at the end.
if(NOT bytes MATCHES "56322e30310200065859\\.*" OR NOT bytes MATCHES "66697273747365636f6e64$")
  message(FATAL_ERROR "unexpected container: ${bytes}")
endif()
