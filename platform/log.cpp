// Least form until the log is built: the level starts at 0, so nothing is written.
#include "platform/log.h"

int g_LogLevel = 0;

void LogSetFileName(const char*) {}
void LogStart() {}
void LogPrint(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
