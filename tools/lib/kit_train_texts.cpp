#include "tools/lib/kit_train_texts.h"

std::vector<LngEntry> KitTrainTexts() {
  return {
      {54, "Lifetime"},
      {138, "%1 car"},
      {139, "Total"},
      {140, "Cars to pick up at this stop"},
      {141, "Click a car below to add it to the train"},
      {142, "Cargo waiting at this station"},
      {143, "Other cargo"},
      // The train's status lines.
      {205, "Revenue here about %1"},
      {235, "Next stop: %1 at %2"},
      {236, "No stop to go to"},
      {237, "A new engine"},
      {238, "The engine is %1 years old"},
      {2688, "Standing at %1"},
      {2701, "The cars weigh %1 tons"},
      {2702, "Chance of a breakdown: %1"},
      {3411, "Chance of trouble: %1"},
      // Halt states 0-9.
      {1169, "Running"},
      {1170, "Held up by a train"},
      {1171, "Unloading"},
      {1172, "Waiting to start"},
      {1173, "Waiting for a load"},
      {1174, "Stopped"},
      {1175, "Changing cars"},
      {1176, "Cannot go on"},
      {1177, "Waiting"},
      {1178, "Loading"},
      // The status words.
      {2229, "Crashed"},
      {2230, "Out of service"},
      {2231, "Broken down"},
      {2232, "No power"},
      {2233, "No route"},
      {2234, "Out of water"},
      {2235, "Needs upkeep"},
      {2236, "Out of sand"},
      // Scrapping and a new engine refused, and the question before scrapping.
      {2237, "A crashed train cannot be scrapped."},
      {2238, "A broken-down train cannot be scrapped."},
      {2239, "A train out of service cannot be scrapped."},
      {2240, "A crashed train cannot get a new engine."},
      {2241, "A broken-down train cannot get a new engine."},
      {2242, "A train out of service cannot get a new engine."},
      {356, "Scrap this train?"},
      {336, "No company is in play."},
      {348, "Your company has no station."},
      {349, "Your company has no train."},
      {352, "You need at least two stations before you can buy a train."},
      {353, "Your company has not enough cash for this engine."},
      {354, "Your company has no cash to buy a train."},
      {355, "No engine is on offer yet."},
      {422, "Remove"},
      {423, "Take this stop off the route"},
      {424, "The train is heading for this stop"},
      {425, "Click to send the train to this stop next"},
      {426, "Next stop"},
      {427, "Scrap"},
      {428, "Scrap this train"},
      {429, "Engine"},
      {430, "Replace this train's engine"},
      {431, "Show later years"},
      {432, "Show earlier years"},
      // The train's four money words: every delivery, then the engine's
      // upkeep, the cars' upkeep and the fuel, named as the company's
      // accounts name the categories they post to.
      {984, "Revenue"},
      {985, "Engine upkeep"},
      {986, "Car upkeep"},
      {987, "Running costs"},
      {2313, "Not on map"},
      {2314, "The train already has a caboose."},
      {2315, "The train already has a mail van."},
      {2868, "The route rules of this map keep the cars as they are."},
      {2869, "The route rules of this map keep the stop's loading as it is."},
      {2913, "A train pulls at most six cars."},
      {3305, "Unload every car"},
      {3306, "Unload what is wanted"},
      {3307, "Keep the cargo on board"},
      {3308, "Transfer the cargo"},
      {3325, "Waypoint"},
      {3348, " (counted as goods)"},
      {3349, "A waypoint has no cars to change."},
      // Option A of a stop by value, as the stop row and its button name it:
      // 0 never waits, 1 waits for half the cars loaded, 2 for all of them;
      // 3 (only from a file: the button cycles three values) waits for none.
      {1114, "Do not wait"},
      {1115, "Wait for half a load"},
      {1116, "Wait for a full load"},
      {1146, "Do not wait"},
      // A record run offers to name the train; %1 is its speed.
      {68, "A record run! This train has carried passengers at %1 mph, faster "
           "than any train of your company "
           "before. Name it:"},
      // The words a proposed record-run name takes after its place, in turn.
      {1181, "Flyer"},
      {1182, "Express"},
      {1183, "Limited"},
      {1184, "Arrow"},
      {1185, "Special"},
      // The train keys with no train chosen.
      {2342, "No train of your company is chosen."},
      {2900, "A new engine is on offer. Would you like to buy a train now?"},
  };
}
