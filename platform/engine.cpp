// Least form of the engine settings: no block until the settings loader runs.
#include "platform/engine.h"

EngineSettings* g_EngineSettings = nullptr;
