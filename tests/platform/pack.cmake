# The pack and resource-cache tests build their packs with the data kit.
target_link_libraries(test_platform PRIVATE cdv_tools)
