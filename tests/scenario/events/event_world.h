// The finance world with the texts the events use, and helpers that make
// events in the pool from a condition.
#pragma once
#include <string>
#include <vector>

#include "scenario/events/condition.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/game_file_header.h"
#include "tests/economy/finance_world.h"
#include "world/state/view_notify.h"

class EventWorld : public FinanceWorld {
 protected:
  // The base world is set up first, then its language is replaced by a few short texts, so
  // expected messages depend only on the table here.
  void SetUp() override {
    FinanceWorld::SetUp();
    FreeLanguage();
    const std::string texts =
        "2 \" | \"\n47 \"nobody\"\n48 \"no company\"\n122 \"unknown %1\"\n123 \"%1 after %2\"\n"
        "124 \"misplaced %1\"\n125 \"lone )\"\n126 \"open (\"\n127 \"operands of %1\"\n128 \"empty ()\"\n"
        "129 \"no class %1\"\n2200 \"%1 needs (n)\"\n2202 \"not one value\"\n2203 \"no territory\"\n"
        "2691 \"You lost\"\n2859 \"no scope %1\"\n3317 \"yes\"\n3318 \"no\"\n";
    g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
    g_GameFileHeader.campaign_game = 0;
    g_GameState.scenario_result = 0;
    g_GameState.multiplayer = 0;
    g_ScenarioEndText.clear();
    g_EventTestMode = 0;
    g_ScenarioStarting = 0;
    boxes.clear();
    // The lambda captures nothing and can reach boxes and boxAnswer because they are static. A box
    // of style 1 with the text "yes" is recorded as "1:yes".
    g_ViewNotify.ShowMessageBox = [](const char* text, int style, int, int) {
      boxes.push_back(std::to_string(style) + ":" + text);
      return boxAnswer;
    };
  }
  // The event texts are cleared before the base class takes the world down.
  void TearDown() override {
    g_ViewNotify.ShowMessageBox = kNoViewNotify.ShowMessageBox;
    EventTextsClearAll();
    FinanceWorld::TearDown();
  }

  // An event of the pool with the condition compiled; its id.
  static uint32_t AddEvent(const char* condition, uint32_t type, const char* message = "") {
    EventRecord scratch;
    EventInit(&scratch);
    scratch.trigger_type = type;
    EventTextsOfRecord(&scratch)->texts[0] = message;
    char error[256];
    ConditionErrorText e{error, sizeof error, 0};
    EventPrepareCondition(&scratch, condition, &e);
    const uint32_t id = EventAddToPool(&scratch);
    // The pool's event keeps its own texts, so scratch can be destroyed while the id stays usable.
    EventDestroy(&scratch, 0);
    return id;
  }
  static EventRecord* Ev(uint32_t id) { return GetEvent(id); }

  static std::vector<std::string> boxes;
  static int boxAnswer;
};
// Inline definitions let several test sources include this header without clashing at link time.
inline std::vector<std::string> EventWorld::boxes;
// SetUp empties boxes but does not reset this answer, so a test that changes it must put 102 back.
inline int EventWorld::boxAnswer = 102;
