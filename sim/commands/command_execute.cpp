#include "sim/commands/command_execute.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/company_founding.h"
#include "economy/finance/finance_limits.h"
#include "economy/finance/stock.h"
#include "economy/market/holdings.h"
#include "economy/ownership/board_limits.h"
#include "economy/ownership/chairmanship.h"
#include "economy/player_edits.h"
#include "economy/territory/territory_rights.h"
#include "economy/votes/vote_slots.h"
#include "economy/votes/votes.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "scenario/settings.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/construction_rules.h"
#include "sim/commands/typed_text.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/stations/station_improvement.h"
#include "sim/stations/station_purchase.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_purchase.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_status.h"
#include "sim/trains/train_stop_rules.h"
#include "sim/trains/train_unload.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/terrain/area_clearing.h"
#include "world/track/track_build.h"

namespace {

constexpr int kTrainDetailScreen = 3;
constexpr int kStationDetailScreen = 2;
constexpr int32_t kStopListControl = 730;
constexpr int32_t kTrainSpeedControl = 780;
constexpr uint32_t kGameViewControls = 0x10;
constexpr int32_t kMaxGameSpeed = 10;
constexpr uint8_t kMaxRunMode = 3;
constexpr uint8_t kMaxTerritory = 31;
constexpr uint8_t kMaxSpeedSetting = 100;

constexpr int32_t kTextRulesForbid = 23;
constexpr int32_t kTextTrackNoRoute = 532;
constexpr int32_t kTextTrackNoCash = 396;
constexpr int32_t kTextBuildingRefused = 534, kTextStationRefused = 535;
constexpr int32_t kTextBuildingNoCash = 394;

// Set by a handler that refuses its command, with the text saying why and
// the values that fill it, when it takes some.
bool g_Refused = false;
int32_t g_RefusalText = 0;
RefusalValues g_RefusalValues = {};
void Refuse(int32_t text = kTextCommandNoLongerApplies) {
  g_Refused = true;
  g_RefusalText = text;
  RefusalValuesClear(&g_RefusalValues);
}
// A limit's refusal (a text, or below 0 one no screen words).
void RefuseFor(int32_t refusal) { Refuse(refusal > 0 ? refusal : kTextCommandNoLongerApplies); }
// A limit's refusal with its text's values, given by the limit's own
// function for them, which its screen calls too.
template <class Values>
void RefuseFilled(int32_t refusal, Values values) {
  RefuseFor(refusal);
  if (refusal > 0) values(refusal, &g_RefusalValues);
}
// A founding or naming limit's refusal, its text filled as the dialog fills it.
void RefuseFounding(int32_t refusal, const char* name, const Company* renamed) {
  RefuseFilled(refusal, [name, renamed](int32_t text, RefusalValues* values) {
    FoundingRefusalValues(text, name, renamed, values);
  });
}
void RefuseFinance(int32_t refusal, const Company* company) {
  RefuseFilled(refusal, [company](int32_t text, RefusalValues* values) {
    CompanyFinanceRefusalValues(company, text, values);
  });
}
void RefuseChairLink(const Company* company, const Player* player, int32_t refusal) {
  RefuseFilled(refusal, [company, player](int32_t text, RefusalValues* values) {
    ChairLinkRefusalValues(company, player, text, values);
  });
}

template <class Cmd>
const Cmd& As(const GameCommand* c) {
  return *reinterpret_cast<const Cmd*>(c);
}

// A company in play. A merged, failed or liquidated company keeps its
// record and its chairman's id, but no screen offers it anything.
Company* PlayingCompany(int64_t id) {
  Company* company = LiveCompany(id);
  return CompanyInPlay(company) ? company : nullptr;
}

// Construction may be done for company 0, which is no company: the map
// editor's (and free-edit building).
bool BuilderIsValid(int32_t company) { return company == 0 || PlayingCompany(company); }

bool IsCurrentCompany(int64_t company) { return company == g_CurrentCompanyId; }
bool ShownOnTrainScreen(const Train* train) {
  return IsCurrentCompany(train->owner) && g_ViewNotify.CurrentScreenMode() == kTrainDetailScreen &&
         g_SelectedTrainId == static_cast<int32_t>(train->id);
}
// What the sender's screens offered is checked again here, on every peer:
// a peer's command is taken only as far as its own screens would allow it,
// and one that was valid when sent but no longer is changes nothing.

// A name the dialogs' text field could give: terminated, of characters the
// field takes.
bool NameIsTyped(const char* name) {
  return std::memchr(name, 0, kCommandNameSize) != nullptr && TypedNameAccepted(name, kCommandNameSize);
}

void Play(int row, int volume) {
  SimTrace("SfxPlay", row, volume);
  g_ViewNotify.SfxPlay(row, 0, volume, -1, 0);
}

void ClearAreaCommand(const CmdClearArea& c) {
  if (!BuilderIsValid(c.company) || !ClearBrushRadius(c.radius)) return Refuse();
  if (!ClearAreaAllowed(c.company)) return Refuse(kTextRulesForbid);
  SimTrace("ClearArea", c.x, c.y);
  // The reason goes to the sender alone, not in a box on every machine.
  int32_t reason = 0;
  if (!ClearArea(c.company, c.x, c.y, c.radius, 0, nullptr, &reason, 0, 0)) return Refuse(ClearAreaReasonText(reason));
  if (IsCurrentCompany(c.company)) Play(kSoundBulldoze, 100);
}

void SetGameSpeed(const CmdSetGameSpeed& c) {
  // The speed comes from saved bytes; anything beyond the gauge counts as its end.
  const int64_t current = g_GameState.game_speed > kMaxGameSpeed ? kMaxGameSpeed : g_GameState.game_speed;
  int64_t speed = c.step == kGameSpeedAbsolute ? c.speed : current + c.step;
  speed = speed < 0 ? 0 : speed > kMaxGameSpeed ? kMaxGameSpeed : speed;
  if (speed == current) return;
  Play(kSoundGameSpeed, 85);
  if (current != 0) g_GameState.resume_speed = static_cast<uint32_t>(current);
  g_GameState.game_speed = static_cast<uint32_t>(speed);
  char text[256];
  const int32_t textId = speed == 0 ? kTextGamePaused : kTextGameSpeed;
  if (speed == 0)
    FormatText(text, sizeof text, GetText(textId));
  else
    FormatText(text, sizeof text, GetText(textId), GetText(kTextSpeedNameBase + static_cast<int32_t>(speed)));
  SimTrace("UiShowCentreMessage", textId, static_cast<int32_t>(speed));
  g_ViewNotify.UiShowCentreMessage(text, 0, 2000);
  g_ViewNotify.UpdateSpeedGauge();
  SaveSettings();
  StateChangedHook();
}

void TradeShares(const CmdTradeShares& c) {
  Player* player = LivePlayer(c.player);
  Company* company = PlayingCompany(c.company);
  // The market's buy and sell links: one lot up or down, plain or on
  // margin (short), while the scenario opens the stock market.
  if (!player || !company || (c.direction != 1 && c.direction != -1) || c.margin > 1) return Refuse();
  if (!ToolEnabled(kToolEnableStockMarket)) return Refuse(kTextRulesForbid);
  const int32_t index = CompanyListIndex(company);
  if (index < 0) return Refuse();
  const int32_t lot = c.direction > 0 ? PlayerShareTradeLot(player, index, 1) : -PlayerShareTradeLot(player, index, 0);
  // The stock market's own checks, on every peer: a sale under the rule for
  // selling (and a short sale under the short-selling rules), a purchase
  // under the rules for buying, within the float and the money.
  if (lot < 0 ? !PlayerCanSellShares(player, index, c.margin, 0, -lot) : !PlayerCanBuyShares(player, index, c.margin, 0))
    return Refuse(lot < 0 ? kTextSharesNotHeld : kTextSharesNotAffordable);
  SimTrace(lot > 0 ? "PlayerBuyShares" : "PlayerSellShares", index, lot);
  if (lot > 0)
    PlayerBuyShares(player, index, lot, c.margin, 0);
  else
    PlayerSellShares(player, index, -lot, c.margin);
}

void BuildTrackCommand(const CmdBuildTrack& c) {
  // A dry run is the builder's own preview and never travels as a command.
  if (!BuilderIsValid(c.company) || (c.flags & kBuildTrackDryRun)) return Refuse();
  if (!BuildTrackAllowed(c.company)) return Refuse(kTextRulesForbid);
  const uint8_t f = c.flags;
  // Only the track the panel offers for the year.
  if (((f & kBuildTrackElectrified) && !TrackElectrificationOffered(c.company)) ||
      !TrackBridgeTypeOffered((f >> kBuildTrackBridgeShift) & 7))
    return Refuse();
  BuildToolSuspend();
  g_TrackLineMode = (f >> 6) & 1;
  // Priced again as it runs: the tool's quote came from the sender's world
  // before the command travelled.
  int32_t price = 0;
  if (TrackBuildPrice(c.company, c.x0, c.y0, c.x1, c.y1, c.start_direction, c.end_direction, (f >> 1) & 1, (f >> 2) & 1,
                      (f >> 3) & 7, &price) &&
      !ConstructionAffordable(c.company, price)) {
    g_TrackLineMode = 0;
    BuildToolResume();
    return Refuse(kTextTrackNoCash);
  }
  SimTrace("BuildTrack", (f >> 3) & 7, f & 7);
  // Track laid meanwhile may leave the line no route.
  if (!BuildTrack(c.company, c.x0, c.y0, c.x1, c.y1, c.start_direction, c.end_direction, 0, (f >> 1) & 1, (f >> 2) & 1,
                  (f >> 3) & 7))
    Refuse(kTextTrackNoRoute);
  g_TrackLineMode = 0;
  g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, c.x0 - 3, c.y0 - 3, c.x1 + 3, c.y1 + 3);
  BuildToolResume();
}

void PlaceBuilding(const CmdPlaceBuilding& c) {
  if (!BuilderIsValid(c.company)) return Refuse();
  if (!PlaceBuildingAllowed(c.company, c.building_type)) return Refuse(kTextRulesForbid);
  if (!PlaceBuildingAffordable(c.company, c.building_type, c.x, c.y)) return Refuse(kTextBuildingNoCash);
  BuildToolSuspend();
  if (!CanPlaceBuilding(c.x, c.y, c.building_type, c.company, 1, 0, 1, nullptr, nullptr, 0)) {
    BuildToolResume();
    return Refuse(g_BuildingTypes[c.building_type].kind == 0 ? kTextStationRefused : kTextBuildingRefused);
  }
  const uint32_t building = CreateBuilding(c.x, c.y, c.building_type, 0, c.company, 0, c.style);
  BuildToolResume();
  SimTrace("CreateBuilding", c.building_type, c.company);
  if (!LiveBuilding(building)) return;
  const bool stationBuilding = g_BuildingTypes[c.building_type].kind == 0;
  // The look the placer chose, on every machine: the building's own rule
  // gives it only where the placer's company is this machine's. Its images
  // go with it; without them the station would not be drawn here.
  if (stationBuilding) {
    Building* b = GetBuilding(building);
    const uint8_t style = c.style == 1 ? 1 : 0;
    if (b->style != style) {
      ReleaseBuildingImages(b);
      b->style = style;
      AcquireBuildingImages(b);
    }
  }
  const uint32_t stationId = stationBuilding ? GetBuilding(building)->station : 0;
  Station* station = LiveStation(stationId);
  // The station keeps its size bit on every machine; the placer's station
  // screen shows that size being bought.
  const uint32_t sizeBit = station && station->size < 32 ? 1u << station->size : 0;
  if (!IsCurrentCompany(c.company)) return;
  if (!stationBuilding) {
    Play(kSoundAddBuilding, 100);
    SimTrace("UpdateAmbientSounds");
    g_ViewNotify.UpdateAmbientSounds(1, 0);
    return;
  }
  SimTrace("UpdateAmbientSounds");
  g_ViewNotify.UpdateAmbientSounds(1, 0);
  if (!station) return;
  // The new station is the station screen's too: that screen opens below,
  // and adds the pending building to the station it shows.
  g_SelectedStationId = static_cast<int32_t>(stationId);
  g_ViewNotify.SelectStation(static_cast<int32_t>(stationId));
  g_ViewNotify.SetSidePanelTab(0, 0);
  g_ViewNotify.UpdateMapHighlight(0);
  PendingStationBuilding = sizeBit;
  g_ViewNotify.SetScreen(kStationDetailScreen, 1);
}

void BuyStationImprovements(const CmdBuyStationImprovements& c) {
  const uint32_t station = static_cast<uint16_t>(c.station);
  // Only rows of the table can be bought (both size rows make a large station).
  if (!StationInService(station) || (c.improvements >> kStationImprovementCount) != 0) return Refuse();
  // The window's own limits: the rule, the offer, the cash, the room.
  if (const int32_t refusal = StationPurchaseRefusal(StationInService(station), c.improvements))
    return RefuseFor(refusal);
  SimTrace("StationBuyImprovements", static_cast<int32_t>(station), static_cast<int32_t>(c.improvements));
  StationBuyImprovements(station, c.improvements);
}

void CreateTrain(const CmdCreateTrain& c) {
  // Trains are bought while the scenario offers train purchase. The window
  // sends no second word, and a route to copy only from a train of the
  // buyer's (one gone meanwhile leaves the new train the default route).
  const Company* company = PlayingCompany(c.company);
  if (!company || c.engine_model >= kEngineModelCount || c.unused != 0 ||
      !TrainRouteSourceAccepted(c.source_train, c.company))
    return Refuse();
  if (!ToolEnabled(kToolEnableTrains)) return Refuse(kTextRulesForbid);
  if (const int32_t refusal = TrainPurchaseRefusal(*company, c.engine_model)) return RefuseFor(refusal);
  SimTrace("TrainCreate", c.engine_model, c.company);
  const int32_t id = TrainCreate(c.engine_model, c.unused, c.company);
  if (!LiveTrain(id)) return;
  TrainInitRoute(GetTrain(static_cast<uint32_t>(id)), c.source_train);
  if (!IsCurrentCompany(c.company)) return;
  if (g_ViewNotify.CurrentScreenMode() == kTrainDetailScreen) g_ViewNotify.SelectTrainInPanel(id, 0);
  g_ViewNotify.SetSidePanelTab(1, 0);
  g_ViewNotify.SelectSidePanelItem(id);
  g_SelectedTrainId = id;
  RouteEditedFlag = 1;
  g_ViewNotify.SetScreen(kTrainDetailScreen, 0);
}

void SetCurrentStop(const CmdSetTrainCurrentStop& c) {
  Train* train = LiveTrain(c.train);
  // The stop list's rows: a stop of the route.
  if (!train || c.stop >= train->stop_count) return Refuse();
  SimTrace("TrainSetCurrentStop", c.train, c.stop);
  TrainSetCurrentStop(train, c.stop, 1);
  if (ShownOnTrainScreen(train)) Play(kSoundNextStop, 100);
}

void SetStopOption(const GameCommand* command, uint16_t trainId, uint8_t stop, uint8_t value) {
  Train* train = LiveTrain(trainId);
  const bool optionA = command->type == kCmdSetStopOptionA;
  if (!train || stop >= train->stop_count || !StopOptionValueAccepted(optionA, value)) return Refuse();
  // The route lock holds option A as the screen does; option B is free.
  if (optionA && RouteLocked()) return Refuse(kTextRulesForbid);
  if (optionA) {
    SimTrace("TrainSetStopOptionA", stop, value);
    TrainSetStopOptionA(train, stop, value);
  } else {
    SimTrace("TrainSetStopOptionB", stop, value);
    TrainSetStopOptionB(train, stop, value);
  }
}

// A car list names cargo kinds or no car; any other byte names no cargo.
bool CarKindsAreCargo(const uint8_t (&kinds)[6]) {
  for (uint8_t kind : kinds)
    if (kind != kNoCarKind && kind >= kCargoTypeCount) return false;
  return true;
}

void SetStopConsist(const CmdSetStopConsist& c) {
  Train* train = LiveTrain(c.train);
  if (!train || (c.stop != kEveryStop && c.stop >= train->stop_count) || !CarKindsAreCargo(c.car_kinds) ||
      !StopCarListAccepted(c.car_kinds) || RouteLocked())
    return Refuse();
  // The editor sets one stop's list only at a station.
  if (c.stop != kEveryStop && !RouteStopTakesCars(*TrainGetStop(train, c.stop))) return Refuse();
  if (!StopCarKindsOffered(train, c.stop, c.car_kinds)) return Refuse();
  const int stopped = TrainIsStopped(train);
  // With no current stop there is nothing to compare.
  const bool hasCurrent = train->current_stop >= 0 && train->current_stop < train->stop_count;
  RouteStop before{};
  if (hasCurrent) before = *TrainGetStop(train, static_cast<uint32_t>(train->current_stop));
  uint8_t cars = 0;
  for (uint8_t kind : c.car_kinds)
    if (kind != kNoCarKind) ++cars;
  const uint32_t first = c.stop == kEveryStop ? 0 : c.stop;
  const uint32_t end = c.stop == kEveryStop ? train->stop_count : c.stop + 1u;
  for (uint32_t i = first; i < end; ++i) {
    RouteStop* stop = TrainGetStop(train, i);
    stop->car_count = cars;
    std::memcpy(stop->car_list, c.car_kinds, sizeof stop->car_list);
  }
  if (stopped && hasCurrent &&
      std::memcmp(&before, TrainGetStop(train, static_cast<uint32_t>(train->current_stop)), sizeof before) != 0) {
    train->wait_until = 0;
    SimTrace("TrainUnloadAtStop", c.train);
    TrainUnloadAtStop(train);
  }
  // The automatic consist rewrites stops from the list: every machine alike.
  TrainUpdateConsistDisplay(train);
  if (ShownOnTrainScreen(train)) {
    g_ViewNotify.ListBoxRebuildRows(g_ViewNotify.UiFindControl(kStopListControl));
    g_ViewNotify.UiInvalidateScreen();
    g_ViewNotify.UiUpdateScreen(1, 0);
  }
}

void AddStop(const CmdAddTrainStop& c) {
  Train* train = LiveTrain(c.train);
  if (!train || train->stop_count >= kMaxRouteStops || c.index > RouteStopLastPlace(*train)) return Refuse();
  const bool waypoint = (c.waypoint_x & kStopWaypointFlag) != 0;
  const int32_t x = c.waypoint_x & ~kStopWaypointFlag;
  if (!RouteStopTargetAccepted(c.station, waypoint, x, c.y)) return Refuse();
  SimTrace(waypoint ? "TrainAddWaypoint" : "TrainAddStation", waypoint ? x : c.station, waypoint ? c.y : x);
  TrainAddStop(train, c.index, nullptr, c.station, waypoint, x, c.y);
}

void RemoveStop(const CmdRemoveTrainStop& c) {
  Train* train = LiveTrain(c.train);
  if (!train || c.stop >= train->stop_count) return Refuse();
  SimTrace("TrainRemoveStop", c.train, c.stop);
  TrainRemoveStop(train, c.stop);
}

void ReplaceEngine(const CmdReplaceEngine& c) {
  Train* train = LiveTrain(c.train);
  if (!train || c.engine_model >= kEngineModelCount) return Refuse();
  if (const int32_t refusal = TrainActionRefusal(train, kTrainNewEngine)) return RefuseFor(refusal);
  const Company* owner = PlayingCompany(train->owner);
  if (!owner) return Refuse();
  if (const int32_t refusal = TrainPurchaseRefusal(*owner, c.engine_model, train)) return RefuseFor(refusal);
  SimTrace("TrainReplaceEngine", c.train, c.engine_model);
  TrainReplaceEngine(train, c.engine_model, 0);
  train = LiveTrain(c.train);
  if (train && ShownOnTrainScreen(train)) g_ViewNotify.SelectTrainInPanel(c.train, 1);
}

void RenameStation(const CmdRenameStation& c) {
  Station* station = StationInService(c.station);
  // The record's field holds 30 characters and the terminator; they are ones
  // the station screen's name field takes.
  if (!station || !TypedNameAccepted(c.name, sizeof station->name - 1)) return Refuse();
  size_t n = 0;
  while (n < sizeof station->name - 1 && c.name[n]) ++n;
  std::memcpy(station->name, c.name, n);
  std::memset(station->name + n, 0, sizeof station->name - n);
}

void SetTrainSpeed(const CmdSetTrainSpeed& c) {
  Train* train = LiveTrain(c.train);
  // The setting runs from 0 to full speed; more would drive a train beyond it.
  // The throttle moves it only under the game's rule for it.
  if (!train || c.percent > kMaxSpeedSetting) return Refuse();
  if (!TrainThrottleOffered()) return Refuse(kTextRulesForbid);
  SimTrace("TrainSetSpeedSetting", c.train, c.percent);
  TrainSetSpeedSetting(train, static_cast<float>(c.percent));
  if (IsCurrentCompany(train->owner)) g_ViewNotify.UiPostMessage(150, kTrainSpeedControl, 0, 0);
}

void Dispatch(const GameCommand* command) {
  switch (command->type) {
    case kCmdPlayerLeft: {
      const uint32_t player = As<CmdPlayerLeft>(command).player;
      // Only a player of the session's table leaves: alone, no record names
      // a machine, and a vote never loses a local answer.
      const bool inSession = NetFindPlayer(player) != nullptr;
      // The votes count the departing human as such: the removal hands the
      // player over to the computer.
      if (inSession) VotesPlayerLeft(player);
      SimTrace("NetRemovePlayer", static_cast<int32_t>(player));
      NetRemovePlayer(player);
      break;
    }
    case kCmdClearArea: ClearAreaCommand(As<CmdClearArea>(command)); break;
    case kCmdSetGameSpeed: SetGameSpeed(As<CmdSetGameSpeed>(command)); break;
    case kCmdAdjustCompanyCash:
      // The company book's cash edit, or a cash word typed alone, under the
      // limits they are offered by.
      if (Company* company = CompanyEditorEditsOffered() || TypedCommandsAllowed()
                                 ? PlayingCompany(As<CmdAdjustCompanyCash>(command).company)
                                 : nullptr) {
        SimTrace("CompanyPostBalance", As<CmdAdjustCompanyCash>(command).amount);
        CompanyPostBalance(company, 0, As<CmdAdjustCompanyCash>(command).amount);
        g_ViewNotify.UiUpdateScreen(1, 1);
      } else {
        Refuse();
      }
      break;
    case kCmdAdjustPlayerCash:
      // The player screen's cash edit, or a cash word typed alone, under the
      // limits they are offered by.
      if (Player* player = PlayerCashEditAllowed() || TypedCommandsAllowed()
                               ? LivePlayer(As<CmdAdjustPlayerCash>(command).player)
                               : nullptr) {
        SimTrace("PlayerAddCash", As<CmdAdjustPlayerCash>(command).amount);
        PlayerAddCash(player, As<CmdAdjustPlayerCash>(command).amount);
        g_ViewNotify.UiUpdateScreen(1, 1);
      } else {
        Refuse();
      }
      break;
    case kCmdTradeShares: TradeShares(As<CmdTradeShares>(command)); break;
    case kCmdChairmanResign: {
      const auto& c = As<CmdChairmanResign>(command);
      Company* company = PlayingCompany(c.company);
      // The chairman alone, while the game rule offers it.
      if (!company || !LivePlayer(c.player)) {
        Refuse();
      } else if (const int32_t refusal = CompanyResignRefusal(company, c.player)) {
        RefuseFor(refusal);
      } else {
        SimTrace("CompanyChairmanResign", c.company, c.player);
        CompanyChairmanResign(company, c.player);
      }
      break;
    }
    case kCmdHireManager:
      // One of the two candidates the hiring box shows, with the cash to hire him.
      if (Company* company = PlayingCompany(As<CmdHireManager>(command).company); !company) {
        Refuse();
      } else if (const int32_t refusal = CompanyHireManagerRefusal(company, As<CmdHireManager>(command).manager)) {
        RefuseFor(refusal);
      } else {
        SimTrace("CompanyHireManager", As<CmdHireManager>(command).manager);
        CompanyHireManager(company, As<CmdHireManager>(command).manager, 1);
      }
      break;
    case kCmdIssueStock: {
      const int32_t count = As<CmdIssueStock>(command).count;
      Company* company = PlayingCompany(As<CmdIssueStock>(command).company);
      // The most negative count has no positive counterpart to buy back.
      if (!company || count == INT32_MIN) {
        Refuse();
        break;
      }
      // At most the block the finance dialogs offer, under their rules:
      // an issue once a year at a price of 5 or more (the price does not
      // yet fall as shares are added, so a larger one would be paid at the
      // whole price); a buy-back within the public float and the cash, so
      // the count stays a count and every holding a part of it.
      if (const int32_t refusal =
              count > 0 ? CompanyStockIssueRefusal(company, count) : CompanyBuyBackRefusal(company, -count)) {
        RefuseFinance(refusal, company);
        break;
      }
      SimTrace(count > 0 ? "CompanyIssueStock" : "CompanyBuyBackStock", count);
      if (count > 0)
        CompanyIssueStock(company, count, 0, 0);
      else
        CompanyBuyBackStock(company, -count);
      break;
    }
    case kCmdSetDividend:
      // From 0 to what the dividend box offers (so never a value that is no
      // number, which would spread through every payout).
      if (Company* company = PlayingCompany(As<CmdSetDividend>(command).company); !company) {
        Refuse();
      } else if (const int32_t refusal = CompanyDividendRefusal(company, As<CmdSetDividend>(command).dividend)) {
        RefuseFinance(refusal, company);
      } else {
        SimTrace("CompanySetDividend");
        CompanySetDividend(company, As<CmdSetDividend>(command).dividend);
      }
      break;
    case kCmdDeclareBankruptcy:
      // Only where the company screen's bankruptcy link would send it.
      if (Company* company = PlayingCompany(As<CmdDeclareBankruptcy>(command).company); !company) {
        Refuse();
      } else if (const int32_t refusal = CompanyBankruptcyRefusal(company)) {
        RefuseFilled(refusal, [company](int32_t text, RefusalValues* values) {
          CompanyBankruptcyRefusalValues(company, text, values);
        });
      } else {
        SimTrace("CompanyDeclareBankruptcy");
        CompanyDeclareBankruptcy(company);
      }
      break;
    case kCmdIssueBond:
      if (Company* company = PlayingCompany(As<CmdIssueBond>(command).company)) {
        const auto& c = As<CmdIssueBond>(command);
        // Only the bond dialog's, at its rule, count and rating.
        const int32_t amount = static_cast<int32_t>(c.amount);
        if (const int32_t refusal = CompanyBondIssueRefusal(company, amount, c.years)) {
          RefuseFinance(refusal, company);
          break;
        }
        SimTrace("CompanyIssueBond", amount, c.years);
        CompanyIssueBond(company, amount, c.years, 1);
      } else {
        Refuse();
      }
      break;
    case kCmdRepayBond:
      // A live bond, under the game rule, with cash of 1.02 times it.
      if (Company* company = PlayingCompany(As<CmdRepayBond>(command).company); !company) {
        Refuse();
      } else if (const int32_t refusal = CompanyBondRepayRefusal(company, As<CmdRepayBond>(command).bond)) {
        RefuseFinance(refusal, company);
      } else {
        SimTrace("CompanyRepayBond", As<CmdRepayBond>(command).bond);
        CompanyRepayBond(company, As<CmdRepayBond>(command).bond, 1);
      }
      break;
    case kCmdBuildTrack: BuildTrackCommand(As<CmdBuildTrack>(command)); break;
    case kCmdPlaceBuilding: PlaceBuilding(As<CmdPlaceBuilding>(command)); break;
    case kCmdBuyStationImprovements: BuyStationImprovements(As<CmdBuyStationImprovements>(command)); break;
    case kCmdCreateTrain: CreateTrain(As<CmdCreateTrain>(command)); break;
    case kCmdSetTrainCurrentStop: SetCurrentStop(As<CmdSetTrainCurrentStop>(command)); break;
    case kCmdSetStopOptionA: {
      const auto& c = As<CmdSetStopOptionA>(command);
      SetStopOption(command, c.train, c.stop, c.value);
      break;
    }
    case kCmdSetStopOptionB: {
      const auto& c = As<CmdSetStopOptionB>(command);
      SetStopOption(command, c.train, c.stop, c.value);
      break;
    }
    case kCmdSetStopConsist: SetStopConsist(As<CmdSetStopConsist>(command)); break;
    case kCmdAddTrainStop: AddStop(As<CmdAddTrainStop>(command)); break;
    case kCmdRemoveTrainStop: RemoveStop(As<CmdRemoveTrainStop>(command)); break;
    case kCmdDeleteTrain:
      // The train screens' guard: the rule for train actions, and a train
      // neither crashed, broken down nor out of service.
      if (const Train* train = LiveTrain(As<CmdDeleteTrain>(command).train); !train) {
        Refuse();
      } else if (const int32_t refusal = TrainActionRefusal(train, kTrainDelete)) {
        RefuseFor(refusal);
      } else {
        SimTrace("TrainDeleteById", As<CmdDeleteTrain>(command).train);
        TrainDeleteById(As<CmdDeleteTrain>(command).train);
      }
      break;
    case kCmdReplaceEngine: ReplaceEngine(As<CmdReplaceEngine>(command)); break;
    case kCmdSetTrainRunMode: {
      const auto& c = As<CmdSetTrainRunMode>(command);
      Train* train = LiveTrain(c.train);
      if (train && c.run_mode <= kMaxRunMode && TrainRunModeOffered(*train)) {
        SimTrace("TrainSetRunMode", c.train, c.run_mode);
        TrainSetRunMode(train, c.run_mode);
      } else {
        Refuse();
      }
      break;
    }
    case kCmdMergerOffer: {
      const auto& c = As<CmdMergerOffer>(command);
      const Company* offering = PlayingCompany(c.offering_company);
      const Company* target = PlayingCompany(c.target_company);
      // Only what the company screen and its offer dialog would send now.
      if (!offering || !target || !CompanyYearEndOn()) {
        Refuse();
      } else if (const int32_t refusal = MergerOfferRefusal(offering, target, c.price)) {
        RefuseFor(refusal);
      } else {
        SimTrace("MergerOfferReceived", c.offering_company, c.target_company);
        MergerOfferReceived(command);
      }
      break;
    }
    case kCmdMergerVote: {
      const auto& c = As<CmdMergerVote>(command);
      // An answer the question box asks for: a vote waiting for the player,
      // yes or no.
      if (LivePlayer(c.player) && c.yes <= 1 && MergerVoteAwaits(c.vote, c.player)) {
        SimTrace("MergerVoteCast", c.player);
        MergerVoteCast(command);
      } else {
        Refuse();
      }
      break;
    }
    case kCmdChairmanVoteRequest: {
      const auto& c = As<CmdChairmanVoteRequest>(command);
      const Company* company = PlayingCompany(c.company);
      const Player* player = LivePlayer(c.player);
      // Only where the company screen offers "ask the shareholders", and
      // not within a year of the player's last failed bid.
      if (!company || !player) {
        Refuse();
      } else if (const int32_t refusal = ChairmanRequestRefusal(company, player)) {
        // A link no longer shown is told as the company screen tells it.
        RefuseChairLink(company, player, refusal > 0 ? refusal : ChairLinkGoneRefusal(company, player));
      } else {
        SimTrace("VoteRequestReceived", c.company, c.player);
        VoteRequestReceived(command);
      }
      break;
    }
    case kCmdChairmanVote: {
      const auto& c = As<CmdChairmanVote>(command);
      if (LivePlayer(c.player) && c.yes <= 1 && ChairmanVoteAwaits(c.vote, c.player)) {
        SimTrace("VoteCast", c.player);
        VoteCast(command);
      } else {
        Refuse();
      }
      break;
    }
    case kCmdFoundCompany: {
      const auto& c = As<CmdFoundCompany>(command);
      const Player* player = LivePlayer(c.player);
      // The founding dialog's limits, its sliders' ranges included: the
      // first word is the whole capital, the second the founder's part.
      const int64_t investment = c.investment[1];
      const int64_t outside = static_cast<int64_t>(c.investment[0]) - investment;
      if (!player || !NameIsTyped(c.name)) {
        Refuse();
      } else if (const int32_t refusal = CompanyNameRefusal(c.name, nullptr)) {
        RefuseFounding(refusal, c.name, nullptr);
      } else if (const int32_t limit = FoundCompanyRefusal(player, investment, outside)) {
        RefuseFounding(limit, nullptr, nullptr);
      } else {
        SimTrace("ExecFoundCompany", c.player);
        ExecFoundCompany(&c);
      }
      break;
    }
    case kCmdRenameCompany: {
      const auto& c = As<CmdRenameCompany>(command);
      // The logo picker shows the slots there are; the name is the dialog's
      // to refuse as well.
      const Company* company = PlayingCompany(c.company);
      if (!company || !NameIsTyped(c.name) || c.logo >= kLogoSlots) {
        Refuse();
      } else if (const int32_t refusal = CompanyNameRefusal(c.name, company)) {
        RefuseFounding(refusal, c.name, company);
      } else {
        SimTrace("ExecRenameCompany", c.company);
        ExecRenameCompany(&c);
      }
      break;
    }
    case kCmdRenameStation: RenameStation(As<CmdRenameStation>(command)); break;
    case kCmdSetTrainSpeed: SetTrainSpeed(As<CmdSetTrainSpeed>(command)); break;
    case kCmdBuyTerritoryAccess: {
      const auto& c = As<CmdBuyTerritoryAccess>(command);
      const Company* company = PlayingCompany(c.company);
      int32_t refusal = kActionNotOffered;
      if (company && c.territory <= kMaxTerritory && CompanyExecTerritoryAccess(command, &refusal)) {
        SimTrace("CompanyExecTerritoryAccess", c.company, c.territory);
      } else {
        // The territory box's own words for a price the cash no longer meets.
        RefuseFilled(company ? refusal : kActionNotOffered, [company, &c](int32_t text, RefusalValues* values) {
          TerritoryAccessRefusalValues(*company, c.price, text, values);
        });
      }
      break;
    }
    case kCmdResynchSeed:
      g_NetSynchHistoryValid = 0;
      SetRandomSeed(As<CmdResynchSeed>(command).seed);
      break;
    case kCmdTrainRouteEdited:
      if (Train* train = LiveTrain(As<CmdTrainRouteEdited>(command).train)) {
        train->route_confirmed = 1;
        train->last_tick_minute = g_GameState.clock;
        // The route clipboard is part of the game state: every machine copies.
        TrainCopyRoute(train);
      } else {
        Refuse();
      }
      break;
    case kCmdBuySellIndustry: {
      const auto& c = As<CmdBuySellIndustry>(command);
      Company* company = PlayingCompany(c.company);
      // Only a deal the building pop-up offers the company now.
      if (!company || !BuildingTradeOffered(c.building)) {
        Refuse();
      } else if (const int32_t refusal = IndustryDealRefusal(company, c.building, c.buy)) {
        RefuseFor(refusal);
      } else {
        SimTrace("CompanyBuySellIndustry", static_cast<int32_t>(c.building), c.buy);
        CompanyBuySellIndustry(company, c.building, c.buy);
      }
      break;
    }
    case kCmdNewChairman: {
      const auto& c = As<CmdNewChairman>(command);
      Company* company = PlayingCompany(c.company);
      const Player* player = LivePlayer(c.player);
      if (company && player && CompanyChairLink(company, player) == kLinkTakeTheChair) {
        SimTrace("CompanyNewChairman", c.company, c.player);
        CompanyNewChairman(company, c.player);
      } else if (company && player) {
        RefuseChairLink(company, player, ChairLinkGoneRefusal(company, player));
      } else {
        Refuse();
      }
      break;
    }
    default: break;  // the lobby's types belong to the lobby
  }
}

}  // namespace

bool CommandExecute(const GameCommand* command) {
  g_Refused = false;
  g_RefusalText = 0;
  RefusalValuesClear(&g_RefusalValues);
  {
    RepaintHold hold;
    const uint32_t type = command->type;
    if (type >= 1 && type <= kGameCommandTypeCount && command->size == CommandTypeSize(type))
      Dispatch(command);
    else
      Refuse();
  }
  g_ViewNotify.UiUpdateScreen(1, 0);
  return !g_Refused;
}

int32_t CommandRefusalText() { return g_RefusalText; }

const RefusalValues& CommandRefusalValues() { return g_RefusalValues; }

int32_t CommandActingCompany(const GameCommand* command) {
  const uint32_t type = command->type;
  if (type < 1 || type > kGameCommandTypeCount || command->size != CommandTypeSize(type)) return 0;
  const auto trainOwner = [](uint16_t id) -> int32_t {
    const Train* train = LiveTrain(id);
    return train ? static_cast<int32_t>(train->owner) : 0;
  };
  const auto stationOwner = [](uint32_t id) -> int32_t {
    const Station* station = LiveStation(id);
    return station ? static_cast<int32_t>(station->owner) : 0;
  };
  int32_t company = 0;
  switch (type) {
    case kCmdClearArea: company = As<CmdClearArea>(command).company; break;
    case kCmdAdjustCompanyCash: company = As<CmdAdjustCompanyCash>(command).company; break;
    case kCmdTradeShares: company = As<CmdTradeShares>(command).company; break;
    case kCmdChairmanResign: company = As<CmdChairmanResign>(command).company; break;
    case kCmdHireManager: company = As<CmdHireManager>(command).company; break;
    case kCmdIssueStock: company = As<CmdIssueStock>(command).company; break;
    case kCmdSetDividend: company = As<CmdSetDividend>(command).company; break;
    case kCmdDeclareBankruptcy: company = As<CmdDeclareBankruptcy>(command).company; break;
    case kCmdIssueBond: company = As<CmdIssueBond>(command).company; break;
    case kCmdRepayBond: company = As<CmdRepayBond>(command).company; break;
    case kCmdBuildTrack: company = As<CmdBuildTrack>(command).company; break;
    case kCmdPlaceBuilding: company = As<CmdPlaceBuilding>(command).company; break;
    case kCmdBuyStationImprovements:
      company = stationOwner(static_cast<uint16_t>(As<CmdBuyStationImprovements>(command).station));
      break;
    case kCmdCreateTrain: company = As<CmdCreateTrain>(command).company; break;
    case kCmdSetTrainCurrentStop: company = trainOwner(As<CmdSetTrainCurrentStop>(command).train); break;
    case kCmdSetStopOptionA: company = trainOwner(As<CmdSetStopOptionA>(command).train); break;
    case kCmdSetStopConsist: company = trainOwner(As<CmdSetStopConsist>(command).train); break;
    case kCmdAddTrainStop: company = trainOwner(As<CmdAddTrainStop>(command).train); break;
    case kCmdRemoveTrainStop: company = trainOwner(As<CmdRemoveTrainStop>(command).train); break;
    case kCmdDeleteTrain: company = trainOwner(As<CmdDeleteTrain>(command).train); break;
    case kCmdReplaceEngine: company = trainOwner(As<CmdReplaceEngine>(command).train); break;
    case kCmdSetTrainRunMode: company = trainOwner(As<CmdSetTrainRunMode>(command).train); break;
    case kCmdMergerOffer: company = As<CmdMergerOffer>(command).offering_company; break;
    case kCmdChairmanVoteRequest: company = As<CmdChairmanVoteRequest>(command).company; break;
    case kCmdRenameCompany: company = As<CmdRenameCompany>(command).company; break;
    case kCmdRenameStation: company = stationOwner(As<CmdRenameStation>(command).station); break;
    case kCmdSetTrainSpeed: company = trainOwner(As<CmdSetTrainSpeed>(command).train); break;
    case kCmdBuyTerritoryAccess: company = As<CmdBuyTerritoryAccess>(command).company; break;
    case kCmdTrainRouteEdited: company = trainOwner(As<CmdTrainRouteEdited>(command).train); break;
    case kCmdBuySellIndustry: company = As<CmdBuySellIndustry>(command).company; break;
    case kCmdNewChairman: company = As<CmdNewChairman>(command).company; break;
    case kCmdSetStopOptionB: company = trainOwner(As<CmdSetStopOptionB>(command).train); break;
    default: break;
  }
  return company > 0 ? company : 0;
}

void CommandReportRefusal(uint32_t type, int32_t sender, int32_t player, int32_t company, int32_t reasonText,
                          const RefusalValues* values) {
  char text[96];
  std::snprintf(text, sizeof text, "Command %u from player %d refused", static_cast<unsigned>(type),
                static_cast<int>(sender));
  std::printf("CommandExecute: %s\n", text);
  LogPrint(text);
  // The values fill the reason's text only for the reason they came with.
  g_ViewNotify.CommandRefused(type, player, company, reasonText > 0 ? reasonText : kTextCommandNoLongerApplies,
                              reasonText > 0 ? values : nullptr);
}
