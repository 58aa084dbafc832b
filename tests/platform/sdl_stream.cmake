# Streams through the SDL backend (the other platform tests use the null backend).
if(TARGET cdv_backend_sdl)
  add_executable(test_platform_sdl_stream ${CMAKE_CURRENT_SOURCE_DIR}/sdl/stream_sdl_test.cpp)
  target_link_libraries(test_platform_sdl_stream PRIVATE cdv_game cdv_backend_sdl cdv_test_support GTest::gtest
                                                         GTest::gtest_main)
  cdv_test_suites(test_platform_sdl_stream)
endif()
