# The vehicle image tests build their packs with the pack writer.
target_link_libraries(test_sim PRIVATE cdv_tools)
