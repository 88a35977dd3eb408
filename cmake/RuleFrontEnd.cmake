# The rule-language front end's generated sources: the scanner (flex) and
# the parser (bison, with its state report turned into the table of
# parse-error texts), compiled into the rules library.
find_package(BISON 3.8 REQUIRED)
find_package(FLEX 2.6 REQUIRED)

set(front_dir "${CMAKE_SOURCE_DIR}/mt/engine/rules/compiler/front")
set(front_gen "${CMAKE_BINARY_DIR}/generated/rule_front")
file(MAKE_DIRECTORY "${front_gen}")

flex_target(RuleLexer "${front_dir}/rule_lexer.l" "${front_gen}/rule_lexer_scan.cpp")
bison_target(RuleGrammar "${front_dir}/rule_grammar.y" "${front_gen}/rule_grammar.cpp"
             DEFINES_FILE "${front_gen}/rule_grammar.hpp"
             COMPILE_FLAGS "-Wall -Werror --xml=${front_gen}/rule_grammar.xml")
add_custom_command(
  OUTPUT "${front_gen}/rule_parser_states.inc"
  COMMAND "${CMAKE_COMMAND}" "-DXML=${front_gen}/rule_grammar.xml"
          "-DOUT=${front_gen}/rule_parser_states.inc"
          -P "${CMAKE_SOURCE_DIR}/cmake/RuleParserStates.cmake"
  DEPENDS "${front_gen}/rule_grammar.cpp" "${CMAKE_SOURCE_DIR}/cmake/RuleParserStates.cmake"
  COMMENT "Mapping the rule parser's states to error texts")

set(front_generated ${FLEX_RuleLexer_OUTPUTS} ${BISON_RuleGrammar_OUTPUT_SOURCE})
# Generated code is not ours to warn about.
set_source_files_properties(${front_generated} PROPERTIES COMPILE_OPTIONS "-w")
target_sources(rules PRIVATE ${front_generated} "${front_gen}/rule_parser_states.inc")
target_include_directories(rules PRIVATE "${front_gen}")
