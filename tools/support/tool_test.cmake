# Checks shared by the tools' ctest scripts (run with cmake -P).

# tool_expect_refused(PATTERN OUTPUTS file... COMMAND tool arg...)
# The command must exit non-zero with a message matching PATTERN on
# standard error and leave none of OUTPUTS (nor their ".tmp" files).
function(tool_expect_refused pattern)
  cmake_parse_arguments(ARG "" "" "OUTPUTS;COMMAND" ${ARGN})
  file(REMOVE ${ARG_OUTPUTS})
  execute_process(COMMAND ${ARG_COMMAND} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "accepted: ${ARG_COMMAND}")
  endif()
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "unexpected message: ${err}")
  endif()
  foreach(out IN LISTS ARG_OUTPUTS)
    if(EXISTS "${out}" OR EXISTS "${out}.tmp")
      message(FATAL_ERROR "a refused input left ${out}")
    endif()
  endforeach()
endfunction()

# tool_expect_built(OUTPUT file COMMAND tool arg...)
# The command must exit with 0 and write OUTPUT.
function(tool_expect_built)
  cmake_parse_arguments(ARG "" "OUTPUT" "COMMAND" ${ARGN})
  file(REMOVE "${ARG_OUTPUT}")
  execute_process(COMMAND ${ARG_COMMAND} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${ARG_OUTPUT}")
    message(FATAL_ERROR "failed: ${ARG_COMMAND}: ${err}")
  endif()
endfunction()
