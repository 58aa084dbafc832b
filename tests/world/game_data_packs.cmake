# The image-set tests build their packs with the pack writer.
target_link_libraries(test_world PRIVATE cdv_tools)
