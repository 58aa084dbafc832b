// Stand-in CD drives: device names that tests give, present only when the
// backend was started with CD-ROM support (as with SDL).
#include <string>
#include <vector>

#include "platform/backend/backend_cd.h"
#include "platform/backend/backend_null.h"

namespace {
std::vector<std::string> g_Drives;
}

int BackendCdNumDrives() {
  if (!NullBackendCdromStarted()) return -1;
  return static_cast<int>(g_Drives.size());
}

const char* BackendCdName(int drive) {
  if (!NullBackendCdromStarted() || drive < 0 || drive >= static_cast<int>(g_Drives.size())) return nullptr;
  return g_Drives[drive].c_str();
}

void NullBackendSetCdDrives(const char* const* devices, int count) {
  g_Drives.clear();
  for (int i = 0; i < count; ++i) g_Drives.emplace_back(devices[i]);
}
