// The scenario map the data set carries, "maps/<text 98>.mp2": made by the
// game's own map code (towns grown with their industries on a jittered
// lattice, one territory open to everyone), with four start positions (the
// first for a human, the other three for humans or computers) and written
// as the map editor writes maps. The world in play, if any, is replaced and
// cleared.
#pragma once
#include <cstdint>
#include <string>

// The map file's path below the installation directory.
std::string KitScenarioMapPath();
// The map's file bytes (uncompressed); false with the reason in error.
bool KitScenarioMapBytes(std::string* bytes, std::string* error, int32_t size = 96);
