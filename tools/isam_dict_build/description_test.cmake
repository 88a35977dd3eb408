# The description is given in UTF-8 and stored in Windows-1252 (header
# offset 20: a length byte, then the text); one outside the code page is
# refused without output.
include("${CMAKE_CURRENT_LIST_DIR}/../support/tool_test.cmake")
set(entries "${DIR}/description_entries.txt")
set(out "${DIR}/DESCRIBED")
file(WRITE "${entries}" "word=dog\ttranslation=perro\tpartofspeech=Noun\n")
tool_expect_built(OUTPUT "${out}.IDD"
                  COMMAND "${TOOL}" --description "Diccionario español" "${entries}" "${out}")
file(READ "${out}.IDD" header OFFSET 20 LIMIT 20 HEX)
# 19 bytes: "Diccionario espa", 0xF1, "ol".
if(NOT header STREQUAL "1344696363696f6e6172696f2065737061f16f6c")
  message(FATAL_ERROR "the description is stored as ${header}")
endif()

tool_expect_refused("--description: not UTF-8, or a character outside Windows-1252"
                    OUTPUTS "${out}.IDD"
                    COMMAND "${TOOL}" --description "Słownik" "${entries}" "${out}")
