# Runs the program once as a process and checks its exit status and standard output.
#   PROGRAM, ARGS (a list), WORK (a fresh folder: the home directory lives here),
#   DATA (installation directory, may be empty), EXPECT_RC,
#   EXPECT_STDERR (exact, optional),
#   and one of EXPECT_STDOUT_REGEX, or FATAL_TEXT_ID (standard output must be
#   "Fatal Error: " and that text of DATA/default2.lng).
file(REMOVE_RECURSE "${WORK}")
# A home whose preferences folders exist already: nothing is printed about them.
file(MAKE_DIRECTORY "${WORK}/home/.jorv/cdv_demo")
set(env HOME=${WORK}/home CDV_DEMO_DATA=${DATA} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)
if(LSAN_SUPP)
  list(APPEND env LSAN_OPTIONS=suppressions=${LSAN_SUPP})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PROGRAM} ${ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
message(STATUS "exit status: ${rc}\nstdout:\n${out}\nstderr:\n${err}")
if(NOT rc STREQUAL EXPECT_RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT_RC}")
endif()
if(DEFINED EXPECT_STDERR AND NOT err STREQUAL "${EXPECT_STDERR}")
  message(FATAL_ERROR "standard error is not \"${EXPECT_STDERR}\"")
endif()
if(DEFINED FATAL_TEXT_ID)
  file(STRINGS "${DATA}/default2.lng" lines REGEX "^ *${FATAL_TEXT_ID} +\"")
  list(LENGTH lines n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "text ${FATAL_TEXT_ID} not found once in ${DATA}/default2.lng")
  endif()
  string(REGEX REPLACE "^ *${FATAL_TEXT_ID} +\"([^\"]*)\".*$" "\\1" text "${lines}")
  if(NOT out STREQUAL "Fatal Error: ${text}\n")
    message(FATAL_ERROR "standard output is not \"Fatal Error: ${text}\"")
  endif()
elseif(DEFINED EXPECT_STDOUT_REGEX)
  if(NOT out MATCHES "${EXPECT_STDOUT_REGEX}")
    message(FATAL_ERROR "standard output does not match ${EXPECT_STDOUT_REGEX}")
  endif()
endif()
