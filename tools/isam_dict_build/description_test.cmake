# The description is given in UTF-8 and stored in Windows-1252 (header
# offset 20: a length byte, then the text); one outside the code page is
# refused without output.
set(entries "${DIR}/description_entries.txt")
set(out "${DIR}/DESCRIBED")
file(WRITE "${entries}" "word=dog\ttranslation=perro\tpartofspeech=Noun\n")
file(REMOVE "${out}.IDD")
execute_process(COMMAND "${TOOL}" --description "Diccionario español" "${entries}" "${out}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the build failed: ${err}")
endif()
file(READ "${out}.IDD" header OFFSET 20 LIMIT 20 HEX)
# 19 bytes: "Diccionario espa", 0xF1, "ol".
if(NOT header STREQUAL "1344696363696f6e6172696f2065737061f16f6c")
  message(FATAL_ERROR "the description is stored as ${header}")
endif()

file(REMOVE "${out}.IDD")
execute_process(COMMAND "${TOOL}" --description "Słownik" "${entries}" "${out}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR EXISTS "${out}.IDD")
  message(FATAL_ERROR "a description outside Windows-1252 was stored")
endif()
if(NOT err MATCHES "--description: not UTF-8, or a character outside Windows-1252")
  message(FATAL_ERROR "unexpected message: ${err}")
endif()
