/*
 * Puts together the numbered English texts for the pop-ups, the newspaper, the new-map dialog and
 * related news. A fixed table comes first; loops then append entries for managers, locomotive
 * models, cargo types and building kinds, whose text numbers come from the game's tables or from
 * number ranges worked out in the loops. Everything goes into one vector, in the order it is added
 * and not sorted by number. The building names fall back on the building type table, so that table
 * has to be set up before the call.
 */
#include "tools/lib/kit_popup_texts.h"

#include <cctype>
#include <cstring>
#include <string>

#include "economy/manager_table.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/vehicle_type.h"
#include "tools/lib/kit_cargo_names.h"
#include "world/buildings/building_type.h"

// Returns the list by value and changes none of the game's tables. Nothing here checks for a
// number used twice, so a new entry needs a number that neither the fixed table nor one of the
// loops below already gives out.
std::vector<LngEntry> KitPopupTexts() {
  // Entries are told apart by number, not by wording: "Price" stands under both 154 and 2334, and
  // both are needed. Some runs are scales on which the number carries the rank, from worst to
  // best: 1251 to 1262, 2466 to 2471 and 2489 to 2498. Moving a word within such a run changes the
  // grade it stands for. The %1, %2 and %3 marks are stored as written, so a reworded text has to
  // keep the same marks.
  std::vector<LngEntry> t = {
      // Information pop-ups (where no other part of the kit names them).
      {200, "Train %1"},
      {2339, "At"},
      {202, "Speed"},
      {203, "%1 mph"},
      {204, "Cargo waiting"},
      {206, "Cars"},
      {208, "%1"},
      {213, "Founded in %1"},
      {114, "No chairman"},
      {33, "Revenue"},
      {36, "Net profit"},
      {31, "Cash"},
      {32, "Bonds"},
      {214, "Track miles"},
      {215, "Average speed"},
      {105, "Railway magnate"},
      {212, "Chairman of %1"},
      {106, "No company"},
      {107, "Personal finances"},
      {42, "Holdings"},
      {139, "Total"},
      {108, "Biography"},
      {147, "City"},
      {148, "Area"},
      {149, "Map label"},
      {216, "Name"},
      {2341, "Number"},
      {217, "Growth"},
      {218, "Houses"},
      {219, "Businesses"},
      {220, "Workshops"},
      {221, "Deliveries in"},
      {222, "Deliveries out"},
      {223, "Label"},
      {113, "Salary: %1"},
      {224, "Hiring costs %1"},
      {109, "Bonuses"},
      {195, "Produces"},
      {196, "Converts"},
      {197, "%1/yr"},
      {3410, "%1/day"},
      {198, "%1 and %2 add %3"},
      {199, "%1 adds %2"},
      // The engine data sheet, and the announcement that opens it.
      {409, "A new locomotive is on offer!"},
      {138, "%1 car"},
      {210, "Cargo value"},
      {211, "Delivery days"},
      {2896, "Loaded weight"},
      {2897, "Empty weight"},
      {2748, "tons"},
      {65, "Carries the mail between the towns."},
      {2170, "Carries travellers between the towns."},
      {101, "Produced by"},
      {102, "Accepted by"},
      {103, "Towns of eight or more houses"},
      {104, "Towns of four or more houses"},
      {154, "Price"},
      {155, "Running cost"},
      {209, "%1 a year"},
      {157, "Upkeep"},
      {156, "Reliability"},
      {2340, "Rating"},
      {2502, "Steam"},
      {2503, "Diesel"},
      {2504, "Electric"},
      {441, "Speed on grades"},
      {2747, "Cars of %1 tons"},
      {443, "Grade"},
      {1251, "Dreadful"},
      {1252, "Awful"},
      {1253, "Very poor"},
      {1254, "Poor"},
      {1255, "Unsteady"},
      {1256, "Fair"},
      {1257, "Steady"},
      {1258, "Good"},
      {1259, "Very good"},
      {1260, "Excellent"},
      {1261, "Superb"},
      {1262, "Flawless"},
      // Two-slider dialog.
      {359, "Choose the size of the new map."},
      {444, "Width"},
      {445, "Height"},
      {446, "Make map"},
      {447, "Height map"},
      // News of the world: the first building of a kind (it opens the
      // building's pop-up, which for a new station has nothing else to
      // say), a town's bonus for a link, and the bonus paid.
      {94, "A new kind of building has gone up near %1."},
      {95, "A new kind of building has gone up."},
      {226, "%1 offers %2 to the first railway that links it with another town."},
      {253, "%1 pays you %2 for linking it with another town."},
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
      // Side quotations of the front page.
      {1364, "A railway is a promise kept twice a day."},
      {1365, "Where the rails go, the towns follow."},
      {1366, "Steam waits for no man, and neither does the timetable."},
      {1367, "The iron road binds the nation closer than any treaty."},
      {1368, "Buy land where the surveyors walk."},
      {1369, "A station is a town's front door."},
      {1370, "Coal in the tender, money in the bank."},
      {1371, "Freight pays the bills; passengers pay the compliments."},
      {1372, "Every mile of track is a mile of trust."},
      {1373, "The whistle carries further than any speech."},
      {1374, "Build the bridge before the town asks for it."},
      {1375, "A late train is remembered longer than a fast one."},
      {1376, "Grades are the enemy of profit."},
      {1377, "The shareholder sleeps well when the trains run full."},
      {1378, "Rails rust quickest where no trains run."},
      {1379, "One good junction is worth ten stations."},
      {1380, "The market rewards the patient and the punctual."},
      {1381, "Cattle, coal and corn: the three graces of freight."},
      {1382, "A railway without freight is a very expensive walk."},
      {1383, "The engine is the heart; the timetable is the head."},
      {1384, "Progress arrives at forty miles an hour."},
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
      {2490, "Disliked"},
      {2491, "Distrusted"},
      {2492, "Doubted"},
      {2493, "Tolerated"},
      {2494, "Accepted"},
      {2495, "Liked"},
      {2496, "Trusted"},
      {2497, "Admired"},
      {2498, "Beloved"},
      {2452, "Train rights"},
      {2453, "Track rights"},
      {2353, "Rights"},
      {2459, "The train rights cost %1."},
      {2460, "The track rights cost %1."},
      {2349, "All rights here cost %1."},
      {3346, "Figure one"},
      {3347, "Figure two"},
  };
  // The managers: a name and a line of biography each.
  static const char* const kFirst[8] = {"Amos", "Beatrice", "Cyrus", "Delia", "Ezra", "Florence", "Gideon", "Harriet"};
  // Together with the eight first names these give 8 x 5 = 40 different full names. The manager
  // count must not go above 40, since m / 8 would then index past the last surname.
  static const char* const kLast[5] = {"Thorne", "Whitlock", "Marsh", "Kettering", "Rook"};
  static const char* const kTrade[5] = {"a surveyor", "a banker", "an engineer", "a freight agent", "a lawyer"};
  // The first name changes with every manager and the surname after every eighth. Manager 13 takes
  // first name 13 % 8 = 5 and surname 13 / 8 = 1, which makes "Florence Whitlock".
  for (int m = 0; m < kManagerCount; ++m) {
    const ManagerRow& row = g_ManagerTable[m];
    t.push_back({row.name_text, std::string(kFirst[m % 8]) + " " + kLast[m / 8]});
    // Stepping by 3 through five trades visits all of them before one repeats, in the order 0, 3,
    // 1, 4, 2, so neighbours in the table differ. Manager 13 gets 39 % 5 = 4, "a lawyer".
    t.push_back({row.biography_text, std::string("Once ") + kTrade[(m * 3) % 5] + ", known for a steady hand and a long memory."});
  }
  // The locomotive models: a name of the kit's own by class, and the year
  // the model came on sale, so that no two read alike.
  static const char* const kSteam[12] = {"Comet", "Pioneer", "Samson", "Vulcan", "Falcon", "Hercules",
                                         "Ember",  "Atlas",   "Kestrel", "Titan", "Harrier", "Sovereign"};
  static const char* const kDiesel[6] = {"Prairie", "Roadrunner", "Bison", "Northwind", "Ranger", "Trailblazer"};
  static const char* const kElectric[6] = {"Spark", "Meteor", "Lightning", "Zephyr", "Arrow", "Aurora"};
  // The word is picked by the model's index in the whole table, not by its place within its class.
  // Inserting a model in the middle therefore shifts the words of the models after it.
  for (int model = 0; model < kEngineModelCount; ++model) {
    const EngineModel& m = g_EngineModels[model];
    // Class 0 is steam and 1 is diesel; any other value takes an electric name. Steam model 14
    // gets word 14 % 12 = 2, "Samson". The word comes round again after 12 steam indexes, or 6 for
    // the other classes, and from there only the year keeps two names apart. The divisors must
    // match the array lengths.
    const char* word = m.engineClass == 0 ? kSteam[model % 12] : m.engineClass == 1 ? kDiesel[model % 6]
                                                                                      : kElectric[model % 6];
    t.push_back({EngineModelNameTexts[model], std::string(word) + " " + std::to_string(m.firstYear)});
  }
  // The cargo numbers lie in two separate blocks. Cargo 0 to 31 use 812 to 843, cargo 32 to 43 use
  // 3250 to 3261, and from cargo 44 on the first block carries on at 844. So cargo 31 is text 843,
  // 32 is 3250, 43 is 3261 and 44 is 844 again.
  for (int cargo = 0; cargo < kCargoTypeCount; ++cargo)
    t.push_back({cargo < 32 ? 812 + cargo : cargo < 44 ? 3250 + cargo - 32 : 844 + cargo - 44, KitCargoName(cargo, false)});
  // The building kinds by name; a kind past the names by the code of its
  // first building type.
  static const char* const kKindNames[] = {"station",
                                           "aluminium mill",
                                           "car factory",
                                           "bakery",
                                           "bauxite mine",
                                           "cannery",
                                           "cattle ranch",
                                           "cement works",
                                           "chemical plant",
                                           "coal mine",
                                           "coffee plantation",
                                           "cotton plantation",
                                           "dairy farm",
                                           "dairy",
                                           "power station",
                                           "fertiliser works",
                                           "grain farm",
                                           "gravel pit",
                                           "houses",
                                           "iron mine",
                                           "landfill",
                                           "logging camp",
                                           "lumber mill",
                                           "meat packer",
                                           "nuclear plant",
                                           "oil refinery",
                                           "oil well",
                                           "paper mill",
                                           "port",
                                           "produce farm",
                                           "rubber plantation",
                                           "sheep farm",
                                           "steel mill",
                                           "sugar plantation",
                                           "textile mill",
                                           "tyre factory",
                                           "tool works",
                                           "uranium mine",
                                           "geothermal plant",
                                           "town hall",
                                           "offices",
                                           "shops",
                                           "distillery",
                                           "barracks",
                                           "depot",
                                           "munitions works",
                                           "arms factory",
                                           "airport",
                                           "airfield"};
  // A name's position in the array is its kind code, so names can be added only at the end. The
  // count follows the array: 49 names cover kinds 0 to 48, which leaves 49 to 52 to the fallback
  // below.
  constexpr int kNamedKinds = static_cast<int>(sizeof kKindNames / sizeof kKindNames[0]);
  for (int kind = 0; kind < 53; ++kind) {
    // "industry" stays as the name of a kind past the array when no building type has that kind.
    std::string name = kind < kNamedKinds ? kKindNames[kind] : "industry";
    // The kind test sits in the loop condition, so for a named kind the loop does not run at all
    // and the table is not read.
    for (int i = 0; kind >= kNamedKinds && i < kBuildingTypeCount; ++i)
      if (g_BuildingTypes[i].kind == kind) {
        // The copy is bounded by the field's size, because a name that fills the field has no
        // terminator.
        name.assign(g_BuildingTypes[i].name, strnlen(g_BuildingTypes[i].name, sizeof g_BuildingTypes[i].name));
        // Cuts the numbering off the end, so a type called "mill_02" would give "mill"; digits
        // further in are kept. The empty test stops back() from being called on a name that was
        // nothing but digits and underscores. The cast is needed because isdigit is undefined for
        // negative char values.
        while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '_'))
          name.pop_back();
        // The first type in table order decides the name, even if later types of the same kind are
        // called something else.
        break;
      }
    // The kinds also use two number blocks: 0 to 37 go to 920 to 957, and 38 to 52 to 3010 to
    // 3024. Kind 37 is text 957 and kind 38 is 3010. This split has nothing to do with the one
    // between named and fallback kinds, which falls at 49.
    t.push_back({kind < 38 ? 920 + kind : 3010 + kind - 38, name});
  }
  return t;
}
