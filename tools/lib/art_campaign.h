// The campaign screen's art: the two panoramas (48 frames of 128 x 384, the
// upper strip then the lower one), the small marks (goal rings, result
// medals, scroll arrows), the glass over a column and the board's fifteen
// pieces.
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

// Frames of "campmisc.imb".
enum ArtCampaignMark : int {
  kCampaignGoalOff = 0, kCampaignGoalOn = 1, kCampaignResultFirst = 2,  // results 1-4 at 2-5
  kCampaignArrowLeft = 6, kCampaignArrowRight = 7,
};

std::vector<ImbImage> ArtCampaignSet(const std::string& name);
std::vector<std::string> ArtCampaignSetNames();
