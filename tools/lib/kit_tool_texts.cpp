#include "tools/lib/kit_tool_texts.h"

std::vector<LngEntry> KitToolTexts() {
  return {
      {147, "City"},
      {225, "Release to build; the right button cancels"},
      {148, "Area"},
      {149, "Map label"},
      {150, "Clearing costs %1"},
      {158, "Paints a mix of land for the height band"},
      {244, "No owner"},
      {245, "Owned by %1"},
      {2265, "Station"},
  };
}
