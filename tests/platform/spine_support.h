// Helpers for tests of start-up and shutdown: directories of a fresh start, the
// engine stopped between tests, and standard output of a death-test child.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "platform/backend/backend_null.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "tests/support/temp_dir.h"

namespace cdv_test {

// Preferences under <root>/home, installation directory <root>/data.
inline void StartPaths(const TempDir& root) {
  setenv("HOME", root.File("home").c_str(), 1);
  setenv("CDV_DEMO_DATA", root.File("data").c_str(), 1);
  jorv_reset_paths();
  jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
  std::fflush(stdout);
  jorv_init_paths("cdv_demo");
  std::fflush(stdout);
}

// Stops the engine whatever its count, and clears what the null backend recorded.
inline void StopEngine() {
  while (EngineRefCount() > 0) EngineShutdown();
  EngineShutdownHook = nullptr;
  EngineIdleHook = nullptr;
  NullBackendClearEvents();
  NullBackendResetJournal();
  NullBackendResetDelays();
}

// Inside a death-test child: standard output goes to this file from now on.
inline void CaptureStdout(const std::string& path) {
  std::fflush(stdout);
  if (!std::freopen(path.c_str(), "w", stdout)) std::_Exit(99);
}

}  // namespace cdv_test
