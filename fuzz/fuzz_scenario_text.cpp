// The scenario-text importer over arbitrary bytes: every entry found is
// applied to the map's header and game state (no pools exist, so records by
// id are ignored); the texts stored stay inside their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scenario/game_file_header.h"
#include "scenario/texts/scenario_text.h"
#include "world/state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(&g_GameFileHeader, 0, sizeof g_GameFileHeader);
  ScenarioTextImportBytes(data, size);
  if (strnlen(g_GameFileHeader.name, sizeof g_GameFileHeader.name) > 30) std::abort();
  if (strnlen(g_GameFileHeader.description, sizeof g_GameFileHeader.description) > 300) std::abort();
  for (const RobberGang& gang : g_GameState.gangs)
    if (strnlen(gang.name, sizeof gang.name) > 20) std::abort();
  return 0;
}
