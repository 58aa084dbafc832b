/*
 * Gathers the words of the company pages, from figures and links to territories, as numbered
 * entries. A fixed list comes first, then six loops append the names that form a series. Income
 * categories and balance items take their numbers from tables defined elsewhere, while the other
 * four series count up from a first number written in the loop. In each series the order of the
 * names is what ties a word to its value, so names may be reworded but not reordered.
 */
#include "tools/lib/kit_company_texts.h"

#include <string>

#include "economy/company_accounts.h"

std::vector<LngEntry> KitCompanyTexts() {
  // Grouped by use and not sorted: 2287 stands among the territory texts. One word may have
  // several numbers, as "Bonds" has 32, 57 and 776; each is a separate entry, so rewording one
  // leaves the others as they were.
  std::vector<LngEntry> t = {
      // Figures.
      {31, "Cash"}, {32, "Bonds"}, {33, "Revenue"}, {34, "Revenues"}, {35, "Expenses"}, {36, "Net profit"},
      {37, "Profit"}, {38, "Assets"}, {39, "Liabilities"}, {57, "Bonds"}, {58, "Matures"}, {59, "Amount"},
      {60, "Rate"}, {109, "Bonuses"}, {111, "Finance"}, {112, "Chairman"}, {113, "Salary: %1"},
      {115, "The company has no chairman."}, {116, "Manager"}, {117, "Balance sheet"}, {118, "Income statement"},
      {139, "Total"}, {162, "Shares out"}, {172, "Board's view: %1"}, {190, "Industries"},
      {203, "%1 mph"}, {213, "Founded in %1"}, {214, "Track miles"}, {215, "Average speed"},
      {265, "Interest rate"}, {266, "Credit rating"}, {267, "Share price"}, {268, "Cash"},
      {269, "Interest earned at"}, {270, "Interest paid at"}, {271, "A year"}, {272, "Average rate"},
      {273, "Dividend a share"}, {274, "Net a year"}, {275, "Load miles a track mile"},
      // Links.
      {298, "Set the cash"}, {300, "Type the company's cash"}, {301, "More pages"}, {302, "Turn two pages on"},
      {303, "Back"}, {304, "Turn two pages back"}, {311, "Repay"}, {312, "Pay this bond back"},
      {313, "Issue a bond"}, {314, "Borrow by selling a bond"}, {315, "Issue stock"}, {316, "Sell new shares"},
      {317, "Buy back stock"}, {318, "Buy shares back from the market"}, {319, "Set the dividend"},
      {320, "Choose the dividend a share"}, {321, "Offer a merger"}, {322, "Offer to buy another company"},
      {323, "Declare bankruptcy"}, {324, "Default on the bonds"}, {325, "Hire a manager"},
      {326, "Choose a manager for the company"}, {327, "Resign as chairman"}, {328, "Leave the chair"},
      {329, "Take the chair"}, {330, "The chair is yours to take"}, {331, "Ask for the chair"},
      {332, "Ask the shareholders to vote for you"},
      // Refusals.
      {336, "No company is in play."}, {348, "Your company has no station."}, {349, "Your company has no train."},
      // Yearly statistics.
      {399, "Operations"}, {400, "Loads carried"}, {401, "Load miles"}, {402, "Freight revenue"},
      {403, "Revenue a load mile"}, {404, "Running costs"}, {405, "Cost a load mile"},
      // Tabs.
      {433, "General"}, {434, "Income"}, {435, "Balance"}, {437, "Finance"}, {2369, "Territories"},
      {776, "Bonds"}, {777, "Equity"}, {2891, "Equity"},
      // The book's pages.
      {2364, "%1 holds every share"}, {2365, "Standing"}, {2366, "Liquidate"},
      {2367, "Close the company down"}, {2368, "Lifetime"}, {2895, "Rename the company"},
      {3322, "Track allowance"}, {3323, "Set the track allowance"}, {3324, "Type the cells of track left"},
      {3326, "Goals"},
      // Territories.
      {2349, "All rights here cost %1."}, {2350, "Buy"}, {2351, "Territory"}, {2352, "Standing"},
      {2353, "Rights"}, {2287, "The rights cost %1, but the company has only %2."}, {2354, "Rights list"}, {2355, "Access map"}, {2356, "Standing map"},
      {2357, "List the territories"}, {2358, "Colour the map by access"}, {2359, "Colour the map by standing"},
      {2360, "X"}, {2361, "-"}, {2362, "Rights"}, {2363, "Buy rights here"}, {2452, "Train rights"},
      {2453, "Track rights"}, {2459, "The train rights cost %1."}, {2460, "The track rights cost %1."},
      {2516, "No access"}, {2517, "Track only"}, {2518, "Trains only"}, {2519, "Full access"},
      {2523, "Territories"}, {2524, "Access"}, {2525, "Standing"}, {3346, "Figure one"}, {3347, "Figure two"},
      {3352, "Figure map"}, {3353, "Colour the map by the figures"}, {3390, "Figures"},
  };
  // Income categories and balance items.
  static const char* const kIncome[kIncomeCategoryCount] = {
      "Passengers", "Freight",  "Station fees", "Industries", "Other",    "Construction",  "Engine upkeep",
      "Car upkeep", "Running costs", "Interest", "Overhead", "Salaries", "Financing fees"};
  // The name at index c must be the one for category c, since kIncomeCategoryTexts is read with
  // the same index. The array takes its size from kIncomeCategoryCount, so a category added there
  // without a name here would leave a null pointer at the end.
  for (int c = 0; c < kIncomeCategoryCount; ++c) t.push_back({kIncomeCategoryTexts[c], kIncome[c]});
  static const char* const kBalance[6] = {"Cash", "Stations", "Land", "Track", "Trains", "Industries"};
  // Here the count is a plain 6, so a seventh balance item would be left without a text until both
  // the array and this bound grow.
  for (int b = 0; b < 6; ++b) t.push_back({kBalanceItemTexts[b], kBalance[b]});
  static const char* const kRatings[11] = {"D", "C", "CC", "CCC", "B", "BB", "BBB", "A", "AA", "AAA", "AAA+"};
  // Ratings run from worst to best: "D" gets 1020, "A" at index 7 gets 1027 and "AAA+" gets 1030.
  for (int r = 0; r < 11; ++r) t.push_back({1020 + r, kRatings[r]});
  static const char* const kGrades[13] = {"Outraged", "Furious",  "Angry",     "Displeased", "Uneasy",
                                          "Doubtful", "Neutral",  "Satisfied", "Pleased",    "Happy",
                                          "Delighted", "Thrilled", "Devoted"};
  // Thirteen grades fill 1223 to 1235, with "Neutral" in the middle at index 6, number 1229.
  for (int g = 0; g < 13; ++g) t.push_back({1223 + g, kGrades[g]});
  static const char* const kStanding[10] = {"Hated", "Disliked", "Distrusted", "Doubted", "Tolerated",
                                            "Accepted", "Liked", "Trusted", "Admired", "Beloved"};
  // Ten steps fill 2489 to 2498, from "Hated" up to "Beloved". This scale has no neutral middle
  // word and is separate from the thirteen grades above.
  for (int s = 0; s < 10; ++s) t.push_back({2489 + s, kStanding[s]});
  // These names are made from the index, which starts at zero: 3354 is "Level 0" and 3366 is
  // "Level 12".
  for (int i = 0; i < 13; ++i) t.push_back({3354 + i, "Level " + std::to_string(i)});
  return t;
}
