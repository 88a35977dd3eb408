# Rebuilds every stored profile from its corpus and compares; a missing
# corpus or profile, or a difference, fails. To refresh a profile:
#   trigram_profile <code> corpus/<code>.txt <code>.txt
file(GLOB corpora "${SOURCES}/corpus/*.txt")
file(GLOB profiles "${SOURCES}/*.txt")
list(LENGTH corpora corpus_count)
list(LENGTH profiles profile_count)
if(NOT corpus_count EQUAL profile_count)
  message(FATAL_ERROR "${corpus_count} corpora but ${profile_count} profiles")
endif()
foreach(corpus IN LISTS corpora)
  get_filename_component(code "${corpus}" NAME_WE)
  set(built "${DIR}/${code}.txt")
  execute_process(COMMAND "${TOOL}" "${code}" "${corpus}" "${built}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "trigram_profile failed for ${code}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${built}" "${SOURCES}/${code}.txt"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the stored profile of ${code} is not built from its corpus")
  endif()
endforeach()
