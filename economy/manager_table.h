// The managers a company can hire: 40 fixed rows with salary and bonuses.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kManagerCount = 40;

#pragma pack(push, 1)
struct ManagerBonus {
  uint8_t modifier;  // index into the company's modifier table; 0 = no bonus
  int8_t percent;
};

struct ManagerRow {
  uint16_t name_text;
  uint16_t biography_text;
  uint8_t portrait;
  uint32_t salary;  // dollars a year
  ManagerBonus bonuses[4];
};
#pragma pack(pop)
CDV_RECORD_SIZE(ManagerBonus, 2);
CDV_RECORD_SIZE(ManagerRow, 17);
CDV_FIELD_AT(ManagerRow, salary, 5);
CDV_FIELD_AT(ManagerRow, bonuses, 9);

extern const ManagerRow g_ManagerTable[kManagerCount];
