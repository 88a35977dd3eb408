# The builder refuses a rule that does not compile, naming the source line,
# a source line it cannot read, a key the database cannot hold, and a rule
# set in a group the source never declares; it exits non-zero and leaves no
# database. The same sources give the same database.
include("${CMAKE_CURRENT_LIST_DIR}/../support/tool_test.cmake")
set(out "${DIR}/ESGEN.RUL")

set(good_rules "group Main: Entry\nruleset main Procedure Main\nSwap();\nend\ngroup Order: Words\nruleset Swap DepthTraverse Order\nStage = 3;\nKeys = \"a, b\";\n<NodeType WordNode> <NodeType WordNode> ==> <2> <1>;\nend\n")

set(broken "${DIR}/broken.rules")
file(WRITE "${broken}" "group Main: Entry\n\nruleset main DepthTraverse Main\n<NodeType WordNode> ==> <1>;\n<NodeType WordNode ==> <1>;\nend\n")
tool_expect_refused("broken.rules:5: " OUTPUTS "${out}" COMMAND "${TOOL}" "${broken}" "${DIR}" ES)

set(kind "${DIR}/kind.rules")
file(WRITE "${kind}" "group Main: Entry\nruleset main Sideways Main\nend\n")
tool_expect_refused("kind.rules:2: unknown procedure kind" OUTPUTS "${out}"
                    COMMAND "${TOOL}" "${kind}" "${DIR}" ES)

set(key "${DIR}/key.rules")
file(WRITE "${key}" "group Main: Entry\nruleset main DepthTraverse Main\nStage = 3;\nKeys = \"a,,b\";\nend\n")
tool_expect_refused("key.rules:2: a declared key" OUTPUTS "${out}"
                    COMMAND "${TOOL}" "${key}" "${DIR}" ES)

set(orphan "${DIR}/orphan.rules")
file(WRITE "${orphan}" "group Main: Entry\nruleset main Procedure Main\nend\nruleset Other DepthTraverse Words\nend\n")
tool_expect_refused("orphan.rules:4: rule set \"Other\" in group \"Words\"" OUTPUTS "${out}"
                    COMMAND "${TOOL}" "${orphan}" "${DIR}" ES)

set(unmappable "${DIR}/unmappable.rules")
file(WRITE "${unmappable}" "group Main: Ж\n")
tool_expect_refused("unmappable.rules:1: not UTF-8" OUTPUTS "${out}"
                    COMMAND "${TOOL}" "${unmappable}" "${DIR}" ES)

set(good "${DIR}/good.rules")
file(WRITE "${good}" "${good_rules}")
tool_expect_built(OUTPUT "${out}" COMMAND "${TOOL}" "${good}" "${DIR}" ES)
file(MAKE_DIRECTORY "${DIR}/again")
tool_expect_built(OUTPUT "${DIR}/again/ESGEN.RUL" COMMAND "${TOOL}" "${good}" "${DIR}/again" ES)
file(SHA256 "${out}" first)
file(SHA256 "${DIR}/again/ESGEN.RUL" second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the same sources gave different databases")
endif()
file(GLOB left "${DIR}/.ESGEN.build-*")
if(left)
  message(FATAL_ERROR "scratch folders left: ${left}")
endif()
