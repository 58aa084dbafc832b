# Sound effects, CD music, movies and the splash picture: one program on the
# null backend (its fake sound device, CD drive and mixer), and one on the
# SDL backend for the real audio driver and the JPEG decoder.
file(GLOB media_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sound/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/music/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/movie/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/splash/*.cpp)
add_executable(test_engine_media ${media_srcs} ${CMAKE_SOURCE_DIR}/tests/support/view_handlers_installed.cpp)
target_link_libraries(test_engine_media PRIVATE cdv_game cdv_backend_null cdv_test_support GTest::gtest
                                                GTest::gtest_main)
cdv_test_suites(test_engine_media)
if(TARGET cdv_backend_sdl)
  file(GLOB media_sdl_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sdl/*.cpp)
  add_executable(test_engine_media_sdl ${media_sdl_srcs} ${CMAKE_SOURCE_DIR}/tests/support/view_handlers_installed.cpp)
  target_link_libraries(test_engine_media_sdl PRIVATE cdv_game cdv_backend_sdl cdv_test_support GTest::gtest
                                                      GTest::gtest_main)
  cdv_test_suites(test_engine_media_sdl PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endif()
