/*
 * Carries a finished scenario from its result to the screen that follows. ScenarioEndPending tells
 * that a result waits; ScenarioFinish marks it handled, then folds it into the campaign progress
 * and saves under the name from CampaignAutosaveName before the win/lose window opens. The answer
 * about playing on, the campaign flag and CampaignLastScenario then choose between returning to
 * the caller, the campaign screen and the set-up screen.
 */
#include "scenario/end/scenario_end.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/lobby.h"
#include "net/net_setup.h"
#include "platform/core/language.h"
#include "scenario/end/win_lose.h"
#include "scenario/events/event_firing.h"
#include "scenario/files/saving.h"
#include "scenario/hiscore/hiscore.h"
#include "world/state/rosters.h"
#include "world/state/view_notify.h"

namespace {
constexpr int kTextPlayOn = 2207;
constexpr int kTextPlayOnNetwork = 2862;
constexpr int kTextAutosave = 2690;
constexpr int kTextAutosaveOther = 3312;
constexpr int kTextCampaign = 2711;
constexpr int kAnswerYes = 102;
constexpr int kBoxReport = 1;
constexpr int kBoxQuestion = 3;
constexpr int kScreenCampaign = 12;
constexpr int32_t kMovieCampaignWonShort = 82;
constexpr int32_t kMovieCampaignWon = 31;

bool ValidCampaignIndex(int32_t index) { return index >= 0 && index < kCampaignScenarios; }

// The high score's window was shown: it left the repaint hold raised so that
// the screen under it stays until the next screen is drawn.
void ShowNewHiscore(int table, int place) {
  g_ViewNotify.UpdateAmbientSounds(0, 1);
  // Places count from 1 here and the window is given them from 0, so place 1 is passed as 0.
  HiscoreShow(1, 1, table, place - 1);
  if (RepaintHoldCount > 0) --RepaintHoldCount;
}
}  // namespace

// The loss test must come before the comparison, because a loss is 4 and would beat the grades 1
// to 3 as a number. Progress 2 with result 3 gives 3, 2 with 4 stays 2, and 4 with 1 becomes 1.
uint8_t CampaignProgressAfter(uint8_t progress, uint8_t result) {
  if (progress == 0 || progress == kScenarioLost) return result;
  if (result == kScenarioLost) return progress;
  return progress > result ? progress : result;
}

void CampaignAutosaveName(int32_t index, uint8_t kind, char* out, size_t size) {
  if (!out || size == 0) return;
  const int32_t n = index + 1;
  // Index 8 gives 09 and index 9 gives 10; the single test for the tens holds for numbers 1 to 19,
  // which covers the eighteen scenarios.
  const char tens = n <= 9 ? '0' : '1';
  std::snprintf(out, size, "%s%c%c", GetText(kind == 0 ? kTextAutosave : kTextAutosaveOther), tens,
                static_cast<char>('0' + n % 10));
}

bool CampaignLastScenario(uint8_t kind, int32_t index) {
  if (kind < 2) return index == 17;
  if (kind == 2) return index == 2;
  if (kind == 3) return index == 5;
  return false;
}

bool ScenarioEndPending() { return ScenarioResult() != 0 && ScenarioEndHandled() == 0; }

void ScenarioFinish() {
  // Set before the save and the windows, so ScenarioEndPending is already false while they run.
  ScenarioEndHandled() = 1;
  const uint8_t result = ScenarioResult();
  const bool campaign = g_GameFileHeader.campaign_game != 0;
  GameOptions& options = g_GameOptions;

  if (campaign) {
    // A file may hold any index; the progress has eighteen places.
    if (ValidCampaignIndex(options.scenario_index)) {
      uint8_t& progress = options.best_results[options.scenario_index];
      progress = CampaignProgressAfter(progress, result);
    }
    options.last_result = result;
    options.autosave = 0;
    char name[64];
    CampaignAutosaveName(options.scenario_index, options.campaign_kind, name, sizeof name);
    // A failed save is reported by the save itself; the end goes on.
    SaveGame(name, 0);
    options.autosave = 1;
  }

  WinLoseShow(g_ScenarioEndText.c_str(), result);
  // Cleared only once the window call has returned, since that call is given a pointer into this
  // string.
  g_ScenarioEndText.clear();

  const bool last = CampaignLastScenario(options.campaign_kind, options.scenario_index);
  const bool network = NetPlayerCount() >= 2;
  bool playOn = false;
  if (!last || result == kScenarioLost) {
    if (!network) {
      playOn = g_ViewNotify.ShowMessageBox(GetText(kTextPlayOn), kBoxQuestion, 0, 0) == kAnswerYes;
    } else {
      g_ViewNotify.ShowMessageBox(GetText(kTextPlayOnNetwork), kBoxReport, 0, 0);
      playOn = true;
    }
  }

  bool entered = false;
  // Grades 1 to 3 are passed on as 0 to 2; the loss test keeps 4 out.
  if (result != kScenarioLost && !campaign && !network) {
    const int place = HiscoreInsert(nullptr, kHiscoreScenarioTable, nullptr, g_GameFileHeader.map_name,
                                    static_cast<uint32_t>(ComputeLobbyDifficulty()), 0, 0, 0, result - 1u);
    if (place > 0) {
      ShowNewHiscore(kHiscoreScenarioTable, place);
      entered = true;
    }
  }

  if (playOn) {
    if (entered) g_ViewNotify.UpdateAmbientSounds(1, 0);
    return;
  }

  if (campaign) {
    if (!last || result == kScenarioLost) {
      g_ViewNotify.SetScreen(kScreenCampaign, 0);
      return;
    }
    const uint8_t kind = options.campaign_kind;
    g_ViewNotify.PlayMovie(kind == 1 || kind == 3 ? kMovieCampaignWonShort : kMovieCampaignWon, 0);
    uint32_t grades[4] = {0, 0, 0, 0};
    // Places holding 0 or 4 are not counted, so grades[0] stays 0. Results 3, 3, 1 and 4 give one
    // of grade 1 and two of grade 3.
    for (uint8_t b : options.best_results)
      if (b >= 1 && b <= 3) ++grades[b];
    const int place = HiscoreInsert(nullptr, kHiscoreCampaignTable, nullptr, GetText(kTextCampaign),
                                    options.difficulty, grades[1], grades[2], grades[3], 0);
    if (place > 0) ShowNewHiscore(kHiscoreCampaignTable, place);
  }
  OpenSetupScreen();
}
