/*
 * Lists the captions, hover texts and refusals for founding or renaming a company.
 */
#include "tools/lib/kit_founding_texts.h"

std::vector<LngEntry> KitFoundingTexts() {
  // 145 and 2317 differ only in the margin debt, so both are needed. The two years in 2708 are
  // plain words, not a mark.
  return {
      {144, "No more than %1 companies can be in play at once."},
      {145, "Founding a company takes at least %1 of your own money."},
      {146, "Found a new railway company."},
      {541, "Your investment"},
      {542, "Outside capital"},
      {543, "Company name"},
      {544, "Logo"},
      {2317, "Founding a company takes at least %1 of your own money, after what your margin account owes."},
      {2318, "Rename the company."},
      {2708, "You founded a company less than two years ago."},
      {2863, "You already chair a company."},
      {4310, "The company needs a name."},
      {4311, "Another company is already called %1."},
  };
}
