// Least forms of the engine settings (no block until the settings loader runs)
// and of the fatal stop: log, print the message under the fatal title, exit
// (1 for a fatal error, 0 for a quit).
#include "platform/engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/language.h"
#include "platform/log.h"

EngineSettings* g_EngineSettings = nullptr;
int ColourDepthIndex = 0;

int ShuttingDown = 0;

void ShutDown(const char* message) {
  if (ShuttingDown) return;
  ShuttingDown = 1;
  if (message) {
    char copy[768];
    std::snprintf(copy, sizeof copy, "%s", message);
    LogPrint(copy);
    std::printf("%s: %s\n", GetText(2938), copy);
    std::fflush(stdout);
    std::exit(1);
  }
  LogPrint("ShutDown (No Message)");
  std::exit(0);
}

void FatalFileError(const char* name) {
  // "%1" filled by hand so that the fatal stop needs nothing but the language table.
  char text[768];
  const char* format = GetText(2939);
  size_t o = 0;
  for (const char* p = format; *p && o + 1 < sizeof text; ++p) {
    if (p[0] == '%' && p[1] == '1') {
      for (const char* n = name ? name : ""; *n && o + 1 < sizeof text; ++n) text[o++] = *n;
      ++p;
    } else {
      text[o++] = *p;
    }
  }
  text[o] = 0;
  ShutDown(text);
}
