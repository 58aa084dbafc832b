# The data-kit tests link the writers, and run the pack tool where the host can.
target_link_libraries(test_tools PRIVATE cdv_tools)
if(NOT CMAKE_CROSSCOMPILING)
  target_compile_definitions(test_tools PRIVATE CDV_PACK_TOOL="$<TARGET_FILE:cdv_pack>")
  add_dependencies(test_tools cdv_pack)
endif()

# The generator's options: anything but --stats prints the usage and writes
# nothing, instead of taking the option for the output folder.
if(NOT CMAKE_CROSSCOMPILING AND TARGET cdv_datagen)
  foreach(option --help -h -x)
    add_test(NAME tools.datagen_usage${option}
             COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:cdv_datagen> -DOPTION=${option}
                     -DWORK=${CMAKE_CURRENT_BINARY_DIR}/datagen_usage${option} -P
                     ${CMAKE_CURRENT_SOURCE_DIR}/datagen_cli/check_usage.cmake)
  endforeach()
endif()
