# Start-up of the porting library as a process: a driver that starts the way
# the game does, run with fixture profiles and arguments; each case checks the
# exact standard output, standard error and exit status.
add_executable(jorv_driver ${CMAKE_CURRENT_LIST_DIR}/driver/jorv_driver.cpp)
target_link_libraries(jorv_driver PRIVATE cdv_game cdv_backend_null)
set_target_properties(jorv_driver PROPERTIES OUTPUT_NAME cdv_demo
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/driver)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(powerpc|ppc)$")
  set(_jorv_arch ppc)
else()
  set(_jorv_arch ${CMAKE_SYSTEM_PROCESSOR})
endif()

file(GLOB _jorv_cases CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/driver/cases/*.cmake)
foreach(_case ${_jorv_cases})
  get_filename_component(_name ${_case} NAME_WE)
  add_test(NAME platform.startup.${_name}
           COMMAND ${CMAKE_COMMAND} -DDRIVER=$<TARGET_FILE:jorv_driver>
                   "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DARCH=${_jorv_arch}
                   -DCASE=${_case} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/startup/${_name}
                   -DUSAGE=${CMAKE_CURRENT_LIST_DIR}/driver/usage.txt
                   -P ${CMAKE_CURRENT_LIST_DIR}/driver/run_case.cmake)
  # A start-up that waits on something (a FIFO) fails the case instead of
  # holding the run up.
  set_tests_properties(platform.startup.${_name} PROPERTIES TIMEOUT 60)
endforeach()
