# The language tests write their files with the project's .lng writer.
if(TARGET test_platform AND TARGET cdv_tools)
  target_link_libraries(test_platform PRIVATE cdv_tools)
endif()
