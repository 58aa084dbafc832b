# Runs the data generator with one option in an empty folder: it must print
# its usage, exit 2 and write nothing (no folder named after the option).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GENERATOR} ${OPTION} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "${OPTION}: exit ${rc}, not 2")
endif()
if(NOT err MATCHES "^usage: .*cdv_datagen DIR \\| --stats\n$")
  message(FATAL_ERROR "${OPTION}: stderr \"${err}\"")
endif()
file(GLOB left ${WORK}/*)
if(left)
  message(FATAL_ERROR "${OPTION}: wrote ${left}")
endif()
