// The video of the tests' X server opened in a window, with settings of the
// test's own (restored afterwards) and the backend stopped at the end.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/port/jorv_config.h"
#include "scenario/settings.h"
#include "tests/platform/x11/backend_on_server.h"

class WindowedVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_EQ(0, BackendInitOnServer()) << BackendGetError();
    jorv_insertconfig("windowed", "1");
    InitSettings();
    saved_ = g_GameSettings;
    g_GameSettings = &settings_;
    ColourDepthIndex = 0;
  }
  void TearDown() override {
    VideoShutdown();
    jorv_remove_config("windowed");
    g_GameSettings = saved_;
    std::free(g_EngineSettings);
    g_EngineSettings = nullptr;
    BackendQuit();
  }

  GameSettings settings_{};
  GameSettings* saved_ = nullptr;
};
