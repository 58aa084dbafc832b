// A newspaper story (kept in memory only, never saved).
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"
#include "world/state/date_record.h"

#pragma pack(push, 1)
struct NewsStory {
  uint16_t key;  // fixes the masthead, quotation and filler columns
  DateRecord date;
  uint32_t serial;
  uint8_t read;
  char headline[121];
  char body[241];
  uint16_t type;  // picture frame, or top bit set for a side quotation
};
#pragma pack(pop)
CDV_RECORD_SIZE(NewsStory, 377);
CDV_FIELD_AT(NewsStory, date, 2);
CDV_FIELD_AT(NewsStory, serial, 8);
CDV_FIELD_AT(NewsStory, read, 12);
CDV_FIELD_AT(NewsStory, headline, 13);
CDV_FIELD_AT(NewsStory, body, 134);
CDV_FIELD_AT(NewsStory, type, 375);

inline void SwapRecord(NewsStory& r) {
  CDV_SWAP(r, key);
  CDV_SWAP(r, date);
  CDV_SWAP(r, serial);
  CDV_SWAP(r, type);
}
