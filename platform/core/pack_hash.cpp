// The two ids of an item's file name. Apart from the pack reader, so that the
// data writers get the ids without the rest of the packs.
#include <cstdio>
#include <cstring>

#include "platform/core/pack.h"
#include "platform/core/strutil.h"

namespace {
char g_LastName[300];
}

const char* PackLastHashedName() { return g_LastName; }

uint32_t PackHashName(const char* name) {
  std::snprintf(g_LastName, sizeof g_LastName, "%s", name);
  uint32_t h = 7;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(name); *p; ++p)
    h = h + h * 1103515245u + static_cast<uint32_t>(ToUpperLatin1(*p)) + 12345u;
  return h;
}

uint32_t PackHashNameAlt(const char* name) {
  uint32_t h = 0, s = 0;
  size_t n = std::strlen(name);
  for (size_t i = n; i-- > 0;) {
    uint32_t u = static_cast<uint32_t>(ToUpperLatin1(static_cast<uint8_t>(name[i])));
    s += u;
    h = (h << 5) + (h >> 25) + s + u;
  }
  return h;
}
