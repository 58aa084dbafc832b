/*
 * Rolls for breakdowns, crashes and robberies, applies their effects to train and owner, and keeps
 * the train's looping sound in step. TrainIncidentRollDue turns the cells gathered in
 * incident_cells into chances and hands a hit to TrainCrash, TrainBreakDown, TrainRob or
 * RobbersCaught. The first two share StopTheTrain; the last two work on the gangs and yearly_level
 * in the game state. Random numbers are drawn before the checks for the current company, because
 * ticker and sound are local while the game state must come out alike on every peer.
 */
#include "sim/trains/train_incidents.h"

#include <cmath>
#include <cstring>

#include "economy/company.h"
#include "economy/ownership/chairmanship.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/stations/cargo_lot.h"
#include "sim/stations/station.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_move.h"
#include "sim/trains/train_speed.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_units.h"
#include "sim/trains/vehicle_type.h"
#include "world/map/map_grid.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/news_post.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/city.h"

const float kReliabilityChance[11] = {1.0f / 400,  1.0f / 600,  1.0f / 875,  1.0f / 1100,
                                      1.0f / 1400, 1.0f / 1800, 1.0f / 2500, 1.0f / 4000,
                                      1.0f / 6000, 1.0f / 12000, 1.0f / 24000};

namespace {

constexpr int kRobberyModifier = 33;
constexpr int kReliabilityModifier = 39;
constexpr int32_t kTickerIncidents = 7;
constexpr int32_t kBreakdownText = 2222;
constexpr int32_t kCrashText = 2223;
constexpr int32_t kRobberyGangText = 2224;
constexpr int32_t kRobberyText = 2225;
constexpr int32_t kGangCaughtText = 2226;
constexpr int32_t kRobbersCaughtText = 2227;
constexpr int32_t kCaughtStoryText = 2228;
constexpr int kSoundBreakdown = 106;  // "ENBRE61m.raw"
constexpr int kSoundCrash = 108;      // "ENCRA61m.raw"
constexpr int kSoundRobbery = 110;    // "ENROB61m.raw"
constexpr int kLoopCrashed = 109;
constexpr int kLoopBrokenSteam = 107;
constexpr int kLoopBroken = 112;
constexpr int kTrainInfoPage = 2;
constexpr int kCrashSceneOption = 12;  // game state byte 461
constexpr uint32_t kCrashSceneMessage = 6;
constexpr uint8_t kGangCaught = 0x01;
constexpr uint8_t kGangNamed = 0x02;
constexpr int32_t kTerritories = 32;
constexpr int32_t kStandingFloor = -10000;

// Seam for the slow-down a crash asks of every peer: submits the game-speed
// command with the absolute speed.
void SubmitGameSpeed(int8_t speed);

// Counting, naming and catching gangs all use this one test, so a number drawn from
// RobberGangCount means the same gang in each of them.
bool GangCounts(const RobberGang& g) {
  return (g.flags & kGangNamed) && !(g.flags & kGangCaught) && g.first_year > 0 &&
         g.first_year <= static_cast<int32_t>(g_GameState.date.year);
}

bool HasIncident(const Train* t) { return TrainHasIncident(t); }
bool OwnedByCurrent(const Train* t) { return static_cast<int32_t>(t->owner) == g_CurrentCompanyId; }
int32_t CurrentYear() { return g_GameState.date.year; }

// A train without an engine model counts as class 0, which selects the steam loop and the lower
// breakdown volume.
int EngineClass(const Train* train) {
  const int32_t model = TrainGetEngineModel(train);
  return model >= 0 ? g_EngineModels[model].engineClass : 0;
}

// The lot a unit carries when it is of cargo kind 0 or 1 (the kinds robbers
// take), else 0.
uint32_t RobbableLot(const TrainUnit* unit) {
  const uint32_t lot = unit->cargo_lot;
  if (!lot || !CargoLotIsLive(lot)) return 0;
  const int kind = GetCargoLot(lot)->kind;
  return kind == 0 || kind == 1 ? lot : 0;
}

void LowerStanding(Train* train, double numerator) {
  if (!CompanyIsLive(train->owner)) return;
  Company* company = GetCompany(train->owner);
  // Large companies lose less per incident: with numerator 2000, one train costs 2000 / (1 + 4) =
  // 400, while a company with 32 trains loses about 144.
  const double d = numerator / (std::pow(static_cast<double>(company->train_count), 0.66) + 4);
  const int32_t overall = SaturateToInt(company->goodwill - d);
  // The overall standing stops at 0, but the territory's may go negative down to kStandingFloor,
  // which also keeps it within 16 bits.
  company->goodwill = overall < 0 ? 0 : overall;
  const int32_t t = TrainTerritoryUnderLead(train);
  if (t < 0 || t >= kTerritories) return;
  const int32_t local = SaturateToInt(company->territories[t].goodwill - d);
  company->territories[t].goodwill = static_cast<int16_t>(local < kStandingFloor ? kStandingFloor : local);
}

// Ticker text of a train incident: %1 the train's number, %2 the gang.
void PostTicker(const Train* train, int32_t textId, const char* gang = nullptr) {
  char number[32], text[512];
  // TrainOrdinal counts from 0, the player's train numbers from 1.
  FormatNumber(number, sizeof number, 1, 10, 1, TrainOrdinal(train) + 1.0);
  FormatText(text, sizeof text, GetText(textId), number, gang);
  SimTrace("TickerPost", textId, static_cast<int32_t>(train->id));
  g_ViewNotify.TickerPost(text, kTickerIncidents, 0, 0, static_cast<int32_t>(train->id));
}

void PlayOnce(int row) {
  SimTrace("SfxPlay", row, 100);
  g_ViewNotify.SfxPlay(row, 0, 100, -1, 0);
}

// Breakdown and crash share their course; they differ in the flags, the
// repair window, the standing loss, the text and the sound.
void StopTheTrain(Train* train, bool crash) {
  // At most one of the three incident flags is set at a time, so the other two are cleared here.
  train->crashed = crash ? 1 : 0;
  train->broken_down = crash ? 0 : 1;
  train->out_of_service = 0;
  const uint32_t now = g_GameState.clock;
  // Drawn for every owner, ahead of the company check below. 30 days put repair_until 43200
  // minutes ahead.
  const int days = crash ? Random(30, 45) : Random(60, 120);
  train->repair_until = now + static_cast<uint32_t>(days) * 1440u;
  train->priority = 20;
  if (TrainUnitIsLive(train->lead_unit)) GetTrainUnit(train->lead_unit)->last_puff_minute = now - 500u;
  LowerStanding(train, crash ? 8000.0 : 2000.0);
  if (!OwnedByCurrent(train)) return;
  PostTicker(train, crash ? kCrashText : kBreakdownText);
  // The running sound ends before the one-shot plays. TrainUpdateSound then finds no voice and
  // starts the incident loop; it replaces the zero rate, and the zero volume too unless the train
  // has crashed and is not shown in the info panel.
  TrainStopSound(train);
  PlayOnce(crash ? kSoundCrash : kSoundBreakdown);
  TrainUpdateSound(train, 0, 0);
}

}  // namespace

void TrainIncidentRollDue(Train* train) {
  const Company* company = CompanyIsLive(train->owner) ? GetCompany(train->owner) : nullptr;
  const bool human = company && CompanyHasHumanChairman(company);
  // Must be worked out, like cells, before incident_cells is reset below.
  float p = TrainBreakdownChance(train, train->incident_cells, 1);
  double cells = train->incident_cells;
  if (!human) {
    p *= 0.5f;
    cells *= 0.5;
  }
  train->incident_cells = 0;
  const bool option3 = StationMapOption(3);
  // Under map option 3 only companies with a human chairman have breakdowns.
  if (option3 && !human) p = 0.0f;

  // Drawn even when p is 0, which can never hit, so the number of draws does not depend on the
  // chance. A p of 1 or more is practically certain to hit.
  if (static_cast<float>(Random(0, 1000000)) / 1000000.0f < p) {
    int k = 20;
    if (NetGetCommonVersion() >= 9012) {
      const int32_t year = CurrentYear();
      // Percentage of incidents that are crashes, falling with the years. Peers on an older common
      // version keep the fixed 20.
      k = year >= 1970 ? 14 : year >= 1920 ? 17 : 20;
    }
    // The draw comes first in the condition, so it also happens under option 3, where a crash is
    // turned into a breakdown.
    if (Random(0, 100) < k && !option3)
      TrainCrash(train, 0);
    else
      TrainBreakDown(train, 0);
    return;
  }

  // Base chance of a robbery: 40 cells at yearly_level 100 give 40 * 0.0005 = 0.02.
  double q = cells * 0.0005 * g_GameState.yearly_level / 100;
  if (q <= 1e-05) return;
  if (TrainUnitIsLive(train->lead_unit)) {
    const TrainUnit* lead = GetTrainUnit(train->lead_unit);
    const int32_t city = NearestCity(lead->x, lead->y);
    if (city > 0 && CityIsLive(static_cast<uint32_t>(city))) {
      const City* c = GetCity(static_cast<uint32_t>(city));
      // Distance beyond the town's protected radius of 3 plus 2 per size class. For size class 2,
      // a lead unit 17 cells away has d = 10, which doubles q.
      const int32_t d = DistanceI(lead->x, lead->y, c->x, c->y) - 3 - 2 * c->size_class;
      if (d <= 0) return;  // no robberies near towns
      q *= 1 + d / 10.0;
    }
  }
  // The modifier counts by half: 1 leaves k at 1, while 2 gives 1.5, so that robbers are caught in
  // 30% instead of 20% of cases and q falls by a third.
  const double k = GetRateModifier(kRobberyModifier, static_cast<int32_t>(train->owner), 0, train->territory) * 0.5 + 0.5;
  double caught = k * 0.2;
  q /= k;
  if (train->flags & kTrainHasCar45) {
    caught *= 1.3;
    q *= 0.4;
  }
  if (static_cast<double>(Random(0, 1000000)) / 1000000.0 >= q) return;
  bool cargo = false;
  // Looks for the first lot worth robbing and stops there; without one neither outcome takes
  // place.
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    cargo = RobbableLot(unit) != 0;
    return !cargo;
  });
  if (!cargo) return;
  if (Random(0, 100) < caught * 100)
    RobbersCaught();
  else
    TrainRob(train, 0);
}

// Multiplies a base chance by factors for speed, owner, load, age and upkeep. The result is not
// capped at 1. With firstYearRule an engine fitted this year cannot break down.
float TrainBreakdownChance(const Train* train, int32_t cells, int firstYearRule) {
  const int32_t age = CurrentYear() - train->engine_year;
  if (firstYearRule && age <= 0) return 0.0f;
  const int32_t model = TrainGetEngineModel(train);
  int32_t cls = model >= 0 ? g_EngineModels[model].reliabilityClass : 0;
  // Keeps the index within the eleven table entries.
  cls = cls < 0 ? 0 : cls > 10 ? 10 : cls;
  float p = static_cast<float>(cells) * kReliabilityChance[cls];
  const float s = train->speed_setting;
  if (s > 85.0f) {
    // From 9005 on, the factor rises evenly from 1 at 85 percent to 4 at 100. The older formula
    // starts near 0 just above 85 and also reaches 4 at 100; it stays so that peers with an older
    // common version compute the same chance.
    if (NetGetCommonVersion() >= 9005)
      p = p * (1.0f + (s - 85.0f) * 3.0f / 15.0f);
    else
      p = p * (s - 85.0f) * 4.0f / 15.0f;
  } else {
    p = p * s / 85.0f;
  }
  const int32_t owner = static_cast<int32_t>(train->owner);
  p = p / static_cast<float>(GetRateModifier(kReliabilityModifier, owner, 0, train->territory));
  const int32_t load = TrainEffectiveLoad(static_cast<int32_t>(train->total_weight), 0, model, TrainAverageGrade(train));
  // A load of 50 is neutral, 250 doubles the chance.
  p = p * static_cast<float>(load + 150) / 200.0f;
  if (train->flags & kTrainHasCar45) p *= 0.75f;
  // Adds the base chance once more for every 30 years of engine age.
  p = p * static_cast<float>(age + 30) / 30.0f;
  // Age 0 gets here only without firstYearRule.
  if (age <= 0)
    p *= 0.3f;
  else if (age == 1)
    p *= 0.6f;
  const float r = train->maintenance;
  // The factor grows from 1 at maintenance 100 to nearly 2 just above 1, then jumps to 3 once
  // upkeep has run out.
  if (r < 1.0f)
    p *= 3.0f;
  else
    p = p * (100.0f - r + 100.0f) / 100.0f;
  p *= 0.7f;
  if (NetGetCommonVersion() >= 9012) {
    const int32_t year = CurrentYear();
    if (year >= 1970)
      p *= 0.7f;
    else if (year >= 1920)
      p *= 0.85f;
  }
  if (TypedSwitchOn(g_WrecksOff)) p *= 0.0001f;
  return p;
}

void TrainBreakDown(Train* train, int force) {
  // An incident under way is left as it is; force starts a new one over it.
  if (!force && HasIncident(train)) return;
  StopTheTrain(train, false);
}

void TrainCrash(Train* train, int force) {
  if (!force && HasIncident(train)) return;
  StopTheTrain(train, true);
  if (!OwnedByCurrent(train)) return;
  // Every peer slows down with the player who saw the crash.
  if (g_GameState.game_speed > 4) SubmitGameSpeed(4);
  if (g_GameState.option_flags[kCrashSceneOption] && (LanguageIndex == 0 || LanguageIndex == 1))
    QueueGameMessage("", kCrashSceneMessage, static_cast<int32_t>(train->owner), static_cast<int32_t>(train->id), 0,
                     0);
}

void TrainRob(Train* train, int force) {
  if (!force && HasIncident(train)) return;
  // Cleared before the lots are looked at, so a forced robbery takes the place of an earlier
  // breakdown or crash.
  train->broken_down = train->out_of_service = train->crashed = 0;
  bool taken = false;
  ForEachTrainUnit(train, [&](TrainUnit* unit) {
    if (const uint32_t lot = RobbableLot(unit)) {
      DeleteCargoLot(lot);
      // The id must go along with the lot, or the unit would refer to a deleted one.
      unit->cargo_lot = 0;
      taken = true;
    }
    return true;
  });
  // A forced robbery stops the train even when there was nothing to take.
  if (!force && !taken) return;
  train->out_of_service = 1;
  train->speed = 0;
  train->repair_until = g_GameState.clock + static_cast<uint32_t>(Random(30, 60)) * 1440u;
  train->priority = 20;
  LowerStanding(train, 2000.0);
  const int32_t gangs = RobberGangCount();
  // Gangs are numbered from 1 and 0 means none. The draw stands before the company check so that
  // every peer makes it.
  const int32_t gang = gangs > 0 ? Random(0, gangs - 1) + 1 : 0;
  if (!OwnedByCurrent(train)) return;
  if (gang)
    PostTicker(train, kRobberyGangText, RobberGangName(gang));
  else
    PostTicker(train, kRobberyText);
  PlayOnce(kSoundRobbery);
}

void RobbersCaught() {
  char text[512];
  const int32_t gangs = RobberGangCount();
  if (gangs > 0) {
    const int32_t n = Random(0, gangs - 1) + 1;
    // The name is fetched before the gang is marked: once caught it no longer counts, and number n
    // would mean the next gang.
    FormatText(text, sizeof text, GetText(kGangCaughtText), RobberGangName(n));
    int32_t seen = 0;
    for (RobberGang& g : g_GameState.gangs)
      if (GangCounts(g) && ++seen == n) g.flags = static_cast<uint8_t>(g.flags | kGangCaught);
  } else {
    FormatText(text, sizeof text, GetText(kRobbersCaughtText));
  }
  SimTrace("AddNewsStory", gangs > 0 ? kGangCaughtText : kRobbersCaughtText);
  PostNewsStory(text, GetText(kCaughtStoryText), -1);
  // Integer division, 100 becomes 33. Since q scales with this level, robberies grow rarer after a
  // capture.
  g_GameState.yearly_level = static_cast<int16_t>(g_GameState.yearly_level / 3);
}

int32_t RobberGangCount() {
  int32_t n = 0;
  for (const RobberGang& g : g_GameState.gangs)
    if (GangCounts(g)) ++n;
  return n;
}

// Returns a static buffer that the next call overwrites, or null when n is outside
// 1..RobberGangCount().
const char* RobberGangName(int32_t n) {
  static char name[sizeof(RobberGang::name) + 1];
  int32_t seen = 0;
  for (const RobberGang& g : g_GameState.gangs) {
    // Gangs that do not count are skipped without raising seen.
    if (!GangCounts(g) || ++seen != n) continue;
    // A name read from a file may fill its field without a terminator.
    std::memcpy(name, g.name, sizeof g.name);
    name[sizeof g.name] = 0;
    return name;
  }
  return nullptr;
}

int32_t TrainTerritoryUnderLead(const Train* train) {
  // Territory 1 stands in whenever the lead unit has no cell to read.
  if (!train->on_map || !TrainUnitIsLive(train->lead_unit)) return 1;
  const TrainUnit* lead = GetTrainUnit(train->lead_unit);
  if (!lead->placed) return 1;
  const MapCell* cell = MapCellOnMap(lead->x, lead->y);
  return cell ? cell->territory : 1;
}

void TrainUpdateSound(Train* train, int32_t volume, int32_t rate) {
  if (!train->on_map) return;
  const int cls = EngineClass(train);
  if (train->crashed || train->broken_down) {
    if (g_ViewNotify.InfoPanelPage() == kTrainInfoPage &&
        g_ViewNotify.InfoPanelObjectId() == static_cast<int32_t>(train->id))
      volume = 100;
    else if (train->broken_down)
      volume = cls == 0 ? 78 : 85;
    rate = 11025;
    // Without the flag the voice still plays the running sound, so it is stopped once. The flag is
    // set only afterwards, because TrainStopSound clears it.
    if (!(train->flags & kTrainIncidentSound)) TrainStopSound(train);
    train->flags = static_cast<uint8_t>(train->flags | kTrainIncidentSound);
  } else if (train->flags & kTrainIncidentSound) {
    TrainStopSound(train);
    // Also when the incident loop never got a voice: else the running sound
    // would be stopped again on every later pass.
    train->flags = static_cast<uint8_t>(train->flags & ~kTrainIncidentSound);
  }
  // A sound already playing is only retuned; a different loop needs the voice stopped first.
  if (train->voice) {
    g_ViewNotify.SfxSetVolumeByHandle(static_cast<int32_t>(train->voice), volume);
    g_ViewNotify.SfxSetFrequencyByHandle(static_cast<int32_t>(train->voice), rate);
    return;
  }
  int row;
  if (train->crashed) {
    row = kLoopCrashed;
  } else if (train->broken_down) {
    row = cls == 0 ? kLoopBrokenSteam : kLoopBroken;
  } else {
    const int32_t model = TrainGetEngineModel(train);
    if (model < 0) return;
    row = g_EngineModels[model].runningSound;
    const int odd = static_cast<int>(train->id & 1);
    // These rows come in pairs that are split by train id, so that neighbouring ids sound
    // different: with row 19 or 20, train 5 plays 20 and train 6 plays 19.
    if (row == 19 || row == 20)
      row = 19 + odd;
    else if (row == 22)
      row = 22 + odd;
  }
  if (row <= 0 || row >= kSoundDescCount) return;
  SimTrace("SfxPlayLoop", row, volume);
  const int32_t handle = g_ViewNotify.SfxPlay(row, 1, volume, rate, 0);
  // Nothing playing (-1) is kept as no voice.
  train->voice = handle > 0 ? static_cast<uint32_t>(handle) : 0;
}

void TrainStopSound(Train* train) {
  // Without a voice the incident flag stays set, which is why TrainUpdateSound clears it itself.
  if (!train->voice) return;
  g_ViewNotify.SfxStopByHandle(static_cast<int32_t>(train->voice));
  train->flags = static_cast<uint8_t>(train->flags & ~kTrainIncidentSound);
  train->voice = 0;
}

namespace {
// The slow-down runs as a game command, so that every peer takes it at the
// same minute.
void SubmitGameSpeed(int8_t speed) {
  SimTrace("SubmitGameSpeed", speed);
  CmdSetGameSpeed command;
  CommandInit(&command, kCmdSetGameSpeed);
  command.step = kGameSpeedAbsolute;
  command.speed = speed;
  CommandSubmit(&command.header);
}
}  // namespace
