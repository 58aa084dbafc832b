// The maps the data set carries, made by the game's own map code (towns
// grown with their industries on a jittered lattice, one territory open to
// everyone), each with its start positions (the first for a human, the
// others for humans or computers) and its scenario events, and written as
// the map editor writes maps. The world in play, if any, is replaced and
// cleared.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A scenario event as the editor's events dialog makes one: a condition, the
// moment that tests it, a message and at most one effect of the first set.
struct KitMapEvent {
  uint32_t trigger;
  std::string condition;
  std::string message;
  int effect = 0;  // effect code, 0 none
  int8_t parameter = 1;
  bool humanCompaniesOnly = false;
  bool fireOnce = true;
};

// A building put down before the towns, so that it is the given record of
// the building pool (ids in increasing order).
struct KitMapLandmark {
  uint32_t id;
  int32_t type, x, y;
};

// What one map is made of.
struct KitMapDesc {
  uint32_t seed;
  int32_t size;                        // square, in cells
  int32_t townSpacing;                 // of the town lattice
  std::vector<std::string> townNames;  // at least as many as the lattice has towns
  int32_t startYear;
  std::string title, description;
  bool campaign;
  std::vector<KitMapEvent> events;  // in pool order
  int startPositions = 4;
  // Put down before the towns, in order.
  std::vector<KitMapLandmark> landmarks;
};

// The weight of each building kind 0..52 in the growth of a town on a map
// that starts in year, as a map's author sets them in the city settings: a
// town holds houses, a town hall, offices and shops first and now and then a
// works of its era; what came later (power from the ground, the military's
// works, aircraft) it is never given before its time.
std::array<uint16_t, 53> KitTownKindWeights(int32_t year);

// The map's file bytes (uncompressed); false with the reason in error.
bool KitMapBytes(const KitMapDesc& desc, std::string* bytes, std::string* error);

// The map started as a game alone (the first start position the player's,
// the others the computer's) and saved as the file menu saves a game, under
// name: the bytes of "games/<name>.gm2" (uncompressed).
bool KitGameBytes(const KitMapDesc& desc, const std::string& name, std::string* bytes, std::string* error);

// The scenario map "maps/<text 98>.mp2", with its briefing.
std::string KitScenarioMapPath();
KitMapDesc KitScenarioMapDesc(int32_t size = 96);
bool KitScenarioMapBytes(std::string* bytes, std::string* error, int32_t size = 96);
