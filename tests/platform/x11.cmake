# The clipboard, window queries, key translation, pictures and screen text against a real X
# server through the SDL backend (the splash picture from the data kit); the test command runs ctest under Xvfb. The
# tests share the server's selections, so they never run at the same time.
file(GLOB cdv_x11_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/x11/*.cpp)
if(TARGET cdv_backend_sdl AND cdv_x11_test_srcs)
  add_executable(test_platform_x11 ${cdv_x11_test_srcs})
  target_link_libraries(test_platform_x11 PRIVATE cdv_game cdv_backend_sdl cdv_test_support
                        GTest::gtest GTest::gtest_main X11::X11 X11::Xtst cdv_tools)
  cdv_test_suites(test_platform_x11 PROPERTIES RESOURCE_LOCK x11_selection
                  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/x11/lsan.supp")
endif()
