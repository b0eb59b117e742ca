# Runs `pellivar-cli dump INPUT` and compares its output with GOLDEN byte for byte.
execute_process(COMMAND ${CLI} dump ${INPUT} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pellivar-cli dump failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GOLDEN} ${OUT} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  # Show where they part, so a failure reads without opening files.
  execute_process(COMMAND diff -u ${GOLDEN} ${OUT} OUTPUT_VARIABLE d ERROR_QUIET)
  string(SUBSTRING "${d}" 0 4000 d)
  message(FATAL_ERROR "dump of ${INPUT} differs from ${GOLDEN} (see ${OUT}):\n${d}")
endif()
file(REMOVE ${OUT})
