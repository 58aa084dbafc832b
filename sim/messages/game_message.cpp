/*
 * Shows queued game messages and calendar news when the screen is free for them.
 * GameMessageQueueRun first looks for new locomotives if asked to, then empties the queue through
 * GameMessageDispatch, opens unread newspapers and walks the months since its last run.
 * NewLocomotiveAnnouncements only queues messages of kind 5; dispatch turns them into popups. The
 * walked date is kept in the game state, and g_Running keeps a run from starting inside another.
 */
#include "sim/messages/game_message.h"

#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/construction_rules.h"
#include "sim/stations/station.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "world/state/game_data_access.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/state/news_post.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/city.h"

// Nonzero asks the next queue run to look for new locomotives; that run clears it.
int32_t LocoCheckFlag = 0;

// The last message whose dispatch returned 1. It is freed only when the next such message replaces
// it, so text handed to a popup stays valid meanwhile.
GameMessage* g_LastShown = nullptr;

namespace {

constexpr int kScreenSetup = 11;
constexpr int kScreenCampaign = 12;
constexpr int kSettingYearEndReport = 138;  // 2: never shown by the calendar
constexpr int kTextImprovementHeading = 67;
constexpr int kTextNamingPrompt = 68;
constexpr int kTextNewLocomotive = 409;
constexpr int kTextImprovementTitle = 1043;  // + row
constexpr int kTextImprovementBody = 1076;   // + row
constexpr int kTextTrainSuffix = 1181;       // 5 suffixes
constexpr int kTextBuyTrainOffer = 2900;
constexpr int kNamingMaxLength = 30;

// Set for the whole of a queue run. The game ticks under an open box, and a nested run would pop
// messages in the middle of the outer one.
bool g_Running = false;

bool NetworkPlay() { return NetPlayerCount() >= 2; }

// The era stories of February: {year, headline, body}.
struct EraStory {
  int year, headline, body;
};
constexpr EraStory kEraStories[] = {{1920, 2309, 2310}, {1958, 2311, 2312}, {1840, 410, 411}, {1880, 412, 413}};

// A refusal leaves the queue, the unread news and the walked date as they are, so a later run
// picks them up.
bool QueueMayRun() {
  return !g_Running && !g_ViewNotify.TrackDragActive() && g_ViewNotify.ModalDepth() == 0 && RepaintHoldCount <= 0 &&
         !g_MapEditorFlag && !GameFreeEditFlag() && g_ViewNotify.CurrentScreenMode() != kScreenSetup &&
         g_ViewNotify.CurrentScreenMode() != kScreenCampaign && !g_ViewNotify.CursorDragFlag();
}

void AnnounceMonth(int year, int month) {
  // The report belongs to January and is skipped in the year the game started, which has no full
  // year behind it.
  if (month == 1 && year != g_GameState.start_date.year && GameSettingsWordAt(kSettingYearEndReport) != 2 &&
      !NetworkPlay()) {
    SimTrace("ShowYearEndReport", year);
    g_ViewNotify.ShowYearEndReport();
  }
  // The freeze stops the announcements below but not the year-end report above.
  if (FileHeaderBlock()[kHeaderEconomyFreeze]) return;
  if (month == 9) {
    // Rows without an improvement are never announced.
    for (int row = 0; row < kStationImprovementCount; ++row)
      if (g_StationImprovements[row].present && static_cast<int>(g_StationImprovements[row].firstYear) == year)
        StationImprovementAnnounce(row);
  } else if (month == 2) {
    for (const EraStory& s : kEraStories)
      if (s.year == year) {
        SimTrace("AddNewsStory", s.headline, s.body);
        PostNewsStory(GetText(s.headline), GetText(s.body), -1);
      }
  } else if (month == 6) {
    // The queue has already been emptied when the calendar is walked, so these messages wait for
    // the next run.
    NewLocomotiveAnnouncements();
  }
}

// Walks the months after the last walked one up to the current month. A
// walked date after the current one, or with no valid month (a damaged
// file), is not walked.
void CalendarWalk() {
  const GameState& g = g_GameState;
  int year = g.calendar_walk_date.year, month = g.calendar_walk_date.month;
  const int nowYear = g.date.year, nowMonth = g.date.month;
  // The loop below stops only when year and month both match, so it must start at or before the
  // current month.
  if (month < 1 || month > 12 || year * 12 + month > nowYear * 12 + nowMonth) return;
  // The starting month itself is not announced. From November 1919 to February 1920 the walk
  // announces December, January and February, and the last posts the 1920 story.
  while (year != nowYear || month != nowMonth) {
    if (++month > 12) {
      month = 1;
      ++year;
    }
    AnnounceMonth(year, month);
  }
}

void OfferTrainPurchase(int32_t company, int32_t value) {
  // No purchase is offered where the scenario does not offer trains.
  if (g_CurrentCompanyId != company || !ToolEnabled(kToolEnableTrains)) return;
  // Any answer but 102 drops the offer.
  if (g_ViewNotify.ShowMessageBox(GetText(kTextBuyTrainOffer), 3, 0, 0) != 102) return;
  if (!g_ViewNotify.TrainBuyDialog(0, value)) return;
  const int32_t engineClass = g_ViewNotify.TrainBuyEngineClass();
  g_ViewNotify.InfoPanelPlayMovie(engineClass == 0 ? 7 : engineClass == 1 ? 8 : 9);
}

}  // namespace

void GameMessageQueueRun() {
  if (!QueueMayRun()) return;
  g_Running = true;
  if (LocoCheckFlag) {
    LocoCheckFlag = 0;
    NewLocomotiveAnnouncements();
  }
  // A message that dispatch returns 0 for is freed at once; any other takes the place of
  // g_LastShown.
  while (GameMessage* m = GameMessagePop()) {
    if (GameMessageDispatch(m)) {
      GameMessageFree(g_LastShown);
      g_LastShown = m;
    } else {
      GameMessageFree(m);
    }
  }
  while (g_GameState.unread_news) {
    // When no story is found the flag is cleared, which ends the loop.
    const uint32_t story = g_ViewNotify.FindOldestStory(1);
    if (story)
      g_ViewNotify.OpenNewspaper(story);
    else
      g_GameState.unread_news = 0;
  }
  CalendarWalk();
  // Stored after the walk, which needs the old date as its starting point.
  g_GameState.calendar_walk_date = g_GameState.date;
  g_GameState.calendar_walk_clock = g_GameState.clock;
  g_Running = false;
}

// Returns 1 when the caller should keep the message as the last shown and 0 when it can be freed
// at once, as after the naming dialog. An unknown kind does nothing and returns 1.
int GameMessageDispatch(GameMessage* m) {
  const int32_t* a = m->args;
  switch (m->kind) {
    case 0:
    case 4:
      g_ViewNotify.ShowMessageBox(m->text, 1, 0, NetworkPlay() ? 8000 : 0);
      break;
    case 1:
      // The building may have gone since the message was queued.
      if (a[0] > 0 && BuildingIsLive(static_cast<uint32_t>(a[0]))) {
        SimTrace("OpenBuildingPopup", a[0]);
        g_ViewNotify.OpenBuildingPopup(-1, -1, a[0], 0, m->text, 0);
      }
      break;
    case 2:
      g_ViewNotify.PickStationSymbol(m->text, a[0], a[1]);
      break;
    case 3:
      TrainNamingDialog(a[0], a[1], a[2]);
      return 0;
    case 5:
      NewLocomotiveMessage(a[0]);
      break;
    case 6:
      OfferTrainPurchase(a[0], a[1]);
      break;
    default:
      break;
  }
  return 1;
}

void StationImprovementAnnounce(int row) {
  if (row < 0 || row >= kStationImprovementCount) return;
  char text[1024];
  // Title and body texts lie in two runs indexed by row: row 5 takes texts 1048 and 1081.
  FormatText(text, sizeof text, "%s\n\n\n{%s%s}\n\n%s", GetText(kTextImprovementHeading), "[C1]",
             GetText(kTextImprovementTitle + row), GetText(kTextImprovementBody + row));
  g_ViewNotify.ShowMessageBox(text, 1, 0, NetworkPlay() ? 5000 : 0);
}

void NewLocomotiveMessage(int model) {
  if (model < 0 || model >= kEngineModelCount) return;
  char text[512];
  FormatText(text, sizeof text, "\n%s\n", GetText(kTextNewLocomotive));
  SimTrace("OpenEngineInfoPopup", model, g_EngineModels[model].engineVehicleType);
  g_ViewNotify.OpenEngineInfoPopup(-1, -1, g_EngineModels[model].engineVehicleType, 0, text);
}

void NewLocomotiveAnnouncements() {
  for (int model = 0; model < kEngineModelCount; ++model) {
    // engine_available doubles as the mark that a model has been announced, so a marked model is
    // not queued again. Availability is judged for the current company.
    if (g_GameState.engine_available[model] || !EngineModelAvailable(model, g_CurrentCompanyId)) continue;
    QueueGameMessage("", 5, model, -1, -1, -1);
    g_GameState.engine_available[model] = 1;
  }
}

// Offers a name for the train, then stores number as the current company's record_delivery.
// Returns that company, or null when there is no live current company.
Company* TrainNamingDialog(int32_t number, int32_t trainId, int32_t stationId) {
  // The train or its station may have gone since the message was queued.
  Train* train = trainId > 0 && TrainIsLive(static_cast<uint32_t>(trainId)) ? GetTrain(trainId) : nullptr;
  const Station* station =
      stationId > 0 && StationIsLive(static_cast<uint32_t>(stationId)) ? GetStation(stationId) : nullptr;
  if (train && station) {
    char digits[32], prompt[512];
    FormatNumber(digits, sizeof digits, 1, 10, 1, number);
    FormatText(prompt, sizeof prompt, GetText(kTextNamingPrompt), digits);
    // Set before the box opens and tested after it, as part of recognising the same train.
    train->flags |= kTrainNamedAfterCity;

    const int32_t city = NearestCity(station->x, station->y);
    char place[sizeof station->name];
    // The nearest live city lends its name; without one the station's own name serves.
    CopyBounded(place, city >= 1 && CityIsLive(static_cast<uint32_t>(city)) ? GetCity(city)->name : station->name,
                sizeof place - 1);
    // The counter steps through the five suffixes in turn: a count of 7 gives text 1183. It
    // advances even if the name is not used in the end.
    const char* suffix = GetText(kTextTrainSuffix + g_GameState.train_name_counter % 5);
    ++g_GameState.train_name_counter;
    char proposal[128];
    // Language 3 puts the suffix before the place name.
    if (LanguageIndex == 3)
      FormatText(proposal, sizeof proposal, "%1 %2", suffix, place);
    else
      std::snprintf(proposal, sizeof proposal, "%s %s", place, suffix);
    // Cuts the proposal to the 30 characters the input box allows.
    proposal[kNamingMaxLength] = '\0';
    // The game ticks under the box: the train may be gone, its slot taken by
    // another, or the pool moved as it grew. Only the same train, looked up
    // again, takes the name.
    const uint32_t id = static_cast<uint32_t>(trainId), owner = train->owner;
    train = nullptr;
    station = nullptr;
    g_ViewNotify.ShowInputBox(prompt, 5, proposal, kNamingMaxLength, 15000);
    if (TrainIsLive(id) && GetTrain(id)->owner == owner && (GetTrain(id)->flags & kTrainNamedAfterCity))
      CopyBounded(GetTrain(id)->name, proposal, kNamingMaxLength);
  }
  // Reached even when the train or station is gone: the naming is skipped, but the delivery record
  // is still stored.
  if (g_CurrentCompanyId < 1 || !CompanyIsLive(static_cast<uint32_t>(g_CurrentCompanyId))) return nullptr;
  Company* company = GetCompany(g_CurrentCompanyId);
  company->record_delivery = number;
  return company;
}
