// A scenario played headless from its map file to its end: a generated world
// (terrain from the flat start, a lattice of towns grown with their
// industries), three territories (the open one over the map, a restricted
// one with rights for sale in the east, an open one in the south-west), one
// human slot with a company and computer investors of different characters,
// and events written in the condition language: a welcome message at the
// start, a month-start condition over the companies with a temporary
// modifier (whose reversal the firing makes), a year-end store of a
// condition's value and a year-end end condition that wins for the current
// player, followed by one that would lose. The map is saved as the editor
// saves it and the game starts from that file; then days run through the
// clock in single-player steps, the human trades shares of a computer
// company by command, and the game ends once the result is set and the end
// was handled (the play-on question declined, a name given for the high
// score, which goes to the temporary data directory).
//
// What comes from outside the game is fixed: the game generator's and the C
// library's seeds, the real time (stubbed ticks, idle sleeps held off) and
// the installation id (none loaded). One game at a time: the world is global.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/player.h"
#include "net/session_record.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/port/jorv_config.h"
#include "scenario/end/scenario_end.h"
#include "scenario/events/condition.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "scenario/hiscore/hiscore.h"
#include "tests/support/ai_world.h"
#include "tests/support/game_dirs.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/view_notify.h"
#include "world/towns/territory.h"

namespace cdv_test {

// The scenario's default size: small enough that a few runs of it stay a
// small part of the test command under emulation.
constexpr int32_t kScenarioMapSize = 96;
constexpr int32_t kScenarioInvestors = 6;
constexpr int32_t kScenarioTownSpacing = 22;
// The game ends at the close of its first year; a cap in case it never does.
constexpr uint32_t kScenarioMaxDays = 800;
constexpr uint8_t kScenarioWinGrade = 2;

class ScriptedScenario {
 public:
  ScriptedScenario(uint32_t seed, int32_t size = kScenarioMapSize, int32_t investors = kScenarioInvestors,
                   int32_t spacing = kScenarioTownSpacing)
      : world_(seed, size), seed_(seed), size_(size), investors_(investors), spacing_(spacing) {}
  ~ScriptedScenario() {
    g_ViewNotify.ShowMessageBox = kNoViewNotify.ShowMessageBox;
    g_ViewNotify.ShowInputBox = kNoViewNotify.ShowInputBox;
    g_ViewNotify.SetScreen = kNoViewNotify.SetScreen;
    FileSlotsCloseAll();
    jorv_remove_config("compress");
  }
  ScriptedScenario(const ScriptedScenario&) = delete;
  ScriptedScenario& operator=(const ScriptedScenario&) = delete;

  // Makes the map, saves it and starts the scenario from its file; false
  // (with `failure`) at the first step that failed.
  bool Start() {
    jorv_insertconfig("compress", "0");
    // The options and header a process held before are not this game's: a
    // new world starts from none.
    std::memset(&g_GameOptions, 0, sizeof g_GameOptions);
    std::memset(&g_GameFileHeader, 0, sizeof g_GameFileHeader);
    g_ScenarioEndText.clear();
    if (!world_.Setup(investors_, spacing_)) return Fail(world_.failure);
    human = static_cast<uint32_t>(g_CurrentPlayerId);
    humanCompany = world_.game().company;
    if (!PaintTerritories()) return Fail("no territory records");
    AddEvents();
    // The session of a single game with the levels that give the high score
    // table a difficulty.
    g_SessionRecord.options = (1 << 3) | 1;
    g_SessionRecord.handicap_a = 5;
    g_SessionRecord.handicap_b = 5;
    // The set-up's slots, one per player in roster order: the human first
    // (the local player of a single game), then the investors, each keeping
    // the character it was made with.
    g_SessionRecord.computer_opponents = static_cast<uint8_t>(investors_);
    for (uint32_t n = 0; n < ActivePlayerCount() && n < 32; ++n) {
      const Player* p = ActivePlayerNth(n);
      SessionSlot& slot = g_SessionRecord.slots[n];
      slot.flags = kSessionSlotOccupied;
      slot.character_row = static_cast<uint8_t>(p->character_row);
      slot.human_index = static_cast<int8_t>(p->human ? 0 : -1);
      slot.computer_index = static_cast<int8_t>(p->human ? -1 : static_cast<int>(n));
    }
    g_ViewNotify.ShowMessageBox = [](const char* text, int style, int, int) {
      Shown().push_back(std::to_string(style) + ":" + text);
      return style == 3 ? PlayOnAnswer() : 104;
    };
    g_ViewNotify.ShowInputBox = [](const char*, int, char* buf, int maxLen, int) {
      std::strncpy(buf, "Tester", static_cast<size_t>(maxLen));
      return true;
    };
    g_ViewNotify.SetScreen = [](int, int) {};
    Shown().clear();
    if (!SaveMap("frontier")) return Fail("the map's save");
    if (!StartScenario("frontier")) return Fail("the scenario's start: " + GameFileLastError());
    // The game generator's seed is not in the file: the start goes on from
    // the one the world was made with.
    SetRandomSeed(seed_);
    LibcRandomSeed(seed_);  // smoke particles draw from the machine-local generator
    return true;
  }

  // One game day through the clock, the human's commands of that day, and
  // the end handled once it is set. True while the game goes on.
  // `afterFrame` runs after every frame step of the day.
  bool PlayDay(const std::function<void()>& afterFrame = nullptr) {
    const uint32_t step = static_cast<uint32_t>(std::max(GameMinutesFromMs(100), 1));
    for (uint32_t left = kMinutesPerDay; left > 0;) {
      const uint32_t m = std::min(step, left);
      AdvanceGameClock(m);
      left -= m;
      if (afterFrame) afterFrame();
    }
    ++day;
    HumanCommands();
    if (ScenarioEndPending()) {
      if (beforeFinish) beforeFinish();
      ScenarioFinish();
      return false;
    }
    return !ScenarioEndHandled() && day < kScenarioMaxDays;
  }

  // The computer company whose shares the human trades: the first not
  // chaired by a human.
  static uint32_t ComputerCompany() {
    for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) {
      const Company* c = ActiveCompanyNth(n);
      const Player* chair = c->chairman ? GetPlayer(c->chairman) : nullptr;
      if (chair && !chair->human) return c->id;
    }
    return 0;
  }

  // The answer to the play-on question: 103 declines (the test's end), 102
  // plays on (longer games of the benchmark).
  static int& PlayOnAnswer() {
    static int answer = 103;
    return answer;
  }
  // What the game showed in message boxes, "style:text".
  static std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
  }

  // Called once the result is set, before the end is handled (which leads on
  // to the set-up screen and clears the world).
  std::function<void()> beforeFinish;
  uint32_t day = 0, human = 0, humanCompany = 0, trades = 0;
  std::string failure;
  GameDirs dirs;

 private:
  // Territory 2: the restricted east, its rights for sale; territory 3: the
  // open south-west. False when the pool gives no records.
  bool PaintTerritories() {
    const uint32_t east = AddTerritory(), south = AddTerritory();
    Territory* e = GetTerritory(east);
    Territory* s = GetTerritory(south);
    if (!e || !s) return false;
    std::snprintf(e->name, sizeof e->name, "East");
    e->restricted = 1;
    for (int k = 0; k < 4; ++k) {
      e->open[k] = 0;
      e->for_sale[k] = 1;
      e->access_price[k] = 80;
    }
    std::snprintf(s->name, sizeof s->name, "South");
    for (int32_t y = 0; y < size_; ++y)
      for (int32_t x = 0; x < size_; ++x) {
        uint8_t& t = g_MapCells[y * size_ + x].territory;
        if (x >= size_ * 3 / 4) t = static_cast<uint8_t>(east);
        else if (y >= size_ * 3 / 4) t = static_cast<uint8_t>(south);
      }
    return true;
  }

  static uint32_t AddEvent(const char* condition, uint32_t type, const char* message) {
    EventRecord scratch;
    EventInit(&scratch);
    scratch.trigger_type = type;
    EventTextsOfRecord(&scratch)->texts[0] = message;
    EventPrepareCondition(&scratch, condition, nullptr);
    const uint32_t id = EventAddToPool(&scratch);
    EventDestroy(&scratch, 0);
    return id;
  }
  void AddEvents() {
    AddEvent("True", 6, "Welcome to the frontier");
    // Every company in cash at the second month's start gets a temporary
    // lift of modifier 12 for two months; the firing makes its reversal.
    const uint32_t lift = AddEvent("GameMonth = 2 AND CompanyCash > 0", 2, "");
    GetEvent(lift)->effects[0][12] = 5;
    GetEvent(lift)->effects_permanent[0] = 0;
    GetEvent(lift)->duration_months[0] = 2;
    // The year, stored in game variable 1 at each year end.
    const uint32_t store = AddEvent("GameYear", 0, "");
    GetEvent(store)->effects[0][241] = -100;
    GetEvent(store)->fire_once = 0;
    // The first year end decides: a win for the current player; the loss
    // after it only fires when the win did not end the game.
    const uint32_t win = AddEvent("GameYearsElapsedSinceStart >= 2", 0, "The frontier is yours");
    GetEvent(win)->effects[0][kScenarioWinGrade] = 1;
    const uint32_t lose = AddEvent("GameYearsElapsedSinceStart >= 2", 0, "The frontier is lost");
    GetEvent(lose)->effects[0][4] = 1;
  }

  // Buys a share of a computer company on the 40th day and sells it on the
  // 200th, as a player at the stock market would.
  void HumanCommands() {
    int8_t direction = 0;
    if (day == 40 || day == 41) direction = 1;
    if (day == 200) direction = -1;
    if (!direction) return;
    const uint32_t company = ComputerCompany();
    if (!company) return;
    CmdTradeShares trade;
    CommandInit(&trade, kCmdTradeShares);
    trade.player = static_cast<int8_t>(human);
    trade.company = static_cast<uint8_t>(company);
    trade.direction = direction;
    trade.margin = 0;
    CommandSubmit(&trade.header);
    ++trades;
  }

  bool Fail(const std::string& what) {
    failure = what;
    return false;
  }

  AiWorld world_;
  uint32_t seed_;
  int32_t size_, investors_, spacing_;
};

}  // namespace cdv_test
