# With the morphology tables, the builder refuses an entry whose code the
# table lacks and a form line the table does not give, naming the file and
# line, exits non-zero and leaves no output.
set(entries "${DIR}/unknown_code.entries")
set(out "${DIR}/UNKNOWN")
file(WRITE "${entries}" "# a comment\nword=walk\ttranslation=caminar\tpartofspeech=Verb\tmorphology=99\n")
file(REMOVE "${out}.IDD" "${out}.IID")
execute_process(COMMAND "${TOOL}" --morphology "${ENGINE}" "${entries}" "${out}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "an unknown code was accepted")
endif()
if(NOT err MATCHES "unknown_code.entries:2: the morphology table has no code 99 for part of speech 3")
  message(FATAL_ERROR "unexpected message: ${err}")
endif()
if(EXISTS "${out}.IDD" OR EXISTS "${out}.IID")
  message(FATAL_ERROR "a refused source left an output")
endif()

set(good "${DIR}/walk.entries")
set(forms "${DIR}/walk.forms")
file(WRITE "${good}" "word=walk\ttranslation=caminar\tpartofspeech=Verb\tmorphology=1\n")
file(WRITE "${forms}" "walked\twalk\t1\t3\nwalked\twalk\t2\t1\n")
execute_process(COMMAND "${TOOL}" --morphology "${ENGINE}" "${good}" "${forms}" "${out}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "walk.forms:2: \"walked\" is not the form 2.1")
  message(FATAL_ERROR "a wrong form line was accepted: ${err}")
endif()
