/*
 * Carries out single event effects: EventApplyEffect takes a numeric code with a signed one-byte
 * parameter and changes the entities whose ids stand in the context. Modifier codes add to a table
 * of counters, the others go through a switch, and codes 241 to 272 fall past it to the scenario
 * variables. The codes of one combination share the context, so an early code can steer later
 * ones: an end-of-scenario code may fill in the player, and liquidation or retirement raises a
 * flag that stops the firing loop.
 */
#include "scenario/events/event_effects.h"

#include <cstring>

#include "economy/character_table.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/market/holdings.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/money_slider.h"
#include "sim/messages/game_message.h"
#include "sim/trains/train_life.h"
#include "world/state/economy_state.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/towns/territory.h"

namespace {
constexpr int32_t kConditionValueParameter = -100;
constexpr int32_t kLostText = 2691;
constexpr int kCharacterRows = 40;

// Parameter -100 stands for the value the condition gave; other parameters are the amount itself.
// With a value of 250, parameter -100 yields 250 and parameter 30 yields 30.
int32_t Amount(int8_t parameter, int32_t value) { return parameter == kConditionValueParameter ? value : parameter; }
// Adds as unsigned because signed overflow is undefined: INT32_MAX plus 1 wraps to INT32_MIN.
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// Variables of a packed record: codes base..base+3 set, base+4..base+7 add.
void SetOrAdd(void* variables, int offset, int32_t amount) {
  // The low two bits pick the variable, and an offset of 4 or more means add. Code 246 arrives as
  // offset 5, so it adds to variable 1.
  uint8_t* slot = static_cast<uint8_t*>(variables) + 4 * (offset & 3);
  int32_t v;
  std::memcpy(&v, slot, 4);
  v = offset < 4 ? amount : WrapAdd(v, amount);
  std::memcpy(slot, &v, 4);
}

// Does nothing once a result is set, so the first end stands. Codes 1 to 3 become the result only
// when the end player is the current one; for another player, or none, the result here is 4. Code
// 4 for another player just retires that player and leaves the scenario running.
void EndOfScenario(EffectContext* ctx, int code) {
  GameState& g = g_GameState;
  if (g.scenario_result != 0) return;
  const uint32_t end = EventEndPlayer(ctx->player, ctx->company);
  const bool current = end != 0 && static_cast<int32_t>(end) == g_CurrentPlayerId;
  // A message already shown told the end itself; a question asked did not,
  // and the window would otherwise come up without a word.
  const bool tell = !*ctx->messageShown || ctx->messageAsked;
  if (code == 4) {
    if (end != 0 && !current) {
      if (Player* other = LivePlayer(end)) PlayerRetire(other);
    } else {
      g.scenario_result = 4;
      if (tell) g_ScenarioEndText = *ctx->message;
    }
  } else if (current) {
    g.scenario_result = static_cast<uint8_t>(code);
    if (tell) g_ScenarioEndText = *ctx->message;
    *ctx->messageShown = true;
  } else {
    g.scenario_result = 4;
    if (tell) g_ScenarioEndText = GetText(kLostText);
  }
  // Later codes of the same set read this id, so their modifiers go to this player's table even
  // when the firing had no player in scope.
  ctx->player = end;
}

void Access(Territory* t, int32_t company, int8_t parameter, std::initializer_list<int32_t> bits) {
  for (int32_t bit : bits) SetTerritoryAccess(t, bit, parameter > 0 ? 1 : 0, company, 0);
}

// A which of 0 takes all four kinds, 1 to 4 a single one: code 57 gives 2, trains alone, and code
// 300 gives 1, track alone, in the other mode.
void RemoveAssets(int32_t company, int32_t territory, int which, int mode) {
  if (which == 0 || which == 1) CompaniesRemoveTrack(company, territory, mode);
  if (which == 0 || which == 2) CompaniesRemoveTrains(company, territory, mode);
  if (which == 0 || which == 3) CompaniesRemoveStations(company, territory, mode);
  if (which == 0 || which == 4) CompaniesRemoveIndustries(company, territory, mode);
}

// strncpy adds no terminator when the text fills its limit, so both fields are zeroed in full
// first; bytes past the 30 or 250 copied stay zero.
void TakeCharacter(Player* p, int row) {
  const CharacterRow& c = g_CharacterTable[row];
  std::memset(p->name, 0, sizeof p->name);
  std::strncpy(p->name, GetText(c.name_text), 30);
  std::memset(p->biography, 0, sizeof p->biography);
  std::strncpy(p->biography, GetText(c.biography_text), 250);
  p->character_row = static_cast<int8_t>(row);
  p->portrait = c.portrait;
}

// The first live entity in the order player, company, territory owns the table; failing all three,
// the game-wide table is used. With both a player and a company in scope, only the player's table
// changes.
void AddModifier(EffectContext* ctx, int code, int8_t parameter) {
  // Tables of packed records: reached through bytes.
  uint8_t* table = reinterpret_cast<uint8_t*>(g_GameState.modifiers);
  if (Player* p = ctx->player ? LivePlayer(ctx->player) : nullptr) table = reinterpret_cast<uint8_t*>(p->modifiers);
  else if (Company* c = ctx->company ? LiveCompany(ctx->company) : nullptr) table = reinterpret_cast<uint8_t*>(c->modifiers);
  else if (Territory* t = ctx->territory ? LiveTerritory(ctx->territory) : nullptr)
    table = reinterpret_cast<uint8_t*>(t->modifiers);
  int16_t slot;
  std::memcpy(&slot, table + 2 * code, 2);
  // The parameter is sign-extended and the sum wraps at 16 bits: -3 becomes 65533, and 10 plus
  // 65533 gives 7.
  slot = static_cast<int16_t>(static_cast<uint16_t>(slot) + static_cast<uint16_t>(parameter));
  std::memcpy(table + 2 * code, &slot, 2);
  ctx->modifierApplied = true;
  if ((code >= 127 && code <= 188) || (code >= 305 && code <= 308)) LocoCheckFlag = 1;
  // The hiring goes to the company in the context, whichever table took the count. Code 193 passes
  // manager 0, code 232 manager 39.
  if (code >= 193 && code <= 232)
    if (Company* c = ctx->company ? LiveCompany(ctx->company) : nullptr) CompanyHireManager(c, code - 193, 0);
}
}  // namespace

uint32_t EventEndPlayer(uint32_t player, uint32_t company) {
  if (player) return player;
  if (const Company* c = company ? LiveCompany(company) : nullptr)
    if (c->chairman && LivePlayer(c->chairman)) return c->chairman;
  if (ActivePlayerCount() == 1)
    if (const Player* only = ActivePlayerNth(0)) return only->id;
  if (NetPlayerCount() == 1 && g_CurrentPlayerId > 0) return static_cast<uint32_t>(g_CurrentPlayerId);
  return 0;
}

bool EventEffectIsModifier(int code) {
  // EventApplyEffect tests this before its switch, so a code inside these ranges never reaches a
  // case there. Giving a code its own case means taking it out of here.
  return code == 0 || (code >= 8 && code <= 49) || (code >= 60 && code <= 188) || (code >= 193 && code <= 232) ||
         code == 234 || (code >= 273 && code <= 296) || (code >= 304 && code < kEffectCodeCount);
}

void EventApplyEffect(EffectContext* ctx, int code, int8_t parameter) {
  // Looked up again for each code, since an earlier one may have removed an entity or filled in
  // the player.
  Company* company = ctx->company ? LiveCompany(ctx->company) : nullptr;
  Player* player = ctx->player ? LivePlayer(ctx->player) : nullptr;
  Territory* territory = ctx->territory ? LiveTerritory(ctx->territory) : nullptr;
  const int32_t companyId = static_cast<int32_t>(ctx->company);
  const int32_t territoryId = static_cast<int32_t>(ctx->territory);
  if (EventEffectIsModifier(code)) {
    AddModifier(ctx, code, parameter);
    return;
  }
  switch (code) {
    case 1: case 2: case 3: case 4: EndOfScenario(ctx, code); return;
    case 5: if (company) CompanyPostIncome(company, 4, MoneySliderToDollars(parameter)); return;
    case 6: if (player) PlayerAddCash(player, MoneySliderToDollars(parameter)); return;
    case 7: {
      // The parameter is a shift, not a new state: state 3 with parameter 2 makes 5, which is held
      // to 4.
      int32_t state = static_cast<int32_t>(g_GameState.economy_state) + parameter;
      SetEconomyState(static_cast<uint32_t>(state < 0 ? 0 : state > 4 ? 4 : state));
      return;
    }
    case 50: if (territory) Access(territory, companyId, parameter, {kAccessTrack, kAccessTrains, kAccessBuildings, kAccessStations}); return;
    case 51: if (territory) Access(territory, companyId, parameter, {kAccessTrack}); return;
    case 52: if (territory) Access(territory, companyId, parameter, {kAccessTrains}); return;
    case 53: if (territory) Access(territory, companyId, parameter, {kAccessStations}); return;
    case 54: if (territory) Access(territory, companyId, parameter, {kAccessBuildings}); return;
    case 55: case 56: case 57: case 58: case 59: RemoveAssets(companyId, territoryId, code - 55, 0); return;
    case 299: case 300: case 301: case 302: case 303: RemoveAssets(companyId, territoryId, code - 299, 1); return;
    case 189:
      if (company) {
        CompanyLiquidate(company, 1);
        ctx->liquidated = true;
      }
      return;
    case 190:
      if (player && !player->human) {
        PlayerRetire(player);
        ctx->retired = true;
      }
      return;
    case 191: if (player) SetCurrentPlayer(static_cast<int32_t>(ctx->player)); return;
    case 192:
      // The editor offers -40..40; a file may hold any byte.
      if (player && parameter > 0 && parameter <= kCharacterRows) TakeCharacter(player, parameter);
      return;
    case 233: {
      const int32_t depth = Amount(parameter, ctx->value);
      if (territory && depth > 0) FloodTerritory(territory, depth);
      return;
    }
    // The parameter is the train id itself, so a one-byte parameter reaches ids 1 to 127 at most.
    case 235: if (parameter > 0 && LiveTrain(parameter)) TrainDeleteById(static_cast<uint32_t>(parameter)); return;
    case 236:
      if (territory) for (uint8_t& flag : territory->for_sale) flag = parameter > 0 ? 1 : 0;
      return;
    case 237: case 238: case 239: case 240: {
      static const int kByte[4] = {1, 0, 2, 3};
      if (territory) territory->for_sale[kByte[code - 237]] = parameter > 0 ? 1 : 0;
      return;
    }
    case 297: case 298: {
      if (!company) return;
      // The slider's dollars are counted in thousands here, while the condition's value is taken
      // unscaled. Code 297 adds the amount, code 298 replaces the count with it.
      const int32_t amount =
          parameter == kConditionValueParameter ? ctx->value : MoneySliderToDollars(parameter) / 1000;
      company->track_cells_remaining = code == 297 ? WrapAdd(company->track_cells_remaining, amount) : amount;
      return;
    }
    default: break;
  }
  const int32_t amount = Amount(parameter, ctx->value);
  if (code >= 241 && code <= 248) SetOrAdd(g_GameState.variables, code - 241, amount);
  else if (code >= 249 && code <= 256) { if (company) SetOrAdd(company->variables, code - 249, amount); }
  else if (code >= 257 && code <= 264) { if (player) SetOrAdd(player->variables, code - 257, amount); }
  else if (code >= 265 && code <= 272) { if (territory) SetOrAdd(territory->variables, code - 265, amount); }
}
