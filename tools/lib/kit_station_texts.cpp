/*
 * Builds the station screens' text list from two sources: a pair of 30-row tables whose ids are
 * computed from the row number, and a plain list whose ids are written out. The loop emits the
 * table entries first, and the written-out list is appended behind them. Row order is therefore
 * part of the data: moving a row gives its text another id.
 */
#include "tools/lib/kit_station_texts.h"

std::vector<LngEntry> KitStationTexts() {
  // Names by bit: the rows one can buy, and the picture bits (a name of one
  // character shows no status text).
  static const char* const kNames[30] = {
      "Small station",  "Medium station", "Large station",  "Telephone",      "Telegraph",
      "Restaurant",     "Large restaurant", "Saloon",       "Post office",    "Customs house",
      "Sand tower",     "Water tower",    "Turntable",      "Double track",   "Track",
      "Grand hotel",    "Hotel",          "Oil depot",      "Cold store",     "Grain silo",
      "Warehouse",      "Round house",    "Engine shop",    "Electrified track", "Electrified double track",
      "Electrified turntable", "Road",    "Hotel road",     "Trees",          "-",
  };
  // Row n here describes row n of kNames, so the two tables must keep the same order and length.
  // The empty strings hold places: without them the later descriptions would slide to lower ids.
  static const char* const kDescriptions[30] = {
      "A small station building gathers the cargo of the cells close around it.",
      "A medium station reaches further into the country and its towns.",
      "A large station reaches furthest, gathering cargo from a wide area.",
      "The telephone speeds the handling of trains and lifts the station's rating.",
      "The telegraph keeps the station in touch with the line: trains wait less.",
      "A small restaurant feeds waiting travellers and earns a little money.",
      "A large restaurant feeds many travellers and earns good money.",
      "The saloon draws custom from the town and earns money.",
      "A post office sends the town's mail by rail from this station.",
      "A customs house clears goods from abroad at this station.",
      "The sand tower fills the engines' sand boxes, so trains grip better.",
      "The water tower fills tenders quickly, so steam trains stop for less.",
      "", "", "",
      "A grand hotel lodges many travellers and earns well.",
      "A hotel lodges travellers and earns money.",
      "The oil depot stores liquids: they keep their value while they wait.",
      "The cold store keeps perishable cargo fresh while it waits.",
      "The grain silo keeps grain dry while it waits.",
      "The warehouse keeps goods safe while they wait.",
      "The round house services engines: they break down less often.",
      "The engine shop repairs engines.",
      "", "", "", "", "", "", "",
  };
  std::vector<LngEntry> t;
  // Names take ids 1043 to 1072 and descriptions start at 1076, so the tables can grow to 33 rows
  // before a name would land on the first description's id.
  for (int n = 0; n < 30; ++n) {
    t.push_back({1043 + n, kNames[n]});
    // An empty description begins with its terminating zero, so no entry is made for it. Row 21
    // gives 1064 for "Round house" and 1097 for its description.
    if (kDescriptions[n][0]) t.push_back({1076 + n, kDescriptions[n]});
  }
  // Ids 336, 348 and 349 are repeated in KitTrainTexts with the same wording, so reword them in
  // both places.
  const std::vector<LngEntry> rest = {
      {96, "Out"},
      {97, "In"},
      {137, "Price: %1\nCash: %2"},
      {191, "Supplies"},
      {192, "Demands"},
      {194, "More"},
      {336, "No company is in play."},
      {345, "The company does not have the cash for these improvements."},
      {346, "There is no room here for a larger station building."},
      {347, "This station has every improvement it can get now."},
      {348, "Your company has no station."},
      {349, "Your company has no train."},
      {2260, "Tick to buy this improvement"},
      {2704, "Price: %1\nTicked in all: %2\nCash: %3"},
      // Station names: by slot in a town (%1 the town), and far from towns.
      {1034, "%1"},
      {1035, "%1 Central"},
      {1036, "%1 Junction"},
      {1037, "%1 North"},
      {1038, "%1 South"},
      {1039, "%1 Halt"},
      {4040, "%1 Sidings"},
      {1301, "Lonely Siding"},
      {1302, "Crossroads"},
      {1303, "Water Stop"},
      {1304, "Far Siding"},
      // The heading of a new improvement's announcement.
      {67, "A new station improvement is on offer"},
  };
  t.insert(t.end(), rest.begin(), rest.end());
  return t;
}
