// The fatal stop and the quit.
#include "platform/core/fatal_stop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"

// Ends the process in a fixed order: display hook, message to log and console, engine hook, exit.
// The flag is set before any hook runs, so an error raised inside one cannot start a second
// shutdown. The file helpers build their text and go through ShutDown.
bool ShuttingDown = false;
EngineHook EngineShutdownHook = nullptr;
EngineHook ShutDownDisplayHook = nullptr;

namespace {
constexpr size_t kMessageSize = 768;
}  // namespace

void ShutDown(const char* message) {
  if (ShuttingDown) return;
  ShuttingDown = true;
  if (ShutDownDisplayHook) ShutDownDisplayHook();
  if (message) {
    char copy[kMessageSize];
    // Longer messages are cut to 767 characters.
    std::snprintf(copy, sizeof copy, "%s", message);
    LogPrint(copy);
    std::printf("%.*s: %s\n", static_cast<int>(kMessageSize - 1), GetText(kTextFatalTitle), copy);
  } else {
    LogPrint("ShutDown (No Message)");
  }
  if (EngineShutdownHook) EngineShutdownHook();
  std::exit(message ? 1 : 0);
}

void FatalFileError(const char* name) {
  char text[kMessageSize];
  FormatText(text, sizeof text, GetText(kTextCannotOpenFile), name);
  ShutDown(text);
}

void FatalFileProblem(const char* name, const char* problem) {
  char text[kMessageSize];
  FormatText(text, sizeof text, GetText(kTextCannotOpenFile), name);
  size_t used = std::strlen(text);
  // Appends in the space FormatText left, cutting the problem text if need be.
  std::snprintf(text + used, sizeof text - used, ": %s", problem);
  ShutDown(text);
}
