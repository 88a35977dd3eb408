# The builder refuses a character outside Windows-1252 with its file and
# line, and a configuration the reader refuses; either leaves no output. A
# good source gives the file in Windows-1252 bytes.
include("${CMAKE_CURRENT_LIST_DIR}/../support/tool_test.cmake")
set(out "${DIR}/tarn.cfg")

function(expect_refused name text pattern)
  file(WRITE "${DIR}/${name}" "${text}")
  tool_expect_refused("${pattern}" OUTPUTS "${out}" COMMAND "${TOOL}" "${DIR}/${name}" "${out}")
endfunction()

set(good "{eng = {potential_chars = \".’\", features = (4), weights = (4 1), normal = 1}}\n")
expect_refused(outside.cfg.in "{\n  eng = {potential_chars = \"→\"}\n}\n"
               "outside.cfg.in:2: a character outside Windows-1252")
expect_refused(mismatch.cfg.in
               "{eng = {features = (4), weights = (4 1)}, deu = {features = (4 5), weights = (4 1)}}\n"
               "mismatch.cfg.in: configuration deu: its weights do not match")
expect_refused(syntax.cfg.in "{eng = {features = (4}\n" "syntax.cfg.in: ")

file(WRITE "${DIR}/good.cfg.in" "${good}")
tool_expect_built(OUTPUT "${out}" COMMAND "${TOOL}" "${DIR}/good.cfg.in" "${out}")
file(READ "${out}" hex HEX)
if(NOT hex MATCHES "2e92")
  message(FATAL_ERROR "the apostrophe is not the byte 0x92: ${hex}")
endif()
