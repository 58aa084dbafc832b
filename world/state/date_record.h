// The 6-byte game date as saved in records.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct DateRecord {
  uint16_t year;
  uint8_t month;  // 1..12
  uint8_t day;    // 1..28
  uint8_t hour;
  uint8_t minute;
};
#pragma pack(pop)
CDV_RECORD_SIZE(DateRecord, 6);
CDV_FIELD_AT(DateRecord, month, 2);
CDV_FIELD_AT(DateRecord, minute, 5);

inline void SwapRecord(DateRecord& r) { CDV_SWAP(r, year); }
