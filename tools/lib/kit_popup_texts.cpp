#include "tools/lib/kit_popup_texts.h"

#include <cctype>
#include <string>

#include "world/buildings/building_type.h"

std::vector<LngEntry> KitPopupTexts() {
  std::vector<LngEntry> t = {
      // Two-slider dialog.
      {359, "Choose the size of the new map."},
      {444, "Width"},
      {445, "Height"},
      {446, "Make map"},
      {447, "Back"},
      // Newspaper.
      {384, "There is no older story."},
      {385, "There is no newer story."},
      {525, "The story before this one"},
      {526, "This is the oldest story"},
      {527, "The story after this one"},
      {528, "This is the newest story"},
      {1239, "The Cindervale Courier"},
      {1240, "The Cindervale Daily Press"},
      {1241, "Cindervale Today"},
      {1242, "Cindervale Online Times"},
      // Building pop-up.
      {2332, "No owner"},
      {2631, "Owner"},
      {2333, "Profit"},
      {2334, "Price"},
      {2466, "Very poor"},
      {2467, "Poor"},
      {2468, "Fair"},
      {2469, "Good"},
      {2470, "Very good"},
      {2471, "Excellent"},
      {2335, "Buy"},
      {2336, "Buy this industry for your company"},
      {2337, "Sell"},
      {2338, "Sell this industry"},
      {3327, "Accepts deliveries"},
      {3328, "Production allowance"},
      // Territory pop-up.
      {2351, "Territory"},
      {2352, "Standing"},
      {2489, "Hated"},
      {2490, "Distrusted"},
      {2491, "Disliked"},
      {2492, "Tolerated"},
      {2493, "Neutral"},
      {2494, "Accepted"},
      {2495, "Liked"},
      {2496, "Respected"},
      {2497, "Admired"},
      {2498, "Revered"},
      {2452, "Train access"},
      {2453, "Track access"},
      {2353, "Access"},
      {2459, "Train access costs %1"},
      {2460, "Track access costs %1"},
      {2349, "Access costs %1"},
      {3346, "Figure one"},
      {3347, "Figure two"},
  };
  // The building kinds by the code of their first building type.
  for (int kind = 0; kind < 53; ++kind) {
    std::string name = "industry";
    for (int i = 0; i < kBuildingTypeCount; ++i)
      if (g_BuildingTypes[i].kind == kind) {
        name.assign(g_BuildingTypes[i].name, strnlen(g_BuildingTypes[i].name, sizeof g_BuildingTypes[i].name));
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
        break;
      }
    if (kind == 0) name = "station";
    t.push_back({kind < 38 ? 920 + kind : 3010 + kind - 38, name});
  }
  return t;
}
