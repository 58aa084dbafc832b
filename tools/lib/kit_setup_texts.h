// The English texts of the set-up screen and the network lobby, and the
// name of the scenario map the data set carries (text 98).
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

inline constexpr const char* kKitScenarioMapName = "Cinder Valley";

std::vector<LngEntry> KitSetupTexts();
