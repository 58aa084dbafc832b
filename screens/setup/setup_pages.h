// The set-up screen's page table: one row per page 1..18.
#pragma once
#include <cstdint>

struct SetupPage {
  uint16_t groups[8];   // enabled groups (0 ends)
  uint16_t pressed[6];  // page buttons that stay down (0 ends)
  uint8_t network;      // the network pages: the open kind's groups and button
};

constexpr int kSetupPages = 18;
// Row n for page n (row 0 unused).
extern const SetupPage kSetupPageTable[kSetupPages + 1];
// Every group of the table, the kind groups included.
constexpr uint16_t kSetupFirstGroup = 3100, kSetupLastGroup = 3126;
constexpr uint16_t kSetupFirstPageButton = 3130, kSetupLastPageButton = 3199;
