// An event's texts: filling their placeholders and showing the message the
// way the event asks.
#include <cstring>
#include <string>

#include "economy/company.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "scenario/events/condition.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_messages.h"
#include "scenario/events/event_record.h"
#include "sim/stations/station.h"
#include "world/state/game_messages.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/news_post.h"
#include "world/state/view_notify.h"
#include "world/towns/territory.h"

namespace {
// Limit applied after each replacement in EventReplacePlaceholder; a text in which nothing is
// replaced keeps its length, even beyond 999.
constexpr size_t kReplacedMax = 999;
constexpr int32_t kNoPlayerText = 47, kNoCompanyText = 48, kNoTerritoryText = 2203;
constexpr int32_t kTrueText = 3317, kFalseText = 3318;

// Only the text's side is raised to upper case, and only for a to z, so a placeholder written with
// lower-case letters would not match.
bool MatchesAt(const std::string& s, size_t at, const char* placeholder, size_t length) {
  if (at + length > s.size()) return false;
  for (size_t i = 0; i < length; ++i) {
    char a = s[at + i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (a != placeholder[i]) return false;
  }
  return true;
}

// A name that fills its whole field has no NUL; strnlen stops at the field's size instead of
// reading on.
std::string Name(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string Number(int32_t v) {
  char buffer[64];
  return FormatNumber(buffer, sizeof buffer, 1, 15, 1, v);
}
}  // namespace

void EventReplacePlaceholder(std::string* text, const char* placeholder, const std::string& value) {
  const size_t length = std::strlen(placeholder);
  size_t at = 0;
  // The placeholder must not be empty: a length of 0 would match at every position.
  while (at + length <= text->size()) {
    if (!MatchesAt(*text, at, placeholder, length)) {
      ++at;
      continue;
    }
    text->replace(at, length, value);
    // The inserted value is not searched again.
    at += value.size();
    // The cut can leave at beyond the end: a value of 1200 characters put at 0 gives at 1200 and
    // size 999, and the loop condition then ends the search.
    if (text->size() > kReplacedMax) text->resize(kReplacedMax);
  }
}

// The closing bracket is part of each placeholder, so "(TRIGGER)" does not match the start of
// "(TRIGGER_MONEY)". Each call searches from the start again, so a value put in by an earlier call
// is open to the placeholders of later ones.
void EventFillPlaceholders(std::string* text, uint32_t player, uint32_t company, uint32_t territory, int32_t value) {
  // Every placeholder begins with a bracket, so a text without one needs no lookups or number
  // formatting.
  if (text->find('(') == std::string::npos) return;
  const Player* p = player ? LivePlayer(player) : nullptr;
  const Company* c = company ? LiveCompany(company) : nullptr;
  const Territory* t = territory ? LiveTerritory(territory) : nullptr;
  EventReplacePlaceholder(text, "(PLAYER)", p ? Name(p->name, sizeof p->name) : GetText(kNoPlayerText));
  const std::string companyName = c ? Name(c->name, sizeof c->name) : GetText(kNoCompanyText);
  EventReplacePlaceholder(text, "(COMPANY)", companyName);
  EventReplacePlaceholder(text, "(GESELLSCHAFT)", companyName);
  EventReplacePlaceholder(text, "(TERRITORY)", t ? Name(t->name, sizeof t->name) : GetText(kNoTerritoryText));
  EventReplacePlaceholder(text, "(COMPANY_LOADS)", c ? Number(static_cast<int32_t>(c->loads_lifetime)) : "");
  // This figure is whatever the last territory loads keyword left behind, so the text must be
  // filled before another condition is evaluated.
  EventReplacePlaceholder(text, "(COMPANY_T2T_LOADS)", Number(g_EventLastTerritoryLoads));
  EventReplacePlaceholder(text, "(NUMBER_OF_STATIONS_VISITED)", Number(StationsCountVisited()));
  EventReplacePlaceholder(text, "(TRIGGER)", Number(value));
  char money[64];
  EventReplacePlaceholder(text, "(TRIGGER_MONEY)", FormatMoney(money, sizeof money, 2, 11, value));
  EventReplacePlaceholder(text, "(TRIGGER_TF)", GetText(value ? kTrueText : kFalseText));
}

// Returns true only when the question box was shown. *answer is written in question mode alone, so
// the caller must set its own default for the rest. A null event is treated as kMessageGame.
bool EventShowMessage(const EventRecord* event, const char* text, const char* answer1, const char* answer2,
                      int32_t* answer) {
  if (!text || std::strlen(text) < 2) return false;
  switch (event ? event->message_mode : kMessageGame) {
    case kMessageNewspaper:
      PostNewsStory(text, answer1 ? answer1 : "", -1);
      return false;
    case kMessageQuestion:
      // A box would stop one peer of a network game while the others go on:
      // the first answer holds there.
      if (NetPlayerCount() >= 2) {
        if (answer) *answer = 0;
        return false;
      }
      // The captions reach the box through globals holding the caller's own pointers. They are
      // reset once the box returns, so none outlives the strings.
      g_EventAnswerCaptions[0] = answer1;
      g_EventAnswerCaptions[1] = answer2;
      {
        const int result = g_ViewNotify.ShowMessageBox(text, 3, 0, 0);
        // Result 103 is the second answer; any other result counts as the first.
        if (answer) *answer = result == 103 ? 1 : 0;
      }
      g_EventAnswerCaptions[0] = g_EventAnswerCaptions[1] = nullptr;
      return true;
    default:
      if (g_ScenarioStarting) g_ViewNotify.ShowMessageBox(text, 1, 0, 0);
      else QueueGameMessage(text, 4, -1, -1, -1, -1);
      return false;
  }
}
