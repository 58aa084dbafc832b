/*
 * Builds the status text of a train and decides whether a screen may delete the train or give it a
 * new engine. The text is put together piece by piece in the caller's buffer and cut off when that
 * is full. An ordered test picks the one state shown after the title. The refusal test only
 * returns a code and shows nothing, so it can be asked outside the screens too; the two screen
 * guards turn that code into a message box and a yes or no.
 */
#include "sim/trains/train_status.h"

#include <cstring>

#include "platform/core/language.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "sim/trains/engine_model.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_incidents.h"
#include "sim/trains/train_move.h"
#include "sim/trains/train_speed.h"
#include "sim/trains/train_query.h"
#include "sim/trains/train_unload.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

namespace {

constexpr int32_t kFirstHaltStateText = 1169;
constexpr int32_t kRunModeStoppedText = 1174;  // the text of halt state 5
constexpr int32_t kUnnamedTrainText = 200;
constexpr int32_t kSpeedText = 203;
constexpr int32_t kRevenueText = 205;
constexpr int32_t kNextStationText = 235;
constexpr int32_t kNoStopText = 236;
constexpr int32_t kNewEngineText = 237;
constexpr int32_t kEngineAgeText = 238;
constexpr int32_t kStandingAtText = 2688;
constexpr int32_t kCarWeightText = 2701;
constexpr int32_t kReliabilityText = 2702;
constexpr int32_t kReliabilityScenarioText = 3411;
constexpr int32_t kTrainActionsOffText = 23;
constexpr int32_t kConfirmDeleteText = 356;
constexpr int kTrainActionsOption = 11;
// Byte offsets into the file header block. A non-zero byte leaves the line out of the status; the
// engine age byte also picks the other reliability text.
constexpr uint32_t kHeaderNoEngineAge = 34559;
constexpr uint32_t kHeaderNoRevenue = 34560;
constexpr int kYes = 102;

// Needs out to hold a terminated string already. The early return keeps size - used - 1 from
// wrapping; with size 10 and 7 characters used, at most 2 more are added, then the terminator.
void Append(char* out, size_t size, const char* text) {
  const size_t used = strnlen(out, size);
  if (used + 1 >= size) return;
  std::strncat(out, text, size - used - 1);
}

// A whole number as the train texts show it.
const char* Number(char* buf, size_t size, double value) { return FormatNumber(buf, size, 1, 10, 1, value); }

// The order is the priority: a crashed train that is also out of sand reads as crashed. Returns 0
// when there is nothing to report.
int32_t StatusTextId(const Train* train) {
  if (train->crashed) return 2229;
  if (train->out_of_service) return 2230;
  if (train->broken_down) return 2231;
  if (train->flags & kTrainNoPower) return 2232;
  if (train->run_mode == 0) return kRunModeStoppedText;
  // Halt states 0 to 9 map to texts 1169 to 1178. A higher state has no text here and falls
  // through to the tests below.
  if (train->halted && train->halt_state <= 9) return kFirstHaltStateText + train->halt_state;
  if (train->no_route) return 2233;
  const int32_t model = TrainGetEngineModel(train);
  // Low water counts for engine class 0 alone; the model test comes first because a negative model
  // must not index the table.
  if (train->water <= 1.0f && model >= 0 && g_EngineModels[model].engineClass == 0) return 2234;
  if (train->maintenance <= 1.0f) return 2235;
  if (train->sand <= 1.0f) return 2236;
  return 0;
}

// The shared refusals of the two screen guards, shown in a box; 1 when the
// train may be acted on.
int TrainActionAllowed(uint32_t trainId, TrainAction action) {
  // An id the screens no longer hold refuses quietly, once the rule is on.
  const int32_t text = TrainActionRefusal(TrainIsLive(trainId) ? GetTrain(trainId) : nullptr, action);
  // Positive codes are text ids. The negative kTrainActionNotOffered refuses without a box.
  if (text > 0) g_ViewNotify.ShowMessageBox(GetText(text), 1, 0, 0);
  return text == 0 ? 1 : 0;
}

}  // namespace

void TrainAppendStatusText(const Train* train, char* text, size_t size) {
  const int32_t id = StatusTextId(train);
  if (!id) return;
  char part[256];
  FormatText(part, sizeof part, " (%s)", GetText(id));
  Append(text, size, part);
}

void TrainFormatStatus(Train* train, char* out, size_t size) {
  if (!size) return;
  // Append measures what is already there, so the buffer must start as an empty string.
  out[0] = 0;
  char line[512], n1[64], n2[128];
  const char* lineBreak = GetText(kTextLineBreak);
  const uint8_t* header = FileHeaderBlock();

  // A name shorter than two characters counts as unnamed, and the train is then titled by its
  // ordinal, counted from 1.
  if (strnlen(train->name, sizeof train->name) < 2) {
    FormatText(line, sizeof line, GetText(kUnnamedTrainText), Number(n1, sizeof n1, TrainOrdinal(train) + 1.0));
  } else {
    // The name may fill its whole field without a terminator, so one is added after the copy.
    std::memcpy(line, train->name, sizeof train->name);
    line[sizeof train->name] = 0;
  }
  Append(out, size, line);
  TrainAppendStatusText(train, out, size);
  Append(out, size, lineBreak);

  const Station* current = TrainCurrentStation(train);
  // Also taken when the route has stops but the current one yields no station.
  if (train->stop_count == 0 || !current) {
    FormatText(line, sizeof line, GetText(kNoStopText));
  } else if (TrainIsStopped(train) && train->last_station && StationIsLive(train->last_station)) {
    char name[32] = {};
    // The zeroed buffer supplies the terminator as long as the station's name field is shorter
    // than 32 bytes. GetStation(0) stands inside sizeof and is not called.
    std::memcpy(name, GetStation(train->last_station)->name, sizeof GetStation(0)->name);
    FormatText(line, sizeof line, GetText(kStandingAtText), name);
  } else {
    char name[32] = {};
    std::memcpy(name, current->name, sizeof current->name);
    // The shift drops the 16.16 fraction: 163840 (2.5 units) shows as 2.
    FormatText(n2, sizeof n2, GetText(kSpeedText), Number(n1, sizeof n1, train->speed >> 16));
    FormatText(line, sizeof line, GetText(kNextStationText), name, n2);
  }
  Append(out, size, line);
  Append(out, size, lineBreak);

  if (!header[kHeaderNoRevenue]) {
    FormatMoney(n1, sizeof n1, 1, 11, TrainEstimateStopRevenue(train, 1));
    FormatText(line, sizeof line, GetText(kRevenueText), n1);
    Append(out, size, line);
    Append(out, size, lineBreak);
  }

  FormatText(line, sizeof line, GetText(kCarWeightText), Number(n1, sizeof n1, train->car_weight));
  Append(out, size, line);
  Append(out, size, lineBreak);

  if (!header[kHeaderNoEngineAge]) {
    const int32_t age = static_cast<int32_t>(g_GameState.date.year) - train->engine_year;
    // An engine year ahead of the game date gives a negative age and reads as new.
    if (age <= 0)
      FormatText(line, sizeof line, GetText(kNewEngineText));
    else
      FormatText(line, sizeof line, GetText(kEngineAgeText), Number(n1, sizeof n1, age));
    Append(out, size, line);
    Append(out, size, "\n");
  }

  // The breakdown chance takes the estimated speed at the train's own setting, not its present
  // speed.
  const int32_t cells = TrainEstimateTopSpeed(TrainGetEngineModel(train), static_cast<int32_t>(train->owner),
                                              train->speed_setting);
  const float p = TrainBreakdownChance(train, cells, 0);
  FormatNumber(n1, sizeof n1, 5, 10, 1, p);
  FormatText(line, sizeof line, GetText(header[kHeaderNoEngineAge] ? kReliabilityScenarioText : kReliabilityText), n1);
  Append(out, size, line);
}

// The rule is tested before the train, so with the rule off even a null train gets text 23. The
// action's value is itself the first text id: a broken-down train refuses kTrainNewEngine with
// 2240 + 1 = 2241.
int32_t TrainActionRefusal(const Train* train, TrainAction action) {
  if (!g_GameState.option_flags[kTrainActionsOption]) return kTrainActionsOffText;
  if (!train) return kTrainActionNotOffered;
  // The texts differ only by the action: crashed, broken down, out of service.
  if (train->crashed) return action;
  if (train->broken_down) return action + 1;
  if (train->out_of_service) return action + 2;
  return 0;
}

// Unlike TrainActionRefusal, this does not look at the train actions rule.
bool TrainRunModeOffered(const Train& train) { return !train.crashed && !train.broken_down && !train.out_of_service; }

int TrainConfirmAction(uint32_t trainId) {
  if (!TrainActionAllowed(trainId, kTrainDelete)) return 0;
  // An answer other than kYes counts as no.
  return g_ViewNotify.ShowMessageBox(GetText(kConfirmDeleteText), 3, 0, 0) == kYes ? 1 : 0;
}

int TrainCheckAvailable(uint32_t trainId) { return TrainActionAllowed(trainId, kTrainNewEngine); }
