/*
 * Formats, sends, stores and expires chat lines, and acts on words typed by a player alone. Text
 * to be sent or shown is cut to kChatTextLimit and, before display, made plain and wrapped in the
 * line format. In a game, lines end in ChatAddLine, which keeps them oldest first in ChatLines,
 * stamps them with ticks and posts the joined text through ChatRefresh. On the set-up screen they
 * become rows of the lobby list, of which just a count is kept here. ChatCommand runs the actions
 * of kCommandWords while fewer than two players are in the table.
 */
#include "net/chat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/net_message.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "scenario/end/scenario_end.h"
#include "scenario/events/event_firing.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_incidents.h"
#include "sim/trains/train_speed.h"
#include "world/buildings/building_production.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/city.h"
#include "world/towns/city_growth.h"
#include "world/towns/territory.h"

// The list owns each text as a malloc'd block; slots from count upwards hold no text.
ChatLineList ChatLines;
int32_t g_WrecksOff = 0;
int32_t g_AllEnginesOffered = 0;

namespace {

constexpr int32_t kSetupScreen = 11;
constexpr size_t kPlayerNameChars = 31;
// Room for the longest line: the format adds 10 characters and a NUL to name and text, so 16
// leaves five bytes spare and the closing brace is not cut off.
constexpr size_t kLineBytes = kChatTextLimit + kPlayerNameChars + 16;
constexpr uint32_t kCommandEngineModel = 39;
constexpr int32_t kAmountLarge = 100000000, kAmountSmall = 1000000;

// Reads at most 31 bytes, so a name without a NUL cannot run on; an id not in the table gives an
// empty name.
std::string PlayerName(uint32_t id) {
  const NetPlayer* p = NetPlayerById(id);
  if (!p) return std::string();
  const char* name = reinterpret_cast<const char*>(p->identity);
  return std::string(name, strnlen(name, kPlayerNameChars));
}

// The line of a sender in the player table; false for anyone else.
bool FormatFromPlayer(int32_t sender, const char* text, size_t length, char* out, size_t size) {
  // The sign is tested before the cast, which would turn -1 into a large, valid-looking id.
  if (sender < 0 || !NetPlayerById(static_cast<uint32_t>(sender))) return false;
  ChatFormatLine(out, size, PlayerName(static_cast<uint32_t>(sender)).c_str(), text, length);
  return true;
}

void Repaint() { g_ViewNotify.UiUpdateScreen(1, 0); }

void FreeLine(ChatLine* line) {
  std::free(line->text);
  line->text = nullptr;
}

// The host's cash commands, so that the books record the money as any
// adjustment (alone, this machine is its own host).
template <class Cmd>
void SubmitCash(uint32_t type, int8_t Cmd::*whose, int32_t id, int32_t amount) {
  // The member pointer lets one body fill either the player or the company field. The id is
  // narrowed to a signed byte, and the money moves when the command is carried out, not here.
  Cmd c{};
  CommandInit(&c, type);
  c.*whose = static_cast<int8_t>(id);
  c.amount = amount;
  CommandSubmit(&c.header);
}
void SubmitPlayerCash(int32_t amount) {
  SubmitCash(kCmdAdjustPlayerCash, &CmdAdjustPlayerCash::player, g_CurrentPlayerId, amount);
}
void SubmitCompanyCash(int32_t amount) {
  SubmitCash(kCmdAdjustCompanyCash, &CmdAdjustCompanyCash::company, g_CurrentCompanyId, amount);
}

void EndScenario(int32_t endText, uint8_t result) {
  g_ScenarioEndText = GetText(endText);
  ScenarioResult() = result;
}

// Does nothing without a pool or a current company. The four access bits are given in one call for
// each territory, and the screen is repainted once at the end.
void OpenEveryTerritory() {
  if (!g_TerritoryPool || g_CurrentCompanyId <= 0) return;
  const uint8_t every = kAccessTrains | kAccessTrack | kAccessBuildings | kAccessStations;
  for (uint32_t id = PoolFirst(g_TerritoryPool); id; id = PoolNext(g_TerritoryPool, id))
    SetTerritoryAccess(GetTerritory(id), every, 1, g_CurrentCompanyId, 0);
  Repaint();
}

// Trains of the current company (own) or of every other one.
template <class Act>
void ForTrains(bool own, Act act) {
  // Walks by ordinal until TrainNth gives null. Comparing the ownership test with own lets one
  // loop serve both sides: with own false, a train passes when its owner differs from the current
  // company.
  for (uint32_t n = 0; Train* t = TrainNth(n); ++n)
    if ((static_cast<int32_t>(t->owner) == g_CurrentCompanyId) == own) act(t);
}

struct CommandWord {
  int32_t text;  // 0: the fixed word
  void (*act)();
};

// In the order the words are tested.
const CommandWord kCommandWords[] = {
    {2722, [] { EndScenario(2720, 3); }},
    {2723, [] { EndScenario(2720, 2); }},
    {2724, [] { EndScenario(2720, 1); }},
    {2725, [] { EndScenario(2720, 3); }},
    {2726, [] { EndScenario(2721, kScenarioLost); }},
    {2727, [] { SubmitPlayerCash(kAmountLarge); }},
    {2728, [] { SubmitPlayerCash(kAmountSmall); }},
    {2729, [] { SubmitCompanyCash(kAmountLarge); }},
    {2730, [] { SubmitCompanyCash(kAmountSmall); }},
    {0, [] { g_WrecksOff = 1; }},
    {2731, OpenEveryTerritory},
    {2732, [] { g_FastTrains = 1; }},
    {2733, [] { ForTrains(true, [](Train* t) { TrainReplaceEngine(t, kCommandEngineModel, 1); }); }},
    {2734, [] { ForTrains(false, [](Train* t) { TrainCrash(t, 1); }); }},
    {2735, [] { g_AllEnginesOffered = 1; }},
    {2736, [] { g_FastProduction = 1; }},
    {2737, [] {
       // Set before the update call, so that the update already runs with the switch on.
       g_CityGrowthBoost = 1;
       EconomyUpdateIndustriesCities(1);
     }},
};
constexpr const char* kWrecksOffWord = "tumblex";

}  // namespace

void ChatFormatLine(char* out, size_t size, const char* name, const char* text, size_t length) {
  // Works on copies, because TextMakePlain changes its bytes in place. A null name or text counts
  // as empty, and strnlen stops at the limit when the text has no NUL.
  std::string n(name ? name : "", name ? strnlen(name, kPlayerNameChars) : 0);
  std::string t(text ? text : "", text ? strnlen(text, std::min(length, kChatTextLimit)) : 0);
  TextMakePlain(n.data(), n.size());
  TextMakePlain(t.data(), t.size());
  std::snprintf(out, size, "{[HJL]%s:  %s}", n.c_str(), t.c_str());
}

void NetSendChat(uint32_t destination, const char* text) {
  if (!text) return;
  const size_t length = strnlen(text, kChatTextLimit);
  const std::string body(text, length);
  NetSendMessage(kNetMessageChat, destination, body.c_str(), static_cast<uint32_t>(length + 1));
  char line[kLineBytes];
  ChatFormatLine(line, sizeof line, PlayerName(NetSessionOwnId()).c_str(), body.c_str(), length);
  ChatAddLine(line);
}

void NetShowChatLine(int32_t sender, const char* text, size_t length) {
  if (g_ViewNotify.CurrentScreenMode() == kSetupScreen)
    LobbyShowChatLine(sender, text, length);
  else
    ChatShowNetLine(sender, text, length);
}

void ChatShowNetLine(int32_t sender, const char* text, size_t length) {
  char line[kLineBytes];
  if (FormatFromPlayer(sender, text, length, line, sizeof line)) ChatAddLine(line);
}

namespace {
// Rows are only posted to the control, so this count is kept by hand; it must return to 0 with
// each fresh list, or rows would be removed from a list that is not full.
int32_t g_LobbyChatRows = 0;  // rows of the lobby's list now
}  // namespace

void LobbyChatListMade() { g_LobbyChatRows = 0; }

namespace {

// At 200 rows the removal is posted before the new row, so the count goes to 199 and back to 200.
void AddLobbyChatRow(const std::string& row) {
  if (g_LobbyChatRows >= kLobbyChatMaxRows) {
    g_ViewNotify.UiPostMessage(148, kLobbyChatListId, 0, 0);  // the oldest row goes
    --g_LobbyChatRows;
  }
  g_ViewNotify.UiPostTextMessage(146, kLobbyChatListId, row.c_str());
  ++g_LobbyChatRows;
}

// The row of a piece of the text after the row's start (the name, or an
// indent), in the line's format.
std::string LobbyRow(const std::string& start, const std::string& text, size_t n) {
  return "{[HJL]" + start + text.substr(0, n) + "}";
}

}  // namespace

void LobbyShowChatLine(int32_t sender, const char* text, size_t length) {
  if (sender < 0 || !NetPlayerById(static_cast<uint32_t>(sender))) return;
  // The list draws each row on one line: a line too long for it goes on in
  // the rows below, broken at a space where one is, so that none of it is
  // cut away.
  std::string name = PlayerName(static_cast<uint32_t>(sender));
  std::string rest(text ? text : "", text ? strnlen(text, std::min(length, kChatTextLimit)) : 0);
  TextMakePlain(name.data(), name.size());
  TextMakePlain(rest.data(), rest.size());
  Control* list = g_ViewNotify.UiFindControl(kLobbyChatListId);
  // Without a list control to measure with, everything fits and the text goes out as one row.
  auto fits = [list](const std::string& row) { return !list || g_ViewNotify.ListBoxRowTextFits(list, row.c_str()); };
  std::string start = name + ":  ";
  // Each round takes at least one character off rest, so the loop ends.
  for (;;) {
    if (rest.empty() || fits(LobbyRow(start, rest, rest.size()))) {
      AddLobbyChatRow(LobbyRow(start, rest, rest.size()));
      return;
    }
    // The longest piece that fits (at least one character), then back to
    // its last space.
    size_t lo = 1, hi = rest.size() - 1;
    while (lo < hi) {
      // Rounded up, so that the search moves on: with lo 4 and hi 5, rounding down would try 4
      // again and again.
      const size_t mid = (lo + hi + 1) / 2;
      if (fits(LobbyRow(start, rest, mid)))
        lo = mid;
      else
        hi = mid - 1;
    }
    size_t cut = lo;
    // The search includes position cut itself: if five characters of "hello world" fit, the space
    // at 5 is found and "hello" stays whole. A space at 0 is passed over, as it would give an
    // empty piece.
    const size_t space = rest.rfind(' ', cut);
    if (space != std::string::npos && space > 0) cut = space;
    AddLobbyChatRow(LobbyRow(start, rest, cut));
    // The space at the break is dropped, so the next row does not begin with it.
    rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
    start = "    ";
  }
}

void LobbySendChat(const char* text) {
  if (!text || IsBlank(text)) return;
  const size_t length = strnlen(text, kChatTextLimit);
  const std::string body(text, length);
  NetSendMessage(kNetMessageChat, NetBroadcast, body.c_str(), static_cast<uint32_t>(length + 1));
}

// The oldest line goes first when six are held, which keeps the new index within the array. The
// text is copied with its NUL, so the caller may reuse its buffer.
void ChatAddLine(const char* text) {
  if (ChatLines.count >= kChatMaxLines) ChatDropOldest();
  ChatLine& line = ChatLines.line[ChatLines.count++];
  const size_t n = std::strlen(text);
  line.text = static_cast<char*>(std::malloc(n + 1));
  std::memcpy(line.text, text, n + 1);
  line.arrived = BackendGetTicks();
  ChatRefresh();
  Repaint();
}

// Frees the first text and moves the others down one place. The vacated last slot is emptied,
// since its pointer now belongs to the slot below and must not be freed twice.
void ChatDropOldest() {
  if (ChatLines.count <= 0) return;
  FreeLine(&ChatLines.line[0]);
  for (int32_t i = 1; i < ChatLines.count; ++i) ChatLines.line[i - 1] = ChatLines.line[i];
  ChatLines.line[--ChatLines.count] = ChatLine{};
  ChatRefresh();
}

void ChatRefresh() {
  std::string shown;
  for (int32_t i = 0; i < ChatLines.count; ++i) {
    shown += ChatLines.line[i].text;
    shown += '\n';
  }
  g_ViewNotify.UiPostTextMessage(113, kChatAreaId, shown.c_str());
}

// Frees the texts and zeroes the count but posts nothing; the chat area changes with the next
// ChatRefresh.
void ChatClear() {
  for (int32_t i = 0; i < ChatLines.count; ++i) FreeLine(&ChatLines.line[i]);
  ChatLines = ChatLineList{};
}

// Lines are oldest first, so the loop stops at the first one young enough; an age of exactly 14000
// stays. The unsigned difference survives a wrap of the tick counter: arrived 0xFFFFFF00 and now
// 0x100 give 512.
void ChatExpireLines(int redraw) {
  const uint32_t now = BackendGetTicks();
  bool dropped = false;
  while (ChatLines.count > 0 && now - ChatLines.line[0].arrived > kChatLineLifeMs) {
    ChatDropOldest();
    dropped = true;
  }
  if (dropped && redraw > 0) Repaint();
}

bool TypedCommandsAllowed() { return NetGetPlayerCount() < 2; }

// There is no break after a match, so one text can set off several actions. A word that is null or
// empty in the language texts is skipped.
void ChatCommand(const char* text) {
  if (!text || !TypedCommandsAllowed()) return;
  for (const CommandWord& w : kCommandWords) {
    const char* word = w.text ? GetText(w.text) : kWrecksOffWord;
    if (word && *word && StrFind(text, word, 0)) w.act();
  }
}

// The player count is tested at each use, so a switch set while alone reads as off once a second
// player is in the table, though its value stays.
bool TypedSwitchOn(int32_t value) { return value != 0 && NetGetPlayerCount() < 2; }

void TypedSwitchesClear() {
  g_WrecksOff = 0;
  g_AllEnginesOffered = 0;
  g_FastTrains = 0;
  g_FastProduction = 0;
  g_CityGrowthBoost = 0;
}
