# The data-kit tests link the writers, and run the pack tool where the host can.
target_link_libraries(test_tools PRIVATE cdv_tools)
if(NOT CMAKE_CROSSCOMPILING)
  target_compile_definitions(test_tools PRIVATE CDV_PACK_TOOL="$<TARGET_FILE:cdv_pack>")
  add_dependencies(test_tools cdv_pack)
endif()
