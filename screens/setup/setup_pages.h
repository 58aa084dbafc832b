// The set-up screen's page table: one row per page 1..18.
#pragma once
#include <cstdint>

struct SetupPage {
  uint16_t groups[8];   // enabled groups (0 ends)
  uint16_t pressed[6];  // page buttons that stay down (0 ends)
  // The network pages: 1 the open kind's caption and button, 2 also its
  // address and session groups (the session list's page alone).
  uint8_t network;
};

constexpr int kSetupPages = 18;
// Row n for page n (row 0 unused).
extern const SetupPage kSetupPageTable[kSetupPages + 1];
// Every group of the table, the kind groups included.
constexpr uint16_t kSetupFirstGroup = 3100, kSetupLastGroup = 3126;
constexpr uint16_t kSetupFirstPageButton = 3130, kSetupLastPageButton = 3199;
