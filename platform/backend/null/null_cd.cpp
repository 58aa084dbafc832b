// Stand-in CD drives: device names that tests give, present only when the
// backend was started with CD-ROM support (as with SDL).
#include <string>
#include <vector>

#include "platform/backend/backend_cd.h"
#include "platform/backend/backend_null.h"

namespace {
std::vector<std::string> g_drives;
}

int BackendCdNumDrives() {
  if (!NullBackendCdromStarted()) return -1;
  return static_cast<int>(g_drives.size());
}

const char* BackendCdName(int drive) {
  if (!NullBackendCdromStarted() || drive < 0 || drive >= static_cast<int>(g_drives.size())) return nullptr;
  return g_drives[drive].c_str();
}

void NullBackendSetCdDrives(const char* const* devices, int count) {
  g_drives.clear();
  for (int i = 0; i < count; ++i) g_drives.emplace_back(devices[i]);
}
