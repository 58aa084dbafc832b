/*
 * Lists the texts for the turning years: newspaper stories as pairs, the body numbered one above
 * its headline, and single messages for the new year.
 */
#include "tools/lib/kit_era_texts.h"

// The years stand only in the comments; an entry carries just its number and words, so a changed
// year needs no change of number.
std::vector<LngEntry> KitEraTexts() {
  // Neighbouring literals join without a space, so each broken line keeps its own before the
  // quote. The messages follow the years, not the numbers: 419 comes before 417.
  return {
      // February stories: 1840, 1880, 1920 and 1958.
      {410, "Railway fever grips the nation"},
      {411, "Investors queue for the shares of every new line, and each town hopes to be joined to the growing "
            "network."},
      {412, "Steel rails replace iron"},
      {413, "The new rails last many times longer than the old and carry heavier engines at higher speeds."},
      {2309, "Motor lorries take to the roads"},
      {2310, "On short hauls the lorry now competes with the goods train, and the railways must look to the long "
             "runs."},
      {2311, "Airliners cross the country in hours"},
      {2312, "Travellers who can pay forsake the long-distance express, and passenger traffic on the rails "
             "declines."},
      // Messages of the new year: 1877, 1879, 1900, 1910 and 1960.
      {2630, "The tool works no longer smelt their own ore: from now on they make their goods from steel."},
      {2851, "Refrigerated cars and fast freights now carry coffee and fresh produce from the plantations and farms "
             "to the cities."},
      {419, "Dairy farms now feed their herds on grain and send more milk to the cities every morning."},
      {417, "The motor car has arrived: in the towns, passengers begin to prefer the road for short journeys."},
      {420, "Atomic power stations are opening. Their hazardous waste must be carried away, and the railways are "
            "asked to carry it."},
  };
}
