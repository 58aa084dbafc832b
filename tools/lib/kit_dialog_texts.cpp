#include "tools/lib/kit_dialog_texts.h"

#include <string>

std::vector<LngEntry> KitDialogTexts() {
  std::vector<LngEntry> t = {
      // Box buttons.
      {451, "OK"},
      {452, "Yes"},
      {453, "No"},
      {454, "Cancel"},
      {3414, "Retry"},
      // Game keys.
      {343, "There is no news to read."},
      {2246, "There is no game message to repeat."},
      {2247, "This display cannot show thousands of colours in the current size."},
      {2248, "Thousands of colours"},
      {2249, "This display cannot show 256 colours in the current size."},
      {2250, "256 colours"},
      {2251, "The display cannot switch to full screen."},
      {2252, "The display cannot show the game in a window."},
      {2901, "Autosave"},
      // Small dialogs.
      {455, "Where it is on the map"},
      {2404, "Show tips when the game starts"},
      {2405, "Uncheck to stop the tips"},
      {2406, "Next tip"},
      {2407, "Tip of the day"},
      {2408, "Show tutorial hints"},
      {2409, "Uncheck to stop the hints"},
      {2410, "Hint"},
      // High scores.
      {2711, "Campaign"},
      {2749, "Scenarios"},
      {2750, "Name"},
      {2751, "Played"},
      {2752, "Difficulty"},
      {2753, "Medals"},
      {2754, "Result"},
      {2755, "Score"},
      {2756, "Easy"},
      {2757, "Medium"},
      {2758, "Hard"},
      {2759, "Gold"},
      {2760, "Silver"},
      {2761, "Bronze"},
      {2762, "A new high score! Your name:"},
      {2763, "Grand tour"},
      {2764, "%1 / %2 / %3"},
      {2797, "Northern lines"},
      {2809, "River valley"},
      {3104, "Coal country"},
      // Merger offer.
      {23, "The rules of this game do not allow that."},
      {159, "Price per share"},
      {160, "Shares outstanding"},
      {161, "Total cost"},
      {163, "Cash on hand: %1"},
      {386, "Your company has not enough cash for this offer."},
      {387, "There is no other company to merge with."},
      {388, "Your last merger offer was rejected less than a year ago."},
      {529, "Choose the company to buy:"},
      {530, "Offered price per share:"},
      {2864, "The shareholders of the company vote on the offer."},
  };
  static const char* const kTips[9] = {
      "Stations near industries take their goods; a station in a town takes passengers and mail.",
      "A train earns more for cargo that travels far and fast.",
      "Press the pause key to stop the clock while you plan.",
      "Keep the grades of your track gentle: trains climb hills slowly.",
      "Issue stock when your share price is high, buy it back when it is low.",
      "Check the station lists for cargo that waits too long.",
      "Double track lets trains pass one another.",
      "Bonds cost interest every year until they are repaid.",
      "Press n to read the newspaper.",
  };
  for (int i = 0; i < 9; ++i) t.push_back({2440 + i, kTips[i]});
  for (int i = 0; i < 19; ++i)
    t.push_back({2420 + i, "Tutorial hint " + std::to_string(i + 1) + ": follow the steps of the tutorial map."});
  return t;
}
