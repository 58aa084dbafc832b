/*
 * Decides which events fire, for whom, and what follows. EventsFire lists the pooled events and
 * hands those of one trigger type to TriggerEventFire, which walks the combinations of player,
 * company and territory in the event's scope, evaluates the condition for each, shows the message
 * and applies one of two effect sets. Modifiers that are not permanent produce reversal events,
 * which join the pool after the walk and fire at a later month start. Text firings take the same
 * path but collect messages in a global buffer and apply no effects. EventPrepareCondition
 * compiles a condition and tries it through the same walk without side effects.
 */
#include "scenario/events/event_firing.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "economy/ownership/chairmanship.h"
#include "economy/company.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "scenario/events/condition.h"
#include "scenario/events/effect_descriptors.h"
#include "scenario/events/event_effects.h"
#include "scenario/events/event_messages.h"
#include "scenario/events/event_texts.h"
#include "scenario/events/trigger_keywords.h"
#include "scenario/game_file_header.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/towns/territory.h"

char* EventTextBuffer = nullptr;
size_t g_EventTextBufferSize = 0;
int32_t g_EventTestMode = 0;
int32_t g_ScenarioStarting = 0;
std::string g_ScenarioEndText;
const char* g_EventAnswerCaptions[2] = {nullptr, nullptr};

namespace {
constexpr int32_t kSeparatorText = 2;

// Working copies of the token arrays: reused, so that an evaluation allocates
// nothing once they have grown. A nested firing (inside an effect) may reuse
// them, since every combination copies them afresh before it evaluates.
std::vector<uint32_t> g_KindsCopy;
std::vector<int32_t> g_ValuesCopy;

// The record of the firing: a pooled event is reached again by id, since
// effects and nested firings may grow (move) the pool.
struct EventRef {
  // An id of 0 marks a record outside the pool, reached by its pointer. For a pooled event Get
  // returns null once the event is no longer live, so a result must be fetched again after effects
  // have run.
  uint32_t id;
  EventRecord* scratch;
  EventRecord* Get() const { return id ? (EventIsLive(id) ? GetEvent(id) : nullptr) : scratch; }
};

// A reversal has no condition text: its value is 1 when the combination is the stored one and the
// date is reached, else 0. One due in month 2 of 1901 gives 0 in month 1 of that year, and 1 from
// month 2 on, later years included.
bool Evaluate(const EventRef& ref, const EventRecord& e, uint32_t player, uint32_t company, uint32_t territory,
              ConditionErrorText* error, int32_t* value) {
  if (e.revert_at_date) {
    const DateRecord& d = g_GameState.date;
    const bool reached = d.year > e.revert_year || (d.year == e.revert_year && d.month >= e.revert_month);
    *value = company == e.revert_company && player == e.revert_player && reached ? 1 : 0;
    return true;
  }
  const EventTexts* t = EventTextsOfRecord(ref.Get());
  g_KindsCopy.clear();
  g_ValuesCopy.clear();
  if (t) {
    // The two arrays are read in parallel, so both are cut to the shorter length.
    const size_t n = t->tokenKinds.size() < t->tokenValues.size() ? t->tokenKinds.size() : t->tokenValues.size();
    g_KindsCopy.insert(g_KindsCopy.end(), t->tokenKinds.begin(), t->tokenKinds.begin() + n);
    g_ValuesCopy.insert(g_ValuesCopy.end(), t->tokenValues.begin(), t->tokenValues.begin() + n);
  }
  const uint32_t count = static_cast<uint32_t>(g_KindsCopy.size());
  return ConditionEvaluate(&e, count, g_KindsCopy.data(), g_ValuesCopy.data(), company, player, territory, error,
                           value) != 0;
}

void AppendToTextBuffer(const std::string& message) {
  char* b = EventTextBuffer;
  const size_t size = g_EventTextBufferSize;
  if (!b || size == 0) return;
  // Room is kept for the terminator. A buffer of 8 holding "abcde" takes two more characters and
  // gets its zero at index 7; the rest of the message is cut off.
  size_t used = strnlen(b, size);
  auto append = [&](const char* s) {
    while (*s && used + 1 < size) b[used++] = *s++;
    b[used < size ? used : size - 1] = 0;
  };
  if (used > 2) append(GetText(kSeparatorText));
  append(message.c_str());
}

// Reads set 0, the one applied while the answer stays 0. Codes 1 to 3 count in both modes, code 4
// only when wonOnly is false.
bool SetHasEndEffect(const EventRecord& e, bool wonOnly) {
  for (int code = 1; code <= (wonOnly ? 3 : 4); ++code)
    if (e.effects[0][code]) return true;
  return false;
}

// A reversal of the applied set, for the entities of this combination.
EventRecord* MakeReversal(const EventRecord& e, int set, uint32_t player, uint32_t company, uint32_t territory) {
  EventRecord* r = EventInit(new EventRecord);
  r->revert_at_date = 1;
  // Counts months from year 0 with January as 0, so that a duration carries over the year end.
  // Month 11 of 1900 plus 3 gives 22813, which splits below into year 1901 and month 2. The limits
  // keep the year within 32 bits.
  const int64_t months = static_cast<int64_t>(g_GameState.date.year) * 12 - 1 + g_GameState.date.month +
                         static_cast<int64_t>(e.duration_months[set]);
  const int64_t limit = static_cast<int64_t>(INT32_MAX) * 12;
  const int64_t m = months < 0 ? 0 : months > limit ? limit : months;
  r->revert_year = static_cast<int32_t>(m / 12);
  r->revert_month = static_cast<int32_t>(m % 12 + 1);
  r->revert_player = player;
  r->revert_company = company;
  // An id of 0 means that kind was not in scope, so the reversal leaves it out too and Evaluate
  // later compares 0 with 0.
  r->scope_players = player ? 1 : 0;
  r->scope_companies = company ? 1 : 0;
  if (territory) {
    r->scope_territories = 1;
    r->only_territory = static_cast<int16_t>(territory);
  }
  r->trigger_type = kTriggerMonthStart;
  for (int code = 0; code < kEffectCodeCount; ++code) {
    const int8_t p = e.effects[set][code];
    if (!p || g_EffectDescriptors[code].notRevertible) continue;
    // Territory access has no meaning in the reversal's scope.
    if (territory && code >= 50 && code <= 54) continue;
    // Negating undoes the addition: 20 becomes -20. The negative of -128 does not fit in 8 bits,
    // so 127 is used.
    r->effects[0][code] = static_cast<int8_t>(p == -128 ? 127 : -p);
  }
  return r;
}

// A kind outside the scope still takes one turn, with id 0, so the three nested loops always have
// a body to run.
uint32_t CountOf(uint32_t scope, uint32_t (*count)()) { return scope ? count() : 1; }
uint32_t TerritoryCount() { return g_TerritoryPool ? g_TerritoryPool->usedCount : 0; }
}  // namespace

// Returns 0 only for a null event or a failed evaluation; a false condition, an empty scope or an
// event of the other game kind returns 1. An event may fire several times in one call, once per
// combination that passes.
int TriggerEventFire(EventRecord* event, int32_t* value, ConditionErrorText* error, int apply) {
  if (!event) return 0;
  const EventRef ref{EventIdOf(event), event};
  // The settings of the event; its texts and flags are read from the record.
  const EventRecord e = *event;
  int32_t last = 0;
  // Kind 1 is passed over in multiplayer and kind 2 outside it; a campaign game ignores the kind.
  if (!g_GameFileHeader.campaign_game &&
      ((e.game_kind == 1 && g_GameState.multiplayer) || (e.game_kind == 2 && !g_GameState.multiplayer))) {
    if (value) *value = 0;
    return 1;
  }
  int outcome = 1;
  bool messageShown = false;
  std::vector<EventRecord*> reversals;
  g_EventLastTerritoryLoads = 0;
  const int32_t type = static_cast<int32_t>(e.trigger_type);

  for (uint32_t pi = 0; outcome && pi < CountOf(e.scope_players, ActivePlayerCount); ++pi) {
    uint32_t player = 0;
    if (e.scope_players) {
      const Player* p = ActivePlayerNth(pi);
      if (!p) continue;
      // local_player_only replaces the human and computer flags rather than adding to them; the
      // company test below works the same way.
      if (e.local_player_only ? static_cast<int32_t>(p->id) != g_CurrentPlayerId
                              : !(p->human ? e.for_human_players : e.for_computer_players))
        continue;
      player = p->id;
    }
    bool playerRetired = false;
    for (uint32_t ci = 0; outcome && !playerRetired && ci < CountOf(e.scope_companies, ActiveCompanyCount); ++ci) {
      uint32_t company = 0;
      if (e.scope_companies) {
        const Company* c = ActiveCompanyNth(ci);
        if (!c) continue;
        if (e.local_company_only) {
          if (static_cast<int32_t>(c->id) != g_CurrentCompanyId) continue;
        } else if (!(CompanyHasHumanChairman(c) ? e.for_human_companies : e.for_computer_companies)) {
          continue;
        }
        // With both kinds in scope a company is paired only with its own chairman, so it comes up
        // for one player at most instead of once for each.
        if (e.scope_players && c->chairman != player) continue;
        company = c->id;
      }
      bool companyLiquidated = false;
      const uint32_t territories = e.scope_territories ? TerritoryCount() : 1;
      for (uint32_t ti = 0; outcome && !companyLiquidated && !playerRetired && ti < territories; ++ti) {
        uint32_t territory = 0;
        if (e.scope_territories) {
          const Territory* t = TerritoryNth(ti);
          if (!t) continue;
          if (e.only_territory >= 1 && static_cast<int32_t>(t->id) != e.only_territory) continue;
          territory = t->id;
        }
        // One failed evaluation ends all three loops, but effects already applied stay and the
        // reversals collected so far are still added below.
        if (!Evaluate(ref, e, player, company, territory, error, &last)) {
          outcome = 0;
          break;
        }
        EventRecord* now = ref.Get();
        // A dry run goes no further, yet it still evaluates the remaining combinations and so can
        // meet an error in any of them.
        if (!now || !apply) continue;
        const bool fires = last != 0 || (type == kTriggerText && e.report_even_if_false);
        if (!fires) continue;
        // has_fired is set further down inside this loop, so a fire_once event acts for the first
        // combination that passes and is skipped for the others.
        if (now->fire_once && now->has_fired && type != kTriggerRequest && type != kTriggerText) continue;

        std::string texts[3];
        if (const EventTexts* t = EventTextsOfRecord(now))
          for (int i = 0; i < 3; ++i) texts[i] = t->texts[i];
        for (std::string& text : texts) EventFillPlaceholders(&text, player, company, territory, last);

        int32_t answer = 0;
        bool asked = false;
        // This limits the message only: effects for another machine's player or company are still
        // applied here.
        const bool forThisMachine = (player && static_cast<int32_t>(player) == g_CurrentPlayerId) ||
                                    (company && static_cast<int32_t>(company) == g_CurrentCompanyId) ||
                                    (!player && !company) || type == kTriggerText;
        if (texts[0].size() >= 2 && (!e.message_once || !messageShown) && forThisMachine) {
          if (EventTextBuffer) {
            AppendToTextBuffer(texts[0]);
          } else {
            // Set for the whole firing, so message_once silences later combinations. EndOfScenario
            // also reads it, to know whether the end has already been told.
            messageShown = true;
            bool asEnd = false;
            // A question the player is asked leaves the end to his answer:
            // it is asked even when its first answer ends the scenario.
            const bool question = e.message_mode == kMessageQuestion && NetPlayerCount() < 2;
            if (!question && SetHasEndEffect(e, false)) {
              const uint32_t end = EventEndPlayer(player, company);
              // The message becomes the end text when the end concerns the current player, or when
              // someone else wins by codes 1 to 3. Code 4 for another player ends nothing here, so
              // its message is shown in the ordinary way.
              asEnd = end != 0 && (static_cast<int32_t>(end) == g_CurrentPlayerId || SetHasEndEffect(e, true));
            }
            if (asEnd) {
              if (g_GameState.scenario_result == 0) g_ScenarioEndText = texts[0];
            } else {
              asked = EventShowMessage(&e, texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), &answer);
            }
          }
        }
        // A text firing only reads: a page drawn on one machine must not
        // make its saved game differ from a peer's.
        if (type != kTriggerText)
          if (EventRecord* r = ref.Get()) r->has_fired = 1;
        // These firings stop after the message. All but the text type have been marked as fired by
        // now, even in test mode.
        if (g_EventTestMode || e.local_company_only || e.local_player_only || type == kTriggerRequest ||
            type == kTriggerText)
          continue;
        const int set = answer ? 1 : 0;
        EffectContext ctx{player, company, territory, last, &texts[0], &messageShown, asked, false, false, false};
        // Ascending order matters: codes 1 to 4 run early and may set ctx.player for the rest.
        // After a liquidation or retirement the remaining codes are dropped.
        for (int code = 0; code < kEffectCodeCount && !ctx.liquidated && !ctx.retired; ++code) {
          const int8_t p = e.effects[set][code];
          if (p) EventApplyEffect(&ctx, code, p);
        }
        if (ctx.liquidated) {
          // The roster has shrunk: the next company now stands at this index.
          companyLiquidated = true;
          // Cancels the loop's own step so that the company now at this index is not missed. At
          // index 0 the unsigned counter wraps and the increment brings it back to 0.
          if (e.scope_companies) --ci;
          break;
        }
        if (ctx.retired) {
          playerRetired = true;
          // As with companies, the next player has moved into this index; the retired player's
          // remaining companies are skipped.
          if (e.scope_players) --pi;
          break;
        }
        if (ctx.modifierApplied && !e.effects_permanent[set])
          reversals.push_back(MakeReversal(e, set, ctx.player, ctx.company, territory));
      }
    }
  }

  // Front of the pending list first: the latest reversal is added first.
  for (auto it = reversals.rbegin(); it != reversals.rend(); ++it) {
    // The temporary record is destroyed whether or not the pool accepted it. Adding waits until
    // the walk is over, so the pool does not grow from reversals while combinations are being
    // visited.
    if (!EventAddToPool(*it)) LogPrint("Event pool full: a reversal is dropped");
    EventDestroy(*it, 1);
  }
  // This is the value of the last combination evaluated, not of one that fired, and 0 if none was
  // reached.
  if (value) *value = last;
  return outcome;
}

void EventsFire(int32_t triggerType) {
  if (g_MapEditorFlag || !g_EventPool) return;
  const uint8_t result = g_GameState.scenario_result;
  // The events that exist now: reversals made on the way wait for the next
  // firing of their type.
  std::vector<uint32_t> ids;
  ids.reserve(g_EventPool->usedCount);
  for (uint32_t n = 0; n < g_EventPool->usedCount; ++n)
    if (const uint32_t id = EventIdOf(EventNth(n))) ids.push_back(id);
  for (uint32_t id : ids) {
    // Checked at each turn because an earlier event's effects may have removed this one or changed
    // its type.
    if (!EventIsLive(id) || GetEvent(id)->trigger_type != static_cast<uint32_t>(triggerType)) continue;
    char text[512];
    ConditionErrorText error{text, sizeof text, 0};
    int32_t value = 0;
    // The return value and error text are dropped, so an event whose condition fails does not keep
    // the following ones from firing.
    TriggerEventFire(GetEvent(id), &value, &error, 1);
    if (g_GameState.scenario_result != result) break;
  }
}

void EventsFireTextTrigger(char* buffer, size_t size) {
  if (!buffer || !size) return;
  // Emptied first, so the caller gets a valid empty string even when no event writes.
  buffer[0] = 0;
  EventTextBuffer = buffer;
  g_EventTextBufferSize = size;
  EventsFire(kTriggerText);
  EventTextBuffer = nullptr;
  g_EventTextBufferSize = 0;
}

// Returns 1 only if the condition compiles and the dry run meets no error. A null newCondition
// compiles the stored text again.
int EventPrepareCondition(EventRecord* event, const char* newCondition, ConditionErrorText* error) {
  if (!event) return 0;
  EventTexts* t = EventTextsOfRecord(event);
  // A condition no game file could hold is refused before anything changes.
  const std::string condition = newCondition ? std::string(newCondition) : t->condition;
  if (!EventTextFits(condition)) {
    ConditionFailText(error, kErrorConditionTooLong, "The condition is longer than 65,535 characters.");
    return 0;
  }
  uint32_t count = 0;
  uint32_t* kinds = nullptr;
  int32_t* values = nullptr;
  int compiled = ConditionCompile(condition.c_str(), &count, &kinds, &values, error);
  if (compiled && !EventTokensFit(count)) {
    std::free(kinds);
    std::free(values);
    ConditionFailText(error, kErrorConditionTooLong, "The condition has more than 16,384 tokens.");
    return 0;
  }
  // A class test of a plain value is refused here, as a compile error is:
  // the trial firing below may evaluate nothing (no record in scope, or an
  // event of the other game kind).
  if (compiled && !ConditionCheckClassTests(count, kinds, error)) {
    std::free(kinds);
    std::free(values);
    compiled = 0;
  }
  t = EventTextsOfRecord(event);
  // The text is stored even when compiling failed, with the tokens emptied, so tokens of an older
  // condition never remain beside a newer text.
  t->condition = condition;
  t->tokenKinds.clear();
  t->tokenValues.clear();
  event->token_count = 0;
  if (!compiled) return 0;
  t->tokenKinds.assign(kinds, kinds + count);
  t->tokenValues.assign(values, values + count);
  std::free(kinds);
  std::free(values);
  event->token_count = count;
  // The uses words are rebuilt from the tokens, but the scope words are only switched on: a scope
  // chosen earlier stays although the new condition does not need it.
  event->uses_territory = event->uses_company = event->uses_player = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const TriggerKeyword& k = g_TriggerKeywords[t->tokenKinds[i]];
    if (k.needsTerritory) event->uses_territory = event->scope_territories = 1;
    if (k.needsCompany) event->uses_company = event->scope_companies = 1;
    if (k.needsPlayer) event->uses_player = event->scope_players = 1;
  }
  int32_t value = 0;
  return TriggerEventFire(event, &value, error, 0) != 0;
}
