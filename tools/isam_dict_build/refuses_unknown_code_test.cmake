# With the morphology tables, the builder refuses an entry whose code the
# table lacks or leaves empty and a form line the table does not give,
# naming the file and line, exits non-zero and leaves no output.
include("${CMAKE_CURRENT_LIST_DIR}/../support/tool_test.cmake")
set(entries "${DIR}/unknown_code.entries")
set(out "${DIR}/UNKNOWN")
file(WRITE "${entries}" "# a comment\nword=walk\ttranslation=caminar\tpartofspeech=Verb\tmorphology=200\n")
tool_expect_refused("unknown_code.entries:2: the morphology table has no code 200 for part of speech 3"
                    OUTPUTS "${out}.IDD" "${out}.IID"
                    COMMAND "${TOOL}" --morphology "${ENGINE}" "${entries}" "${out}")

# A code whose slot the table leaves empty (verb 60 of the English table)
# gives no forms: it is refused as an unknown one.
set(empty "${DIR}/empty_code.entries")
file(WRITE "${empty}" "word=walk\ttranslation=caminar\tpartofspeech=Verb\tmorphology=1\n"
                      "word=run\ttranslation=correr\tpartofspeech=Verb\tmorphology=60\n")
tool_expect_refused("empty_code.entries:2: the morphology table has no code 60 for part of speech 3"
                    OUTPUTS "${out}.IDD" "${out}.IID"
                    COMMAND "${TOOL}" --morphology "${ENGINE}" "${empty}" "${out}")

set(good "${DIR}/walk.entries")
set(forms "${DIR}/walk.forms")
file(WRITE "${good}" "word=walk\ttranslation=caminar\tpartofspeech=Verb\tmorphology=1\n")
file(WRITE "${forms}" "walked\twalk\t1\t3\nwalked\twalk\t2\t1\n")
tool_expect_refused("walk.forms:2: \"walked\" is not the form 2.1"
                    OUTPUTS "${out}.IDD" "${out}.IID"
                    COMMAND "${TOOL}" --morphology "${ENGINE}" "${good}" "${forms}" "${out}")
