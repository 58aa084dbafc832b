# Generates the data set into DATA with the project's generator GENERATOR, and a
# copy without the main pack into NO_PACK.
file(REMOVE_RECURSE "${DATA}" "${NO_PACK}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(COMMAND ${GENERATOR} ${DATA} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the data generator failed: ${rc}")
endif()
if(NOT EXISTS "${DATA}/data/cdv.pk2" OR NOT EXISTS "${DATA}/default2.lng")
  message(FATAL_ERROR "the generated data set lacks data/cdv.pk2 or default2.lng")
endif()
file(COPY "${DATA}/" DESTINATION "${NO_PACK}")
file(REMOVE "${NO_PACK}/data/cdv.pk2")
