# The data kit's writers make the fixtures of the drawing tests.
target_link_libraries(test_engine PRIVATE cdv_tools)
