// What each of the 350 event effect codes needs and offers in the editor.
#pragma once
#include <cstdint>

#include "scenario/events/event_record.h"

struct EffectDescriptor {
  int16_t listPosition;  // place in the editor's effect list
  uint8_t listed;
  uint8_t needsCompany;
  uint8_t needsPlayer;
  uint8_t needsTerritory;
  uint8_t flags[5];  // carried as data; no event operation reads them
  uint8_t notRevertible;
  int8_t minimum;
  int8_t maximum;
  uint16_t nameText;  // 0: the editor composes the name
};

extern const EffectDescriptor g_EffectDescriptors[kEffectCodeCount];
