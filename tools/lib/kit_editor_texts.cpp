/*
 * Builds the list of numbered English texts for the map editor: page captions, hover texts,
 * refusals, and the names and values of event effects. KitEditorTexts starts from a table that
 * spells out each number, lets AddRun append the stretches whose numbers follow one another, and
 * last copies in the place and territory texts from PlaceDialogTexts. A text is known by its
 * number and not by its position, so the list is left unsorted. Nothing here looks for a number
 * given twice, so a new text or a longer run has to be checked against the rest by hand.
 */
#include "tools/lib/kit_editor_texts.h"

#include <initializer_list>
#include <string>

namespace {

// Appends the texts under consecutive numbers, so a text's place in the braces fixes its number:
// in the run from 2112, "Scenario lost" is the fourth and gets 2115. Inserting or removing a text
// moves every later one of the run to another number, and whoever asks for the old number gets
// other words. Add only at a run's end, and only while the next number is free. t must point to a
// list; an empty run adds nothing.
void AddRun(std::vector<LngEntry>* t, int first, std::initializer_list<const char*> texts) {
  // A run of n texts fills first to first + n - 1: five texts from 2112 end at 2116.
  int id = first;
  // The number steps on after its use, so the first text gets first itself. The texts passed in
  // are string literals, which last as long as the program, so the pointers stay good after the
  // call.
  for (const char* text : texts) t->push_back({id++, text});
}

// The place and territory dialogs.
std::vector<LngEntry> PlaceDialogTexts() {
  // Some limits are written into the words, such as "1 to 100", and must be reworded if the limit
  // changes; the territory limit in 2269 comes in through %1. The growth words are one scale in
  // two stretches, 1130 to 1134 and 3040 to 3043: carried on from 1134, the last of them, "Boom",
  // would land on 1138, the first production mode. Renaming "Hamlet", "Village" or "Town" also
  // renames production modes 5, 6 and 7.
  return {
      // The territory dialog.
      {2403, "Territory"},
      {2394, "Starting standing"},
      {2395, "1 to 100"},
      {2411, "Main territory"},
      {2396, "Part of territory number"},
      {2397, "Shares its parent's rights"},
      {2398, "Restricted: new companies get only the open rights"},
      {2399, "Rights of companies here:"},
      {2401, "For sale to companies without it"},
      {2402, "Price of the rights"},
      {2390, "There is no territory of that number."},
      {2391, "That territory is part of another one: choose a main territory."},
      {2392, "The first territory stays a main territory."},
      {2393, "This territory has parts: it stays a main territory."},
      {2264, "New territory..."},
      {2269, "A map holds at most %1 territories."},
      // The place dialog.
      {189, "General"},
      {459, "Place settings"},
      {460, "Kind of place"},
      {461, "Growth"},
      {462, "Station look"},
      {463, "How often each kind is built"},
      {465, "None"},
      {466, "Set every kind to 0%"},
      {467, "All"},
      {468, "Set every kind to 100%"},
      {469, "Copy..."},
      {470, "Take the weights of another place"},
      {545, "Size"},
      {1152, "Hamlet"},
      {1153, "Village"},
      {1154, "Town"},
      {1155, "City"},
      {1156, "Metropolis"},
      {1160, "Plain"},
      {1161, "Timber"},
      {1162, "Brick"},
      {1163, "Stone"},
      {1165, "Iron and glass"},
      {1130, "Shrinking fast"},
      {1131, "Shrinking"},
      {1132, "Steady"},
      {1133, "Slow growth"},
      {1134, "Growth"},
      {3040, "Good growth"},
      {3041, "Fast growth"},
      {3042, "Very fast growth"},
      {3043, "Boom"},
      {2316, "Kinds by %1: %2; by %3: %4"},
      {370, "There is no other place to copy from."},
      {397, "Copy the weights of"},
      {151, "Makes"},
      {152, "Takes"},
      {18, "Slide: how often the place builds this kind"},
  };
}

}  // namespace

// Returns a new list by value on each call, so a caller may change or merge its copy. The wording
// of an entry can change freely, but its number must stay, and each numbered mark must keep its
// meaning: in 254, %1 is the lower year and %2 the upper one, wherever a new sentence puts them.
std::vector<LngEntry> KitEditorTexts() {
  // Equal words under different numbers are separate entries and must not be merged: "Yes" is both
  // 2384 and 2710. Player and company change places between groups: 47 is "no player" and 48 "no
  // company", but 2204 speaks of companies and 2205 of players. The leading space of 61 and 478
  // and the line ends of 248 to 250 belong to the text, since these are joined to other words.
  // Limits such as "0 to 364", "1 to 7" and "0 to 400" are plain words, so a changed limit needs a
  // changed text.
  std::vector<LngEntry> t = {
      // The dialog's pages.
      {1308, "General"}, {1309, "Goals"}, {1310, "Events"}, {1311, "Players"}, {1312, "Managers"},
      {1313, "Price level"}, {1314, "Engines"}, {1315, "Industries"}, {1316, "Rules"}, {1317, "Custom industry"},
      {1318, "Outlaws"}, {1319, "Characters"}, {1320, "Options"}, {2843, "Difficulty choices"},
      {3393, "Computer players"},
      // Page 0.
      {474, "The map's description and its start"}, {475, "Description shown when the map is chosen:"},
      {476, "Start year:"}, {2295, "Earliest start:"}, {2296, "Latest start:"},
      {2297, "The earliest year a player may start the map in; empty for no limit"},
      {2298, "The latest year a player may start the map in; empty for no limit"},
      {2712, "Part of a campaign"},
      {254, "The start year must lie between %1 and %2."},
      // Page 6.
      {471, "Price level at the start, in percent of the usual"}, {472, "Price level"},
      {259, "The price level in %1"}, {2293, "Yearly change of the price level"},
      {2292, "After 30 years the price level stands at %1%2 of the usual."},
      {2294, "Usual price levels over the years:"},
      // Page 10.
      {2870, "Options of the scenario"}, {2871, "Show the time of day"},
      {2872, "The status bar shows the hour beside the date"}, {2873, "Fixed train lengths"},
      {2874, "Trains keep the cars they were bought with"}, {2875, "Hide money amounts"},
      {2876, "Amounts of money are not shown to the players"}, {2877, "No customs duties"},
      {2878, "Goods cross territory borders without duties"}, {3331, "Seasonal production"},
      {3332, "Industries produce by the season"}, {3333, "Plain overview map"},
      {3334, "The overview map shows no terrain colours"}, {3335, "Stations on the overview"},
      {3336, "The overview map marks stations and their demand"}, {3337, "Frozen towns"},
      {3338, "Towns do not grow"}, {3339, "Territory reports"}, {3340, "The company book reports by territory"},
      {3341, "Alternate economy"}, {3342, "Industries follow the alternate production table"},
      {3329, "Days:"}, {3330, "A day of the year, 0 to 364"},
      // Page 13.
      {2879, "How hard the scenario is"}, {2880, "Train upkeep"}, {2881, "Station upkeep"},
      {2882, "Industry size"}, {2889, "Production"}, {2883, "How much trains cost to run each month"},
      {2884, "How much stations cost to run"}, {2885, "How large new industries start"},
      {2890, "How quickly industries produce"}, {2886, "Low"}, {2887, "Usual"}, {2888, "High"},
      // Page 14.
      {3407, "How the computer players act"}, {3408, "Building by computer companies"},
      {3409, "Money of computer companies"}, {3395, "Builds a lot"}, {3396, "Builds as usual"},
      {3397, "Builds little"}, {3398, "Careful with money"}, {3399, "Usual with money"},
      {3400, "Bold with money"}, {3401, "Computer companies lay little track"},
      {3402, "Computer companies lay track as usual"}, {3403, "Computer companies lay much track"},
      {3404, "Computer companies borrow little"}, {3405, "Computer companies borrow as usual"},
      {3406, "Computer companies borrow freely"},
      // Page 2.
      {479, "The scenario's events"}, {480, "New"}, {481, "Make a new event"}, {482, "Delete"},
      {483, "Delete the chosen event"}, {484, "Edit"}, {485, "Edit the chosen event"},
      {261, "(an event without a name)"}, {371, "Choose an event first."},
      // Page 3.
      {139, "Total"}, {498, "Human"}, {499, "Computer"}, {500, "Least/most:"}, {501, "Add"},
      {502, "Add a player"}, {503, "Remove"}, {504, "Remove the chosen player"}, {505, "Marked"},
      {506, "Always played"}, {507, "Optional"}, {508, "Either"}, {31, "Cash"}, {20, "Player"},
      {21, "An optional player plays only when the set-up asks for more players"},
      {22, "Who may play this player: a person, the computer or either"},
      {2290, "The first player is always played."},
      {3394, "The scenario holds as many events as it can: delete one first."},
      {2291, "A person must be able to play the first player."},
      // Pages 4, 5, 7 and 9.
      {488, "Engines offered on this map"}, {489, "Early"}, {490, "Engines of the early years"},
      {491, "Middle"}, {492, "Engines of the middle years"}, {493, "Late"}, {494, "Engines of the late years"},
      {495, "Ticked engines may be bought when their years come."}, {263, "Engines ticked:"},
      {2306, "Characters players may have"}, {2305, "Characters ticked"},
      {2848, "Characters of the early years"}, {2849, "Characters of the middle years"},
      {2850, "Characters of the late years"},
      {2307, "Players may take only the ticked characters."}, {496, "Managers for hire"},
      {264, "Managers ticked:"}, {497, "Companies may hire only the ticked managers."},
      {486, "Restrictions of the scenario"}, {262, "Restrictions in force:"},
      {487, "Ticked restrictions hold on this map."},
      // Page 8.
      {464, "Industries that may occur"}, {509, "Occurs on this map"}, {478, " (not used)"},
      // Page 11.
      {510, "What the custom industry produces"}, {511, "Produces"}, {512, "The slot produces its cargo"},
      {513, "Converts"}, {514, "The slot makes its cargo from another"}, {515, "Rate per year:"},
      {516, "Loads a year, 1 to 7"}, {188, "None"}, {2308, "Makes"}, {193, "From"},
      // Page 12.
      {2299, "How often robbers strike"}, {2300, "The robbery level, 0 to 400"}, {2301, "Robber gang %1"},
      {227, "Name"}, {2302, "The gang's name"}, {2303, "From year:"},
      {2304, "The year the gang starts; empty for never"},
      // The event dialog.
      {1292, "Condition"}, {1293, "Message"}, {1294, "When"}, {1295, "Effects"},
      {1296, "Effects of the first answer"}, {1297, "Effects of the second answer"}, {2159, "Name"},
      {2019, "Only once"}, {3351, "Also when false"}, {93, "Effects in use: %1"},
      {333, "The condition names companies: the company scope must stay."},
      {334, "The condition names players: the player scope must stay."},
      {2379, "The condition names territories: the territory scope must stay."},
      {335, "The condition has an error; correct it first."},
      // What the condition compiler says is wrong with a condition.
      {122, "A condition cannot begin with '%1'."},
      {123, "'%1' is not known here (after '%2')."},
      {124, "'%1' belongs in brackets after a value, as in Value(%2)."},
      {125, "A closing bracket has no opening one."},
      {126, "An opening bracket is never closed."},
      {127, "'%1' lacks a number on one side."},
      {128, "A pair of brackets holds nothing."},
      {129, "'%1' cannot be tested for a company, player or territory."},
      {2200, "'%1' needs a number in brackets: %2(1); '%3' alone is not enough."},
      {2202, "The condition does not come to a single value."},
      {2859, "'%1' can be tested only in an event for each company, player or territory."},
      // Effect name forms and value texts.
      {61, " (lasting)"}, {69, "%1 production"}, {70, "%1 demand"}, {71, "%1 offered"},
      {2709, "%1 for hire"}, {73, "Withdrawn"}, {74, "Offered"}, {75, "+%1"}, {76, "%1"},
      {77, "+%1"}, {78, "-%1"}, {79, "+%1"}, {80, "-%1"}, {81, "+%1 levels"}, {82, "-%1 levels"},
      {83, "%1 faster"}, {84, "%1 slower"}, {87, "%1 more"}, {88, "%1 less"}, {89, "%1 dearer"},
      {90, "%1 cheaper"}, {91, "+%1"}, {92, "-%1"}, {2380, "Off"}, {2381, "On"},
      {2382, "Closed"}, {2383, "Open"}, {2384, "Yes"}, {2385, "Happens"}, {2386, "+%1"}, {2387, "-%1"},
      {2388, "%1 more"}, {2389, "%1 less"}, {2710, "Yes"}, {3350, "all"},
      // The height-map import: the prompt (four texts joined), the scale
      // question and the file that cannot be opened.
      {248, "Import a height map from a PCX picture.\n"},
      {249, "Bright points become high ground and dark points low ground;\n"},
      {250, "the picture is stretched over the whole map.\n"},
      {251, "Name of the picture file:"},
      {252, "Height scale for %1, in percent (1 to 2000):"},
      {7, "The file %1 cannot be opened."},
      // A new world's description.
      {30, "A new map."},
      // An event effect whose scope is missing; %1 is the effect's line.
      {2204, "This effect needs the event to choose companies:\n%1"},
      {2205, "This effect needs the event to choose players:\n%1"},
      {2206, "This effect needs the event to choose territories:\n%1"},
      // Flooding a territory.
      {3392, "Flooding the territory..."},
      // What an event's words put for a player, company or territory when
      // the event has none in scope, and for a trigger's truth.
      {47, "no player"},
      {48, "no company"},
      {2203, "no territory"},
      {3317, "true"},
      {3318, "false"},
      // The end of a scenario that another player won.
      {2691, "Another player has met the goals first. The scenario is lost."},
  };
  // Effects by number. Codes 1-4 end the scenario (won with grade 1-3, 3 the
  // best, or lost): their names must say so, or an author who wants a boom
  // ends the game instead.
  AddRun(&t, 2112, {"Scenario won, bronze", "Scenario won, silver", "Scenario won, gold", "Scenario lost",
                    "Station revenue"});
  // The economy, money, prices and modifiers.
  AddRun(&t, 1624, {"Company cash", "Player cash", "Economy", "Passenger revenue", "Mail revenue",
                    "Freight revenue", "Express revenue", "Bulk revenue", "Fuel cost", "Engine cost",
                    "Car cost", "Track cost", "Bridge cost", "Tunnel cost", "Station cost",
                    "Station upkeep", "Track upkeep", "Engine upkeep", "Car upkeep", "Building cost",
                    "Industry production", "Town growth", "Breakdowns", "Train speed", "Interest",
                    "Company overhead", "Stock prices", "Bond rates", "Credit rating", "Robberies",
                    "Accidents", "Weather", "Share trading", "Dividends", "Manager salaries",
                    "Construction speed", "Loading time", "Cargo value", "Delivery bonus",
                    "Engine reliability", "Engine power", "Coal use", "Water use", "Sand use",
                    "Oil use", "Electric power", "Passenger demand", "Mail demand"});
  // Ten texts fill 2117 to 2126. The run begins right after "Station revenue" at 2116 and ends
  // right before the next run at 2127, so it cannot grow: an eleventh text would give 2127 a
  // second entry.
  AddRun(&t, 2117, {"Territory open to track", "Territory open to stations", "Territory open to trains",
                    "Territory open to buildings", "Territory open to purchases", "Territory annexed",
                    "Territory at war", "Territory in peace", "Territory under blockade",
                    "Territory customs"});
  // Four groups of the same eight subjects in the same order: everywhere from 2127, the company
  // from 2135, the player from 2143 and the territory from 2151. Revenue, the fourth subject, is
  // therefore 2130, 2138, 2146 and 2154. Keep the groups equal in length and order, or the
  // subjects no longer lie eight apart. The 32 texts end at 2158, and 2159 is already the event
  // dialog's "Name", so a ninth subject has no room here.
  AddRun(&t, 2127, {"Track cost everywhere", "Station cost everywhere", "Engine price everywhere",
                    "Revenue everywhere", "Production everywhere", "Demand everywhere",
                    "Upkeep everywhere", "Growth everywhere", "Track cost of the company",
                    "Station cost of the company", "Engine price for the company", "Revenue of the company",
                    "Production for the company", "Demand for the company", "Upkeep of the company",
                    "Growth for the company", "Track cost of the player", "Station cost of the player",
                    "Engine price for the player", "Revenue of the player", "Production for the player",
                    "Demand for the player", "Upkeep of the player", "Growth for the player",
                    "Track cost in the territory", "Station cost in the territory",
                    "Engine price in the territory", "Revenue in the territory",
                    "Production in the territory", "Demand in the territory", "Upkeep in the territory",
                    "Growth in the territory"});
  // Fills 2163 to 2167, the three company permissions before the two of the player. The next
  // number used in this list is 2171, a restriction.
  AddRun(&t, 2163, {"Company may be bought", "Company may merge", "Company may go bankrupt",
                    "Player may trade", "Player may vote"});
  // Fills 2632 to 2635. The number 2630, just below, belongs to a new year's message in the era
  // texts.
  AddRun(&t, 2632, {"Company founded", "Player retires", "Player joins", "Player's character"});
  // Fills 3032 to 3038. The first two count in thousands and say so, which tells 3032 apart from
  // the plain "Company cash" at 1624. The five rights follow in the same order as the "open to"
  // texts from 2117: track, stations, trains, buildings, purchases. Only 3039 is free after them,
  // as 3040 is the growth word "Good growth".
  AddRun(&t, 3032, {"Company cash in thousands", "Company debt in thousands", "Territory track rights",
                    "Territory station rights", "Territory train rights", "Territory building rights",
                    "Territory purchase rights"});
  // Stands alone because both neighbours are taken: 2851 is a message of the era texts and 2853
  // the last restriction below.
  t.push_back({2852, "Railway line built"});
  // A single number away from the other territory effects, so it cannot join the run that ends
  // with "Territory customs" at 2126.
  t.push_back({2952, "Territory tax"});
  // Not to be mixed up with "Fuel cost" at 1632, which is an entry of its own. A run from here
  // would soon meet 3317 and 3318, the words for true and false.
  t.push_back({3315, "Fuel price"});
  // The rule switches of page 9.
  // The rules of page 9: each byte switches a restriction on (0) or off.
  AddRun(&t, 1267, {"No selling of shares", "No buying of shares", "No restriction three",
                    "No bankruptcy of computer companies", "No restriction five",
                    "No stock buy-back by computer companies", "No bonds issued by computer companies",
                    "No bonds repaid by computer companies", "No dividends from computer companies",
                    "No restriction ten", "No restriction eleven", "No mergers",
                    "No track built by computer companies", "No stations built by computer companies",
                    "No trains bought by computer companies", "No restriction sixteen",
                    "No industries bought by computer companies", "No restriction eighteen",
                    "No restriction nineteen", "No second chair for a player", "No restriction twenty-one",
                    "No companies founded by computer investors", "No short selling", "No buying on margin",
                    "No restriction twenty-five"});
  // The 25 restrictions above fill 1267 to 1291, and 1292 is the event dialog's "Condition", so
  // the twenty-sixth needs a number from elsewhere. The entries that only count, such as "No
  // restriction ten", hold their places: dropping one would shift all the restrictions after it in
  // the run. The number word in them matches the position, which gives a quick check after an
  // edit.
  t.push_back({2171, "No restriction twenty-six"});
  // The twenty-seventh has a number of its own too: 2172 is not used, and 2843 after it is the
  // page title "Difficulty choices".
  t.push_back({2842, "No restriction twenty-seven"});
  // The twenty-eighth restriction. It concerns a second founding, while the twenty-second, at
  // 1288, forbids computer investors to found companies at all.
  t.push_back({2853, "No second founding by computer investors"});
  // The production modes of the building kinds on page 8.
  // Modes 5..7 read texts 1152..1154, the place sizes given with the place
  // dialog below: a wording of their own here would name the place sizes.
  AddRun(&t, 1138, {"None", "Own supply", "Usual", "Two inputs", "Town"});
  // Copies the place texts in behind the runs. The run above covers production modes 0 to 4 as
  // 1138 to 1142, and the words for modes 5 to 7 enter the list only through this loop. The
  // temporary list lives until the loop ends, so the reference to its entries stays good.
  for (const LngEntry& e : PlaceDialogTexts()) t.push_back(e);
  // The entries leave in the order they were added, neither sorted nor cleared of repeated
  // numbers.
  return t;
}
