// A scenario's own production row, its option bytes and the year come from a
// file: the production set-up and the queries over the table must take any of
// them without reading outside a table.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/byteorder.h"
#include "sim/stations/cargo_type.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/production_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  StandInReset();
  CargoTypesInit();
  ProductionTableReset();
  uint8_t* header = FileHeaderBlock();
  header[kHeaderProductionChoice] = data[0];
  header[kHeaderConstructionChoice] = data[1];
  header[kHeaderAlternateEconomy] = data[2] & 1;
  g_GameState.date.year = cdv::ReadLE16(data + 3);
  g_GameState.date.month = static_cast<uint8_t>(1 + data[5] % 12);
  const size_t row = size - 6 < 144 ? size - 6 : 144;
  std::memcpy(header + kHeaderKind28Row, data + 6, row);
  IndustryTablesInit();
  for (int k = 0; k < kProductionKinds; ++k) IndustryTypeYearUpdate(k);
  UpdateCargoInUse();
  for (int c = 0; c < 128; ++c) {
    IndustryCargoSlot(c, 28);
    CargoTypeGroup(c);
    CarTypeForCargo(c);
  }
  return 0;
}
