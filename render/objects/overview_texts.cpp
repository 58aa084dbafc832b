/*
 * Builds the marked-up texts for industries, stations and cities as malloc'ed strings. The
 * industry and station builders walk the production slots or the cargo table, keep the cargos that
 * Listed lets through, write a line per entry and mark the lines of held cargos. Both pass their
 * result to Finish, which turns an empty text into null, while the city label makes its own copy
 * even when the name is empty. The game state is only read.
 */
#include "render/objects/overview_texts.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "world/buildings/building.h"
#include "world/buildings/production_table.h"
#include "world/state/game_state.h"
#include "world/towns/city.h"

namespace {

constexpr uint8_t kNoCargo = 127;

// A cargo is listed when it is in use and the overview panel shows it (bit 0
// of its panel flag); a cargo the panel has no button for is never listed,
// so that "none" empties the overview.
bool Listed(uint8_t cargo) {
  // The size test stands first, so a number past the end of the panel flags reaches neither array.
  return cargo < sizeof g_GameState.overview_cargo_flags && (g_GameState.cargo_in_use[cargo] & 1) &&
         (g_GameState.overview_cargo_flags[cargo] & 1);
}

// Underlined while its panel button is held (bit 1).
bool Held(uint8_t cargo) {
  return cargo < sizeof g_GameState.overview_cargo_flags && (g_GameState.overview_cargo_flags[cargo] & 2);
}

std::string CargoName(uint8_t cargo, bool shortName) {
  if (cargo >= kCargoTypeCount) return std::string();
  const char* text = GetText(shortName ? g_CargoNameTextsAlt[cargo] : g_CargoNameTexts[cargo]);
  std::string name = text ? text : "";
  // Cast to unsigned char before the call, so that an accented Latin-1 letter is not passed as a
  // negative number.
  if (!name.empty()) name[0] = static_cast<char>(ToUpperLatin1(static_cast<unsigned char>(name[0])));
  return name;
}

std::string Number(int style, double value) {
  char buffer[64];
  FormatNumber(buffer, sizeof buffer, style, 0, 1, value);
  return buffer;
}

// A heap copy without the final newline, or null for an empty text.
char* Finish(std::string text) {
  // The builders end each line with a newline, so just the last one is cut. Null also comes back
  // when malloc fails.
  if (text.empty()) return nullptr;
  if (text.back() == '\n') text.pop_back();
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

char* IndustryOverviewText(const Building* b, bool shortNames) {
  const ProductionRow& row = ProductionRowOf(b->kind);
  const int year = g_GameState.date.year;
  std::string text;
  for (int s = 0; s < kProductionSlots; ++s) {
    const uint8_t cargo = row.slots[s].output;
    if (cargo == kNoCargo || !Listed(cargo)) continue;
    const double made = b->produced[s];
    const std::string amount = made >= 1.0 ? " (" + Number(1, made) + ") " : std::string();
    text += Held(cargo) ? "{[u1]" : "{";
    text += "[C10]" + CargoName(cargo, shortNames) + amount + "}\n";
  }
  // Carried from slot to slot, so a delivery input is skipped when it equals the last cargo
  // listed, not when it appeared earlier: A, A, B, A comes out as A, B, A.
  int previous = -1;
  for (int s = 0; s < kProductionSlots; ++s) {
    const ProductionSlot& slot = row.slots[s];
    for (const ProductionInput& in : slot.inputs) {
      const uint8_t cargo = in.cargo;
      if (cargo == kNoCargo || !Listed(cargo) || year < slot.firstYear || year > slot.lastYear) continue;
      std::string line;
      if (!slot.primary) {
        // A delivery slot needs the cargo; the same cargo twice is named once.
        if (cargo == previous) continue;
        line = "(" + CargoName(cargo, shortNames) + ")";
      } else {
        // A rate of 2.0 is written in number style 1, one of 0.5 in style 3.
        line = CargoName(cargo, shortNames) + " x " + Number(slot.rate > 0.9f ? 1 : 3, slot.rate);
      }
      previous = cargo;
      text += Held(cargo) ? "{[u1]" + line + "}" : line;
      text += "\n";
    }
  }
  return Finish(text);
}

char* StationOverviewText(const Station* st, bool shortNames) {
  const int year = g_GameState.date.year;
  std::string text;
  for (int cargo = 0; cargo < 44; ++cargo) {
    const CargoType& c = g_CargoTypes[cargo];
    // The last year counts: a demand until 1950 is still listed in 1950 and gone in 1951.
    const int last = st->large_town ? c.townDemandUntilLarge : c.townDemandUntilSmall;
    if (!Listed(static_cast<uint8_t>(cargo)) || year > last) continue;
    text += Held(static_cast<uint8_t>(cargo)) ? "{[u1]" : "{";
    text += "[C10]" + CargoName(static_cast<uint8_t>(cargo), shortNames) + "}\n";
  }
  return Finish(text);
}

char* CityLabelText(const City* city, bool mark) {
  // Bounded by the array, since a name that fills it would have no terminating zero.
  std::string text(city->name, strnlen(city->name, sizeof city->name));
  if (city->connection_bonus) {
    char money[64];
    FormatMoney(money, sizeof money, 1, 11, city->connection_bonus);
    text += " (" + std::string(money) + ")";
  }
  if (mark) {
    const char* m = GetText(kTextCityStationMark);
    if (m) text += m;
  }
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}
