/*
 * Makes, empties and frees the world, and turns a finished world into a running game. MakeWorld
 * clears the old world before it builds pools, grid and defaults for the new one, and WorldFree
 * goes further and releases the images, fonts and command pools that outlast a single world.
 * GameStartOnWorld then settles who plays from the session record or the editor, and
 * ApplyScenarioOptions sets the rules, the date and the players' first decision times. They work
 * on shared globals, mainly the record pools, g_GameState, g_GameFileHeader and g_SessionRecord,
 * so the order of steps matters throughout.
 */
#include "world/state/world_life.h"

#include <cstring>

#include "economy/character_table.h"
#include "economy/company.h"
#include "economy/player.h"
#include "net/session_record.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "scenario/game_file_header.h"
#include "sim/clock/game_clock.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "sim/messages/game_message.h"
#include "sim/trains/train_life.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/building_production.h"
#include "world/buildings/cargo_query.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/station_networks.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/map/tile_overlay.h"
#include "world/state/calendar.h"
#include "world/state/game_data_init.h"
#include "world/state/game_date.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/state/view_notify.h"
#include "world/terrain/terrain_images.h"
#include "world/terrain/terrain_variants.h"
#include "world/towns/city.h"
#include "world/towns/city_growth.h"
#include "world/towns/territory_tiles.h"

uint32_t g_ScenarioRunning = 0;
// Goes up once for each world whose size passes MakeWorld's check, even if creating the grid then
// fails.
uint32_t g_WorldSerial = 0;

namespace {

// Size of the previous world, whose render buffers fit only that size.
int32_t g_PreviousWidth = 0, g_PreviousHeight = 0;

// Raises the release depth for the length of a scope and lowers it on every way out. A depth,
// unlike a flag, lets such scopes nest.
struct WorldRelease {
  WorldRelease() { ++g_WorldReleaseDepth; }
  ~WorldRelease() { --g_WorldReleaseDepth; }
};

// Null text counts as empty. strncpy writes no terminator when the text fills its limit, so the
// last byte is set by hand; size must be at least 1, or size - 1 would wrap.
void CopyText(char* out, size_t size, const char* text) {
  std::strncpy(out, text ? text : "", size - 1);
  out[size - 1] = 0;
}

// Zeroes the whole header first, so the lines below need to set just the fields whose default is
// not 0.
void HeaderSetNewWorldDefaults() {
  GameFileHeader& h = g_GameFileHeader;
  std::memset(&h, 0, sizeof h);
  CopyText(h.name, sizeof h.name, GetText(29));
  // Row 0 keeps the 0 from the memset; rows 1 to 40 are allowed.
  for (int row = 1; row < 41; ++row) h.characters_allowed[row] = 1;
  for (uint8_t& level : h.levels) level = 1;
  CopyText(h.description, sizeof h.description, GetText(30));
  h.start_year = 1830;
  h.price_percent = 100;
  h.price_rate = 0.005f;
  for (ProductionSlot& s : h.kind28_row.slots) {
    s.firstYear = 1800;
    s.lastYear = 9999;
    s.primary = 1;
    s.output = 127;
    s.inputs[0].cargo = 127;
    s.inputs[1].cargo = 127;
  }
  for (int k = 0; k < 53; ++k) {
    // Kinds 49 to 52 start excluded, kinds 0 to 48 do not.
    h.industry_types[k].excluded = k >= 49 ? 1 : 0;
    h.industry_types[k].rate = 100;
    h.industry_types[k].third = 2;
  }
}

// Deletes the records of a pool one by one (the first in its order, or the
// lowest used id), then destroys the pool. A delete that frees nothing must
// not spin: the slot is then freed directly.
void EmptyAndDestroy(RecordPool*& pool, void (*remove)(uint32_t), bool lowestId = false) {
  // A pool that is already gone is passed over, which lets WorldClear run again on a world it has
  // emptied.
  if (!pool) return;
  // Count and first record are looked up afresh each round, so a delete that takes other records
  // of the pool with it leaves no stale id in use.
  while (pool->usedCount > 0) {
    const uint32_t before = pool->usedCount;
    const int32_t first = lowestId || !pool->linked ? PoolNthUsedIndex(pool, 0) : static_cast<int32_t>(PoolFirst(pool));
    // No usable id although the count is above 0: the loop gives up, and the pool is still
    // destroyed below.
    if (first <= 0) break;
    remove(static_cast<uint32_t>(first));
    if (pool->usedCount == before) PoolFree(pool, static_cast<uint32_t>(first));
  }
  delete pool;
  pool = nullptr;
}

// For pools dropped whole, with no delete call per record. Deleting null does nothing, so the pool
// need not exist.
void Destroy(RecordPool*& pool) {
  delete pool;
  pool = nullptr;
}

// The shared images the main screen holds while it exists.
const int kMainScreenImages[12] = {0, 1, 24, 2, 10, 32, 12, 14, 4, 5, 25, 48};

}  // namespace

namespace {

// Returns false in two quite different states. A size out of range is refused before anything is
// touched, so the current world stays; a failed grid comes after WorldClear, so the old world is
// gone and the new pools are taken down again.
bool MakeWorld(int32_t w, int32_t h, bool cellsFromFile) {
  if (w < kMapMinSize || w > kMapMaxSize || h < kMapMinSize || h > kMapMaxSize) return false;
  RepaintHold hold;
  // What start-up left out (the terrain sets first), before the main screen
  // can take the ground set from the cache.
  GameDataForFirstWorld();
  WorldClear();
  ++g_WorldSerial;
  g_ViewNotify.SetMapViewExtents(w, h);
  if (w != g_PreviousWidth || h != g_PreviousHeight) {
    for (int r = 0; r < 4; ++r) {
      g_ViewNotify.RenderBuffersFree(r);
      g_ViewNotify.InvalidateRotationRect(0, 0, w - 1, h - 1, r);
    }
    g_ViewNotify.InvalidateMapRect(0, 0, w - 1, h - 1);
    BroadcastWorldChanged();
  }
  // Remembered before the grid is made, so the size counts as the previous one even when the grid
  // fails.
  g_PreviousWidth = w;
  g_PreviousHeight = h;
  WorldPoolsCreate();
  if (!MapGridCreate(w, h)) {
    WorldPoolsDestroy();
    return false;
  }
  CharacterTableReset();
  PreviewBuildingForget();
  g_ViewNotify.InfoPanelShow(-1, -1, 0, 0);
  g_ViewNotify.TickerClear();
  HeaderSetNewWorldDefaults();
  IndustryTablesInit();
  GameStateReset();
  // Read after GameStateReset, so that the clock starts from the new state's date and not from the
  // last world's.
  const DateRecord start = g_GameState.start_date;
  SetGameDate(start);
  UpdateCargoInUse();
  SelectionsReset();
  // The first run of the message queue announces the models on offer.
  LocoCheckFlag = 1;
  IdlePump();
  IdlePump();
  // Takes the full width and height, while the rectangle calls below take the last column and row,
  // w - 1 and h - 1.
  if (!cellsFromFile) RandomizeTerrainVariants(0, 0, w, h, 6, 0, 0, 1, 0, 0);
  IdlePump();
  MapGridResetContent();
  IdlePump();
  IdlePump();
  if (!cellsFromFile) TileFlagsRefreshRect(0, 0, w - 1, h - 1);
  IdlePump();
  g_ViewNotify.InvalidateAllViews();
  for (int r = 0; r < 4; ++r) g_ViewNotify.InvalidateRotationRect(0, 0, w - 1, h - 1, r);
  g_ViewNotify.InvalidateTerrainRect(0, 0, w - 1, h - 1);
  g_ViewNotify.InvalidateMapRect(0, 0, w - 1, h - 1);
  UpdateStationNetworks();
  // Undoes the SetScreen(-1, 0) of WorldClear, once the cells and station networks are ready to be
  // shown.
  g_ViewNotify.SetScreen(1, 0);
  StateChangedHook();
  return true;
}

}  // namespace

bool WorldNew(int32_t w, int32_t h) { return MakeWorld(w, h, false); }

// Skips the random terrain variants and the tile flag refresh, which would be worked out on cells
// that the file is to supply.
bool WorldNewForFile(int32_t w, int32_t h) { return MakeWorld(w, h, true); }

// Empties the world but leaves the command pools and fonts, which WorldFree releases. The map grid
// goes after all the record pools, so deletes that touch cells still find them.
void WorldClear() {
  RepaintHold hold;
  WorldRelease release;
  g_ViewNotify.SetBuildTool(0, 0, -1, -1, -1, -1);
  g_ViewNotify.UpdateAmbientSounds(1, 1);
  g_ViewNotify.SetScreen(-1, 0);
  PreviewBuildingForget();
  // Stays off until StartLockStepAtClock turns it on for the next game.
  BatchSendEnabled = 0;

  // The order matters: pools dropped whole outlive the records deleted just before them, as the
  // train units do the trains, the saved tile states the buildings and the service links the
  // stations.
  EmptyAndDestroy(g_MergerVotePool, DeleteMergerVote);
  EmptyAndDestroy(g_ChairmanVotePool, DeleteChairmanVote);
  EmptyAndDestroy(g_TrainPool, TrainDelete);
  Destroy(g_TrainUnitPool);
  EmptyAndDestroy(g_EventPool, DeleteEvent);
  EmptyAndDestroy(g_BuildingPool, DeleteBuilding);
  Destroy(g_SavedTileStatePool);
  EmptyAndDestroy(g_CityPool, DeleteCity, true);
  EmptyAndDestroy(g_TerritoryPool, DeleteTerritory, true);
  EmptyAndDestroy(g_CompanyPool, DeleteCompany);
  EmptyAndDestroy(g_StationPool, DeleteStation);
  Destroy(g_ServiceLinkPool);
  EmptyAndDestroy(g_EffectParticlePool, DeleteEffectParticle);
  EmptyAndDestroy(g_NewsStoryPool, DeleteNewsStory);
  EmptyAndDestroy(g_PlayerPool, DeletePlayer);
  EmptyAndDestroy(g_CargoLotPool, DeleteCargoLot);
  Destroy(g_TrackTrainEntryPool);
  Destroy(g_TrackPiecePool);
  Destroy(g_CellObjectPool);

  TileOverlaysFreeAll();
  for (int r = 0; r < 4; ++r) g_ViewNotify.RenderBuffersFree(r);
  MapGridFree();

  // The images are released only when the call returns true. Releasing them on every clear would
  // take away uses that the main screen does not hold.
  if (g_ViewNotify.ScreenWindowsDestroy())
    for (int image : kMainScreenImages) ReleaseSharedImage(image);

  // Each set is nulled once released, so a later clear cannot release it twice, and the user count
  // is zeroed to match.
  for (int v = 0; v < kVehicleTypeCount; ++v) {
    for (ImageList*& set : g_VehicleTypeImageSets[v]) {
      if (set) ResRelease(set);
      set = nullptr;
    }
    g_VehicleTypes[v].imageUsers = 0;
  }
  GameMessagesFreeAll();
  // The repeat key says this world's last message, never one of the world before.
  GameMessageFree(g_LastShown);
  g_LastShown = nullptr;
  g_FastProduction = 0;
  g_CityGrowthBoost = 0;
  g_StationNetworksUpdateRequest = 0;  // the next world's month end owes nothing
}

void WorldFree() {
  g_ViewNotify.SetScreen(-1, 0);
  NetClose();
  WorldClear();
  g_ViewNotify.TickerClear();
  ChatClear();
  ReleaseGroundFeatureImageSets();
  GameDataReleaseFill();
  // Gives back every use still counted: an image with 3 users is released 3 times. The loop ends
  // because each release lowers the count.
  for (int i = 0; i < kSharedImageCount; ++i)
    while (g_SharedImages[i].users > 0) ReleaseSharedImage(i);
  ReleaseTerrainImages();
  // Pools and vehicle image sets that the first run left null are passed over here.
  WorldClear();
  for (Font*& font : g_GameDataFonts) {
    if (font) ResRelease(font);
    font = nullptr;
  }
  CommandPoolsDestroy();
}

namespace {

// A text number for GetText, the same one that names a new world in its header.
constexpr int32_t kFreeEditCompanyName = 29;
constexpr int32_t kFreeEditCompanyCapital = 500000;

// Free editing starts the player with a company of his own. In a network
// game each human of the session gets one, in roster order, the same on
// every machine: making one for this machine's player alone would leave the
// machines with different worlds.
void GiveFreeEditCompanies() {
  // With fewer than two network players this counts as a local game, and a current company that
  // already exists is kept.
  if (NetPlayerCount() < 2) {
    if (!CurrentCompany()) CompanyCreate(g_CurrentPlayerId, -1, GetText(kFreeEditCompanyName), kFreeEditCompanyCapital);
    return;
  }
  for (uint32_t n = 0; n < ActivePlayerCount(); ++n) {
    const Player* p = ActivePlayerNth(n);
    // Relies on human and session_player as GameStartOnWorld leaves them, -1 marking a computer
    // slot. Someone who already chairs a company gets no second one.
    if (p && p->human && p->session_player != -1 && !p->chaired_company)
      CompanyCreate(static_cast<int32_t>(p->id), -1, GetText(kFreeEditCompanyName), kFreeEditCompanyCapital);
  }
}

}  // namespace

// Outside the editor the session slots decide each player's role and character; in the editor the
// date is set from the header and every active player becomes human. Both ways then clear what a
// previous run left in companies, territories and stations.
void GameStartOnWorld() {
  RepaintHold hold;
  IdlePump();
  GameFileHeader& header = g_GameFileHeader;
  if (!g_ViewNotify.MapEditorActive()) {
    const int32_t networkPlayers = NetPlayerCount();
    const int32_t local = NetLocalPlayerIndex();
    // Walks from the last player to the first, so that retiring one cannot shift those still to
    // come away from their slots: with player 3 of 5 retired, 0 to 2 keep their places. The test
    // comes before the decrement, so the unsigned n ends cleanly after 0.
    for (uint32_t n = ActivePlayerCount(); n-- > 0;) {
      Player* p = ActivePlayerNth(n);
      if (!p) continue;
      // Players past the 32nd share the last slot.
      const SessionSlot& slot = g_SessionRecord.slots[n < 32 ? n : 31];
      if (slot.flags & kSessionSlotOccupied) {
        const int32_t index = slot.human_index;
        // The slot decides who plays: a map saved by the editor has every
        // player human, and a computer slot left so would never act.
        p->human = index >= 0 ? 1 : 0;
        if (index >= 0 && index == local) SetCurrentPlayer(static_cast<int32_t>(p->id));
        if (index < 0) {
          p->session_player = -1;
        } else if (networkPlayers > 1) {
          // Network players are asked for by index + 1. The id is the record's first four bytes,
          // copied out because a byte pointer promises no alignment; without a record it is 0.
          const uint8_t* record = NetGetPlayer(index + 1);
          uint32_t id = 0;
          if (record) std::memcpy(&id, record, 4);
          p->session_player = static_cast<int32_t>(id);
        } else {
          p->session_player = 0;
        }
        // Rows come from the session record: one past the table takes none.
        const int row = slot.character_row < kCharacterCount ? slot.character_row : 0;
        const CharacterRow& c = g_CharacterTable[row];
        p->character_row = static_cast<int8_t>(row);
        p->portrait = c.portrait;
        CopyText(p->name, sizeof p->name, GetText(c.name_text));
        CopyText(p->biography, sizeof p->biography, GetText(c.biography_text));
        p->companies_founded = 0;
        // A network human's own details replace the character's written above: the name from byte
        // 0 of the block, the portrait at byte 32, the biography from byte 33. Without a block the
        // character's stay.
        if (networkPlayers > 1 && index >= 0) {
          if (const uint8_t* block = NetPlayerName(index + 1)) {
            CopyText(p->name, sizeof p->name, reinterpret_cast<const char*>(block));
            p->portrait = block[32];
            CopyText(p->biography, sizeof p->biography, reinterpret_cast<const char*>(block + 33));
          }
        }
      } else {
        PlayerRetire(p);
      }
      std::memset(p->variables, 0, sizeof p->variables);
    }
  } else {
    // A year out of range falls back to 1830 and not to the nearer bound: 1790 gives 1830 here,
    // but 1800 in ApplyScenarioOptions.
    if (header.start_year < 1800 || header.start_year > 2100) header.start_year = 1830;
    DateRecord date;
    SetDateRecord(&date, header.start_year, 1, 1, 1, 1);
    SetGameDate(date);
    if (ActivePlayerCount() == 0) {
      const CharacterRow& c = g_CharacterTable[0];
      PlayerCreate(c.portrait, GetText(c.name_text), GetText(c.biography_text), 0);
    }
    for (uint32_t n = 0; n < ActivePlayerCount(); ++n) ActivePlayerNth(n)->human = 1;
    if (Player* first = PlayerNth(0)) SetCurrentPlayer(static_cast<int32_t>(first->id));
  }
  // Must precede the company loop, so that companies made here also get their territory access and
  // cleared variables.
  if (g_GameState.free_edit) GiveFreeEditCompanies();
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) {
    Company* c = ActiveCompanyNth(n);
    CompanyInitTerritoryAccess(c);
    std::memset(c->variables, 0, sizeof c->variables);
  }
  for (uint32_t n = 0; Territory* t = TerritoryNth(n); ++n) {
    std::memset(t->variables, 0, sizeof t->variables);
    std::memset(t->modifiers, 0, sizeof t->modifiers);
    t->loads_lifetime = 0;
    t->loads_this_year = 0;
  }
  for (uint32_t n = 0; Station* s = StationNth(n); ++n) s->visited = 0;
  RefreshAllViews();
}

// Sets the horizon to the present clock and clears the pending count before sending is enabled.
// Call it after any change of date, as ApplyScenarioOptions does.
void StartLockStepAtClock() {
  CommandSetTickHorizon(g_GameState.clock);
  g_CommandOwnPending = 0;
  BatchSendEnabled = 1;
}

void ApplyScenarioOptions() {
  GameState& g = g_GameState;
  const uint8_t b = g_SessionRecord.options;
  // Two levels of three bits each share the byte. For 26, a is 2 and levelB is 3, which turns on
  // cargo delivery, margin checks and both share options and leaves production_option off.
  const int a = b & 7, levelB = (b >> 3) & 7;
  g_ScenarioRunning = 1;
  // With the speed now at least 3, the call below finds no pause and just updates the gauge.
  if (g.game_speed <= 2) g.game_speed = 3;
  ShowPausedNotice();

  g.option_level = static_cast<uint8_t>(a);
  g.cargo_delivery = a > 1;
  // At levelB 1 shares can be bought and the company year end is on, but margin checks and share
  // selling need 2 or more.
  g.margin_checks = levelB > 1;
  g.share_selling = levelB > 1;
  g.share_buying = levelB != 0;
  g.company_year_end = levelB != 0;
  g.production_option = a == 0;
  g.yearly_level = static_cast<int16_t>(g.yearly_level_target & 0xFFFF);

  // Zero keeps the date as it stands. Otherwise only the year changes; month, day and time come
  // from the start date.
  if (g_SessionRecord.start_year != 0) {
    // The year comes from a peer or a file: it is held to the editor's range.
    int32_t year = g_SessionRecord.start_year;
    year = year < 1800 ? 1800 : year > 2100 ? 2100 : year;
    const DateRecord& s = g.start_date;
    DateRecord date;
    SetDateRecord(&date, year, s.month, s.day, s.hour, s.minute);
    SetGameDate(date);
  }
  StartLockStepAtClock();
  ImmediateSpeedCommands = 1;

  CityRecomputeBounds();
  CountTerritoryTiles();
  EconomyUpdateIndustriesCities(1);
  WeeklyPass();

  for (uint32_t n = 0; Company* c = CompanyNth(n); ++n) c->margin_factor = 1.0f;
  for (uint32_t n = 0; Player* p = PlayerNth(n); ++n) {
    // Each player draws twice from Random, first the seed and then the delay, so the order of this
    // walk decides who gets which numbers.
    p->seed = static_cast<uint32_t>(Random(-32767, 32767));
    // Rows outside the table (a damaged file) count as the neutral row 0.
    const int row = p->character_row >= 0 && p->character_row < kCharacterCount ? p->character_row : 0;
    // A higher first trait means an earlier decision. A trait of 100 with a draw of 0 gives 100 *
    // 1.5 + 60 = 210 days, or 302400 minutes.
    const double days = (200 - g_CharacterTable[row].traits[0]) * 1.5 + Random(-80, 80) + 60;
    int32_t delay = SaturateToInt(days * 1440.0);
    // The bounds are 50 and 400 days in minutes.
    delay = delay < 72000 ? 72000 : delay > 576000 ? 576000 : delay;
    // Higher levels shorten the wait by 80 minutes a step: levels 2 and 3 turn 302400 into 302320.
    // At most 800 minutes come off, so the value stays positive for the unsigned cast.
    p->next_decision_minute = static_cast<uint32_t>(delay + 320 - (a + levelB) * 80);
    p->last_founding_minute = 0;
  }
  std::memset(g.overview_cargo_flags, 0, sizeof g.overview_cargo_flags);
  for (RobberGang& gang : g.gangs) {
    gang.flags = static_cast<uint8_t>(gang.flags & ~1u);
    // strnlen keeps the read inside the field when the name has no terminator. A name of one
    // character or none leaves bit 2 as it was.
    if (strnlen(gang.name, sizeof gang.name) > 1) gang.flags = static_cast<uint8_t>(gang.flags | 2u);
  }
}

// Empties the four command queues but keeps their pools, unlike EmptyAndDestroy. Index 0 means
// that no record was found.
void FreeCommandQueues() {
  struct {
    RecordPool* pool;
    void (*remove)(uint32_t);
  } const queues[] = {{g_QueuedCommandPool, DeleteQueuedCommand},
                      {g_OutgoingCommandPool, DeleteOutgoingCommand},
                      {g_HeldBatchPool, DeleteHeldBatch},
                      {g_DelayedPacketPool, DeleteDelayedPacket}};
  for (const auto& q : queues) {
    if (!q.pool) continue;
    while (q.pool->usedCount > 0) {
      const uint32_t first = PoolNthIndex(q.pool, 0);
      if (first == 0) break;
      q.remove(first);
    }
  }
}

void RefreshAllViews() {
  {
    RepaintHold hold;
    g_ViewNotify.InvalidateMapRect(0, 0, g_MapWidth - 1, g_MapHeight - 1);
    const bool companies = !g_GameState.free_edit && !g_GameFileHeader.quiet_finance;
    g_ViewNotify.SetSidePanelTab(companies ? 3 : 0, 0);
    g_ViewNotify.ShowBuilderPanel(0);
    g_ViewNotify.SidePanelFillStations();
    g_ViewNotify.SidePanelFillTrains();
    g_ViewNotify.SidePanelFillCompanies();
    g_ViewNotify.SidePanelFillPlayers();
    g_ViewNotify.InfoPanelShow(5, -1, 1, 0);
  }
  // Stands outside the block so that the repaint hold has ended before the screen is updated.
  g_ViewNotify.UiUpdateScreen(0, 0);
}

// The message needs a speed below 1, but the gauge is updated at any speed.
void ShowPausedNotice() {
  if (g_GameState.game_speed < 1) g_ViewNotify.UiShowCentreMessage(GetText(99), 0, 3000);
  g_ViewNotify.UpdateSpeedGauge();
}
