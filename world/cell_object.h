// A node of a map cell's list of the objects standing on it.
#pragma once
#include <cstdint>

#include "platform/byteorder.h"

#pragma pack(push, 1)
struct CellObject {
  uint8_t kind;  // CellObjectKind
  uint32_t ref;  // id of the named object; the upper half is 0
  uint16_t next;
};
#pragma pack(pop)
CDV_RECORD_SIZE(CellObject, 7);
CDV_FIELD_AT(CellObject, ref, 1);
CDV_FIELD_AT(CellObject, next, 5);

inline void SwapRecord(CellObject& r) {
  CDV_SWAP(r, ref);
  CDV_SWAP(r, next);
}
