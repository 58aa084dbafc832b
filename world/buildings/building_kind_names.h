// The language text that names each building kind.
#pragma once
#include <cstdint>

constexpr int32_t kBuildingKindNameCount = 53;
// Texts 920-957 name kinds 0-37, 3010-3024 kinds 38-52; -1 for a kind past
// the table.
inline int32_t BuildingKindNameText(int32_t kind) {
  if (kind < 0 || kind >= kBuildingKindNameCount) return -1;
  return kind < 38 ? 920 + kind : 3010 + (kind - 38);
}
