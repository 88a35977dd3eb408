# The builder refuses a grammar configuration that does not fit the grammar
# or does not parse, naming the file and line, and leaves no output; the
# shared English sources give all three files.
include("${CMAKE_CURRENT_LIST_DIR}/../support/tool_test.cmake")
set(base "${DIR}/engSurface")
set(outputs "${base}.llr" "${base}.dfa" "${base}.cfg")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${SRC}/engSurface.l" "${SRC}/SurfaceRules.l"
                OUTPUT_FILE "${DIR}/eng.l")
execute_process(COMMAND "${FLEX}" -Cfe "--tables-file=${DIR}/eng.tables" -o "${DIR}/eng.lex.c"
                        "${DIR}/eng.l" RESULT_VARIABLE rc)
execute_process(COMMAND "${BISON}" "--xml=${DIR}/eng.xml" -o "${DIR}/eng.tab.c" "${SRC}/Surface.y"
                RESULT_VARIABLE rc2)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "the generators failed")
endif()

function(expect_refused name text pattern)
  file(WRITE "${DIR}/${name}" "${text}")
  tool_expect_refused("${pattern}" OUTPUTS ${outputs}
    COMMAND "${TOOL}" "${DIR}/eng.xml" "${DIR}/eng.tables" "${DIR}/eng.l" "${DIR}/${name}" "${base}")
endfunction()

expect_refused(unknown.cfg.in "{\n  Sentences = [document_2],\n  PossibleSentences = [line_9]\n}\n"
               "unknown.cfg.in:3: .*unknown production name line_9")
expect_refused(syntax.cfg.in "{\n  Sentences = [document_2],\n  Words = [{Production = }\n"
               "syntax.cfg.in:[34]: ")
expect_refused(element.cfg.in "{\n  Words = [\n    {Production = body_1, Element = 2}\n  ]\n}\n"
               "element.cfg.in:3: element 2 lies outside body_1")
expect_refused(generated.cfg.in "{\n  Productions = {a = 1}\n}\n"
               "generated.cfg.in:2: Productions is generated")
expect_refused(outside.cfg.in "{\n  Words = [{Production = body_1, Element = 1, Literal = \"→\"}]\n}\n"
               "outside.cfg.in:2: a character outside Windows-1252")

tool_expect_built(OUTPUT "${base}.cfg"
  COMMAND "${TOOL}" "${DIR}/eng.xml" "${DIR}/eng.tables" "${DIR}/eng.l" "${SRC}/Surface.cfg.in" "${base}")
file(READ "${base}.cfg" cfg)
if(NOT cfg MATCHES "Productions = {\n    body_1 = [0-9]+," OR NOT EXISTS "${base}.llr" OR NOT EXISTS "${base}.dfa")
  message(FATAL_ERROR "the configuration lacks the generated productions: ${cfg}")
endif()
