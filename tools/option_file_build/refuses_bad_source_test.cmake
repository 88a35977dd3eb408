# The builder refuses a source the option-set reader refuses, and one with a
# character Windows-1252 lacks, with the file and line; it exits non-zero
# and leaves no output. A good source gives the file in Windows-1252.
include("${CMAKE_CURRENT_LIST_DIR}/../support/tool_test.cmake")
set(out "${DIR}/XY.bop")

set(bad "${DIR}/bad_option_file.txt")
file(WRITE "${bad}" "OptionFile\n1\n0\noptionDescription:\noptionName:\n{\nAudience\n1000\n}\nvalues:\n")
tool_expect_refused("bad_option_file.txt:10: not a sound option file \\(status 1\\)"
                    OUTPUTS "${out}" COMMAND "${TOOL}" "${bad}" "${out}")

set(unmappable "${DIR}/unmappable_option_file.txt")
file(WRITE "${unmappable}" "OptionFile\n1\n0\noptionDescription:\noptionName:\n{\nЖ\n1000\n}\n")
tool_expect_refused("unmappable_option_file.txt:7: not UTF-8"
                    OUTPUTS "${out}" COMMAND "${TOOL}" "${unmappable}" "${out}")

set(good "${DIR}/good_option_file.txt")
file(WRITE "${good}" "OptionFile\n1\n0\noptionDescription:\noptionName:\n{\nAudience\n1000\nPúblico\n1001\n}\noptionValues:\nend\ndefaultIndex:\n0\nend\n")
tool_expect_built(OUTPUT "${out}" COMMAND "${TOOL}" "${good}" "${out}")
file(READ "${out}" bytes HEX)
if(NOT bytes MATCHES "0a50fa626c69636f0a")
  message(FATAL_ERROR "the output is not Windows-1252: ${bytes}")
endif()
