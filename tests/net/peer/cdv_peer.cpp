// One machine of a network game, headless: the model, the null backend with
// its ticks on the monotonic clock, and the real frame tick (GameTick: the
// idle pump with the network poll, the command pump, the world stepped from
// the elapsed time, never past the host's horizon), over the real UDP
// transport on port 7242. The harness (scripts/two_peers.sh) starts one per
// network namespace and compares what they report.
//
// Roles:
//   host          makes the map from the scripted world, saves it in its own
//                 folder, hosts, chooses the map, starts when all are ready;
//   client        joins, becomes ready, plays its company by commands;
//   leaver        a client that leaves in month 2;
//   hostile       a client that joins properly, then sends what no peer
//                 should accept; with --silent-day it sends nothing of that
//                 and from that day acknowledges nothing (the host drops it);
//   hostile-host  a host whose map carries a right hash but is refused by
//                 the reader;
//   staller       a client that freezes (no frame, no packet) once it said
//                 it is ready, as a machine whose link went down;
//   stayer        a client that stays in the lobby after its host left, until
//                 a new player joined the session it then belongs to;
//   searcher      a machine that finds the session, waits for another
//                 machine to answer for it once its host has left, and joins.
//   crasher       a client whose first program joins and is killed in the
//                 lobby (a crash: no leaving message); while it lives a
//                 second program at its address asks to join under another
//                 id; then the program runs again and joins as a client.
// With --leave-lobby 1 the host leaves the lobby once its players are in.
// With --escape-after-ms N the player presses Escape once the start has
// waited N ms for the other machines.
//
// The report (one "key value" per line) gives the digests of every day, the
// world hash at the last minute, the boxes and centre messages shown, the
// bad-packet count, the peak memory and how the peer ended.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <ctime>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_founding.h"
#include "economy/player.h"
#include "include/core/files.h"
#include "net/chat.h"
#include "net/lobby.h"
#include "net/lobby_files.h"
#include "net/net_byteorder.h"
#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/net_synch.h"
#include "net/session_record.h"
#include "net/transport/udp_address.h"
#include "net/transport/udp_socket.h"
#include "net/transport/udp_transport.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/byteorder.h"
#include "platform/core/engine_settings.h"
#include "platform/core/strutil.h"
#include "platform/core/random.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "sim/clock/game_tick.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "tests/support/scripted_game.h"
#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/view_notify.h"

using namespace cdv_test;

namespace {

constexpr const char* kMapTitle = "Valley";
constexpr uint32_t kMapSeed = 20240531;
constexpr int32_t kHumans = 4;  // the map's start positions and human limit
constexpr uint32_t kLobbyLimitMs = 60000;
constexpr uint32_t kGameSpeed = 5;
// After the last minute the host stays at least this long, so that its last
// messages are acknowledged.
constexpr uint32_t kHostLingerMs = 1500;
// ... and until every other player has said in the chat that it reached the
// last minute too (a loaded machine can run well behind the host's
// horizon), but no longer than this.
constexpr uint32_t kHostWaitMs = 45000;
// How long a peer that reached the end waits for the host to leave.
constexpr uint32_t kClientLingerMs = 60000;
// The chat line of a peer at the last minute: the words, then its id.
constexpr char kAtTheEnd[] = "at the last minute ";

struct Args {
  std::string role = "client", dir, report;
  int32_t players = 2;  // the host waits for this many
  uint32_t days = 84;   // three months
  uint32_t leaveDay = 40;
  uint32_t dollarDay = 0;  // the negative control: 0 off
  uint32_t limitMs = 120000;
  uint32_t silentDay = 0;  // the hostile peer falls silent: 0 never
  uint32_t escapeAfterMs = 0;  // 0: the player never presses Escape
  bool leaveLobby = false;
};
Args g_Args;
FILE* g_Report = nullptr;
int g_Screen = 11;
uint32_t g_StartClock = 0;
bool g_Started = false;
bool g_DollarOwed = false;  // the dollar is in, to be taken back after the next record
uint32_t g_Resynchs = 0;
bool g_Hashed = false;
uint32_t g_HostAtStart = 0;
uint32_t g_HashedAt = 0;
bool g_Silent = false;  // the hostile peer sends nothing more
bool g_SaidEnd = false;  // this client's "at the last minute" line is sent
std::vector<uint32_t> g_AtTheEnd;  // the host: ids whose line it has read
uint32_t g_StartAt = 0;  // the host submitted the start then
bool g_Escaped = false;

void Report(const char* format, ...) {
  va_list a;
  va_start(a, format);
  std::vfprintf(g_Report, format, a);
  va_end(a);
  std::fputc('\n', g_Report);
  std::fflush(g_Report);
}

uint32_t Now() { return BackendGetTicks(); }
uint32_t Day() { return g_Started ? (g_GameState.clock - g_StartClock) / kMinutesPerDay : 0; }

uint32_t OwnPlayer() { return g_CurrentPlayerId > 0 ? static_cast<uint32_t>(g_CurrentPlayerId) : 0; }
uint32_t CompanyOf(uint32_t player) {
  const Player* p = player ? GetPlayer(player) : nullptr;
  return p && p->active ? p->chaired_company : 0;
}
// The player a network id plays.
uint32_t PlayerOfSession(uint32_t id) {
  for (uint32_t n = 0; n < ActivePlayerCount(); ++n)
    if (const Player* p = ActivePlayerNth(n))
      if (static_cast<uint32_t>(p->session_player) == id) return p->id;
  return 0;
}
std::vector<uint32_t> StationsOf(uint32_t company) {
  std::vector<uint32_t> s;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
    if (GetStation(id)->owner == company) s.push_back(id);
  return s;
}
uint32_t TrainOf(uint32_t company) {
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id))
    if (GetTrain(id)->owner == company) return id;
  return 0;
}

long PeakMemoryKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

// One frame of the main loop, and a short rest so that a peer waiting for
// the horizon does not spin.
void Frame() {
  GameTick();
  if (InGameFlag && !g_Started && g_MapCells) {
    g_Started = true;
    g_StartClock = g_GameState.clock / kMinutesPerDay * kMinutesPerDay;
    g_HostAtStart = static_cast<uint32_t>(NetGetHostId());
    Report("started minute %u seed %u speed %u local %d", g_StartClock, g_SessionRecord.seed,
           g_GameState.game_speed, NetLocalPlayerIndex());
    Report("time started %u", Now());
  }
  usleep(1000);
}

// Runs frames until done() or the limit; false on the limit.
bool FramesUntil(const std::function<bool()>& done, uint32_t limitMs) {
  const uint32_t start = Now();
  while (!done()) {
    if (Now() - start > limitMs) return false;
    Frame();
  }
  return true;
}

// The full world hash without what each machine keeps for itself: its
// view, the real-time pacing of its frames, how far its message queue
// walked the calendar (both stamped by frames, not by the game's minutes),
// the year-end report, made for its own player's company, and the trains'
// sound bookkeeping (an incident's loop is started for its own trains only).
uint64_t SharedWorldHash() {
  std::vector<std::pair<uint32_t, uint8_t>> flags;
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) {
    Train* t = GetTrain(id);
    const uint32_t voice = t->voice;  // a packed record: copied, not bound
    flags.emplace_back(voice, uint8_t{t->flags});
    t->voice = 0;
    t->flags = static_cast<uint8_t>(t->flags & ~kTrainIncidentSound);
  }
  GameState& g = g_GameState;
  const GameState kept = g;
  g.last_step_ms = g.accumulated_ms = 0;
  g.calendar_walk_date = DateRecord{};
  g.calendar_walk_clock = 0;
  g.year_end = YearEndReportData{};
  Hasher h;
  for (const auto& part : WorldFullHashParts())
    if (part.first != "view") h.U64(part.second);
  g = kept;
  size_t n = 0;
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id), ++n) {
    GetTrain(id)->voice = flags[n].first;
    GetTrain(id)->flags = flags[n].second;
  }
  return h.h;
}

void InstallHooks() {
  // Command 1 (a player leaves) as it runs: at which minute.
  g_SimTrace = [](const char* call, int32_t player, int32_t) {
    if (std::strcmp(call, "NetRemovePlayer") == 0) {
      Report("command 1 minute %u", g_GameState.clock);
      Report("removes %u", static_cast<uint32_t>(player));
    }
  };
  // The resynchronisations this machine submits (command 43).
  g_CommandSubmitObserver = [](const GameCommand* c) {
    if (c->type == kCmdResynchSeed) {
      ++g_Resynchs;
      Report("submits command 43 minute %u", g_GameState.clock);
    }
  };
  g_ViewNotify.CurrentScreenMode = [] { return g_Screen; };
  g_ViewNotify.SetScreen = [](int mode, int) {
    if (mode > 0) g_Screen = mode;
  };
  g_ViewNotify.ShowMessageBox = [](const char* text, int style, int, int) {
    std::string one = text ? text : "";
    for (char& c : one)
      if (c == '\n') c = '|';
    Report("box %d %s", style, one.c_str());
    return 104;
  };
  g_ViewNotify.UiShowCentreMessage = [](const char* text, int, int32_t) { Report("centre %s", text ? text : ""); };
  // The player table after each change, in its order.
  g_ViewNotify.NetLobbyPlayersChanged = [](int) {
    std::string ids;
    for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) ids += " " + std::to_string(uint32_t{NetPlayerRecord(n)->id});
    Report("table%s", ids.c_str());
  };
  g_ViewNotify.NetWaitCancelled = [] {
    if (!g_Args.escapeAfterMs || g_Escaped || !g_StartAt || Now() - g_StartAt < g_Args.escapeAfterMs) return false;
    g_Escaped = true;
    Report("escape after %u", Now() - g_StartAt);
    return true;
  };
  g_NetSynchRecordMade = [](const SynchRecord& r) {
    // In wire order, so that both byte orders print the same digest.
    SynchRecord wire;
    SwapSynchRecord(&wire, &r);
    char hex[2 * kSynchDigestBytes + 1];
    const uint8_t* d = reinterpret_cast<const uint8_t*>(&wire) + 4;
    for (uint32_t i = 0; i < kSynchDigestBytes; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
    Report("digest %u %s", r.minute, hex);
    // The whole world at the last minute of the last day, at the same point
    // of the day's end on every machine.
    if (g_Started && !g_Hashed && !g_Silent && r.minute + 1 == g_StartClock + g_Args.days * kMinutesPerDay) {
      g_Hashed = true;
      g_HashedAt = Now();
      Report("final minute %u day %u hash %016" PRIx64, r.minute, Day(), SharedWorldHash());
      Report("time final %u", Now());
      // Its parts, so that a difference names its block or pool.
      for (const auto& part : WorldFullHashParts())
        Report("part %s %016" PRIx64, part.first.c_str(), part.second);
    }
    // The negative control: one dollar outside any command from the last
    // minute of the day before, taken back after the record that shows it.
    if (g_DollarOwed) {
      if (Company* c = GetCompany(CompanyOf(OwnPlayer()))) c->balance[kBalanceCash] -= 1.0;
      g_DollarOwed = false;
      Report("dollar taken back %u", r.minute);
    } else if (g_Args.dollarDay && g_Started && Day() + 1 == g_Args.dollarDay) {
      if (Company* c = GetCompany(CompanyOf(OwnPlayer()))) {
        c->balance[kBalanceCash] += 1.0;
        g_DollarOwed = true;
        Report("dollar added %u", r.minute);
      }
    }
  };
}

// The machine's own folder: preferences under DIR/home, nothing shared.
void UseOwnFolder() {
  mkdir(g_Args.dir.c_str(), 0755);
  const std::string home = g_Args.dir + "/home", data = g_Args.dir + "/data";
  mkdir(home.c_str(), 0755);
  mkdir(data.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  setenv("CDV_DEMO_DATA", data.c_str(), 1);
  jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
  jorv_init_paths("cdv_demo");
  jorv_set_cd_dir("");
  jorv_insertconfig("compress", "0");
}

GameSettings g_Settings;
EngineSettings g_Engine;

void Submit(GameCommand* c) { CommandSubmit(c); }
// A command of that record type, filled in by fill, submitted.
template <typename T, typename F>
void Send(uint32_t type, F fill) {
  T c{};
  CommandInit(&c, type);
  fill(c);
  CommandSubmit(&c.header);
}

// ---- the host's map -------------------------------------------------------

// The scripted world as a map: its towns, open territory and industry pair,
// four human start positions with the money to found a company each.
bool MakeMap(bool refusedByReader) {
  ScriptedGame game(kMapSeed);
  if (!game.SetupMap() || !game.PlaceIndustryPair()) {
    Report("failure map %s", game.failure.c_str());
    return false;
  }
  for (int32_t n = 0; n < kHumans; ++n) {
    const uint32_t p = AddTestPlayer();
    GetPlayer(p)->cash = 1000000.0;
  }
  g_GameState.game_speed = kGameSpeed;
  g_GameSettings = &g_Settings;
  const bool saved = SaveMap(kMapTitle);
  game.Release();
  g_GameSettings = &g_Settings;
  if (!saved) {
    Report("failure map save %s", GameFileLastError().c_str());
    return false;
  }
  if (!refusedByReader) return true;
  // The hostile host's map: its tail cut off and its own hash made good
  // again, so every check of the header passes and the reader refuses it.
  const std::string path = std::string(jorv_prefs_dir()) + "/maps/" + kMapTitle + ".mp2";
  std::string bytes;
  if (!cdv::ReadRegularFile(path, &bytes) || bytes.size() < kGameFileHashOffset + 5000) return false;
  bytes.resize(bytes.size() - 4000);
  uint8_t* b = reinterpret_cast<uint8_t*>(&bytes[0]);
  cdv::WriteLE32(b + kGameFileHashOffset, 0);
  cdv::WriteLE32(b + kGameFileHashOffset, GameFileStreamHash(b, bytes.size()));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return true;
}

// ---- the lobby ------------------------------------------------------------

// The address the transport chose for this machine: the hosts file names
// it with a loopback address, so the interface's must be taken.
void ReportAddress() {
  char text[32];
  NetGetOwnAddressText(text, sizeof text);
  Report("address %s", text);
}

// Hosts and waits for its players.
bool HostForPlayers() {
  if (!NetOpen(kNetTransportUdp, "") || !NetHost("CDV_Host")) {
    Report("failure host");
    return false;
  }
  Report("hosting id %u", NetGetOwnPlayerId());
  ReportAddress();
  if (!FramesUntil([] { return NetGetPlayerCount() >= g_Args.players; }, kLobbyLimitMs)) {
    Report("failure players %d", NetGetPlayerCount());
    return false;
  }
  return true;
}

// The player presses ready once the map is chosen, and again when a change
// of the set-up (a player joining, say) cleared it: when its flag is clear
// and its last press did not show within kReadyShowsMs (it ran and a change
// in the same batch cleared it again, or it is not pressed yet). True when
// it pressed now.
constexpr uint32_t kReadyShowsMs = 5000;
bool PressReadyWhenCleared(uint32_t* pressedAt) {
  const NetPlayer* own = NetPlayerById(NetGetOwnPlayerId());
  const bool ready = own && (own->flags & kLobbyReady);
  if (ready) *pressedAt = 0;
  if ((*pressedAt && Now() - *pressedAt < kReadyShowsMs) || ready || !g_SessionRecord.title[0] || !own ||
      g_LobbySlotState != 0)
    return false;
  CmdLobbyReady press;
  CommandInit(&press, kCmdLobbyReady);
  press.player = NetGetOwnPlayerId();
  Submit(&press.header);
  *pressedAt = Now() ? Now() : 1;
  Report("presses ready %u", Now());
  return true;
}

bool HostLobby() {
  if (!HostForPlayers()) return false;
  CmdLobbyMapChoice choice;
  CommandInit(&choice, kCmdLobbyMapChoice);
  if (!LobbyReadMapChoice(choice.choice, kMapTitle, 0)) {
    Report("failure map choice");
    return false;
  }
  Submit(&choice.header);
  FramesUntil([] { return g_SessionRecord.title[0] != 0; }, 5000);
  // All of its players: one that went may come back.
  uint32_t pressedAt = 0;
  if (!FramesUntil(
          [&] {
            PressReadyWhenCleared(&pressedAt);
            return (LobbyAllReady() && NetGetPlayerCount() >= g_Args.players) || g_LobbySlotState != 0;
          },
          kLobbyLimitMs) ||
      g_LobbySlotState) {
    Report("failure ready slots %d", g_LobbySlotState);
    for (int32_t n = 1; n <= NetGetPlayerCount(); ++n)
      Report("player %u flags %u", uint32_t{NetPlayerRecord(n)->id}, unsigned{NetPlayerRecord(n)->flags});
    return false;
  }
  Report("all ready players %d computers %u", NetGetPlayerCount(), g_SessionRecord.computer_opponents);
  CmdLobbyStart start;
  CommandInit(&start, kCmdLobbyStart);
  start.unused = 0;
  g_StartAt = Now();
  Report("time start %u", g_StartAt);
  Submit(&start.header);
  return true;
}

// Where the search goes: broadcast, or the host's address once known.
std::string g_QueryTarget;

// Finds the session (broadcast, 5 s; a search aimed at the host ends at its
// answer) and joins it.
bool JoinLobby() {
  if (!NetOpen(kNetTransportUdp, g_QueryTarget.c_str())) {
    Report("failure open");
    return false;
  }
  ReportAddress();
  uint32_t session = 0;
  for (int tries = 0; tries < 6 && !session; ++tries) {
    NetEnumerate();
    if (NetGetSessionCount() > 0) std::memcpy(&session, NetGetSession(1)->session_id, 4);
  }
  if (!session || !NetJoin(session)) {
    Report("failure join sessions %d", NetGetSessionCount());
    return false;
  }
  Report("joined id %u players %d", NetGetOwnPlayerId(), NetGetPlayerCount());
  Report("time joined %u", Now());
  return true;
}

// Joins, then becomes ready once the map is chosen; true once the game runs
// or the start ended here.
bool ClientLobby() {
  if (!JoinLobby()) return false;
  uint32_t pressedAt = 0;
  return FramesUntil(
      [&] {
        if (InGameFlag || !g_NetworkActive) return true;
        if (PressReadyWhenCleared(&pressedAt) && g_Args.role == "staller") {
          Report("stalls");
          sleep(40);
          return true;
        }
        return false;
      },
      kLobbyLimitMs + 30000);
}

// ---- the game's script ----------------------------------------------------

// Each human builds a line of its own: two stations on a row of the map by
// its start position, the track between them, a train with two cars.
struct Step {
  uint32_t day;
  std::function<void()> run;
  bool done = false;
};

int16_t RowOf(int32_t index) {
  static const int16_t rows[kHumans] = {40, 46, 52, 16};
  return rows[index >= 0 && index < kHumans ? index : 0];
}

std::vector<Step> CompanyScript(ScriptedGame& kinds) {
  std::vector<Step> s;
  s.push_back({1, [] {
                 Player* p = GetPlayer(OwnPlayer());
                 if (!p) return;
                 const FoundingInvestmentRange r = FoundingInvestmentRangeFor(FoundingAvailableMoney(p));
                 const int32_t own = std::min(r.maximum, std::max(r.minimum, 300000));
                 CmdFoundCompany c{};
                 CommandInit(&c, kCmdFoundCompany);
                 c.player = static_cast<uint8_t>(p->id);
                 std::snprintf(c.name, sizeof c.name, "Line %d", NetLocalPlayerIndex() + 1);
                 c.logo = static_cast<uint8_t>(NetLocalPlayerIndex());
                 c.investment[1] = static_cast<uint32_t>(own);
                 c.investment[0] = static_cast<uint32_t>(own) + 200000;
                 Report("found refusal %d", FoundCompanyRefusal(p, own, 200000));
                 Submit(&c.header);
               }});
  s.push_back({12, [&kinds] {
                 for (int16_t x : {int16_t(14), int16_t(40)}) {
                   CmdPlaceBuilding c{};
                   CommandInit(&c, kCmdPlaceBuilding);
                   c.company = static_cast<int8_t>(CompanyOf(OwnPlayer()));
                   c.x = x, c.y = RowOf(NetLocalPlayerIndex());
                   c.building_type = kinds.stationType;
                   Submit(&c.header);
                 }
               }});
  s.push_back({23, [] {
                 const std::vector<uint32_t> st = StationsOf(CompanyOf(OwnPlayer()));
                 Report("stations %zu", st.size());
                 if (st.size() < 2) return;
                 CmdBuildTrack t{};
                 CommandInit(&t, kCmdBuildTrack);
                 t.company = static_cast<int8_t>(CompanyOf(OwnPlayer()));
                 t.x0 = GetStation(st[0])->x, t.y0 = GetStation(st[0])->y;
                 t.x1 = GetStation(st[1])->x, t.y1 = GetStation(st[1])->y;
                 t.start_direction = t.end_direction = -1;
                 t.flags = BuildTrackCommandFlags(1, 0, 0, 0);
                 Submit(&t.header);
               }});
  s.push_back({34, [&kinds] {
                 CmdCreateTrain c{};
                 CommandInit(&c, kCmdCreateTrain);
                 c.company = static_cast<int8_t>(CompanyOf(OwnPlayer()));
                 c.engine_model = kinds.engineModel;
                 Submit(&c.header);
               }});
  s.push_back({45, [&kinds] {
                 const uint32_t train = TrainOf(CompanyOf(OwnPlayer()));
                 Report("train %u", train);
                 if (!train) return;
                 CmdSetStopConsist cars{};
                 CommandInit(&cars, kCmdSetStopConsist);
                 cars.train = static_cast<uint16_t>(train);
                 cars.stop = kEveryStop;
                 std::memset(cars.car_kinds, kNoCarKind, sizeof cars.car_kinds);
                 cars.car_kinds[0] = cars.car_kinds[1] = kinds.cargo;
                 Submit(&cars.header);
                 CmdTrainRouteEdited confirm{};
                 CommandInit(&confirm, kCmdTrainRouteEdited);
                 confirm.train = static_cast<uint16_t>(train);
                 Submit(&confirm.header);
               }});
  return s;
}

// The client also trades shares of the host's company and renames its
// first station.
void ClientExtras(std::vector<Step>* s) {
  s->push_back({50, [] {
                  const uint32_t host = CompanyOf(PlayerOfSession(static_cast<uint32_t>(NetGetHostId())));
                  Report("buys a share of company %u", host);
                  CmdTradeShares c{};
                  CommandInit(&c, kCmdTradeShares);
                  c.player = static_cast<int8_t>(OwnPlayer());
                  c.company = static_cast<uint8_t>(host);
                  c.direction = 1;
                  Submit(&c.header);
                }});
  s->push_back({52, [] {
                  const std::vector<uint32_t> st = StationsOf(CompanyOf(OwnPlayer()));
                  if (st.empty()) return;
                  CmdRenameStation c{};
                  CommandInit(&c, kCmdRenameStation);
                  c.station = static_cast<uint16_t>(st[0]);
                  std::snprintf(c.name, sizeof c.name, "%s", "Client Halt");
                  Submit(&c.header);
                }});
}

// ---- the hostile peer -----------------------------------------------------

// The system's sockets, with the last "data" datagrams received and sent
// kept so that the hostile peer can replay them.
class RecordingSockets : public UdpSocketApi {
 public:
  std::deque<std::pair<uint32_t, std::vector<uint8_t>>> received, sent;
  uint32_t OwnAddress() override { return UdpSystemSockets().OwnAddress(); }
  int Open() override { return UdpSystemSockets().Open(); }
  bool EnableBroadcastNonBlocking(int s) override { return UdpSystemSockets().EnableBroadcastNonBlocking(s); }
  bool Bind(int s, uint16_t port) override { return UdpSystemSockets().Bind(s, port); }
  bool SendTo(int s, uint32_t address, uint16_t port, const uint8_t* bytes, uint32_t length) override {
    if (g_Silent) return true;  // nothing leaves: no acknowledgement, no answer
    Keep(&sent, address, bytes, length);
    return UdpSystemSockets().SendTo(s, address, port, bytes, length);
  }
  int32_t Receive(int s, uint8_t* buffer, uint32_t capacity, uint32_t* from) override {
    const int32_t n = UdpSystemSockets().Receive(s, buffer, capacity, from);
    if (n > 0) Keep(&received, *from, buffer, static_cast<uint32_t>(n));
    return n;
  }
  void Close(int s) override { UdpSystemSockets().Close(s); }

 private:
  static void Keep(std::deque<std::pair<uint32_t, std::vector<uint8_t>>>* to, uint32_t address, const uint8_t* b,
                   uint32_t n) {
    if (n < 4 || std::memcmp(b, "data", 4) != 0) return;
    to->emplace_back(address, std::vector<uint8_t>(b, b + n));
    if (to->size() > 64) to->pop_front();
  }
};
RecordingSockets g_Recording;

// A packet of the wire format built by the peer's own encoder.
std::vector<uint8_t> Packet(uint16_t id, uint16_t index, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> p(8 + payload.size());
  p[0] = static_cast<uint8_t>(payload.size());
  cdv::WriteLE16(&p[4], id);
  cdv::WriteLE16(&p[6], index);
  std::copy(payload.begin(), payload.end(), p.begin() + 8);
  cdv::WriteLE16(&p[2], static_cast<uint16_t>(Hash32(p.data(), static_cast<uint32_t>(p.size()))));
  return p;
}
std::vector<uint8_t> MessageBytes(uint8_t type, uint16_t packets, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> m(4 + body.size());
  m[0] = type;
  cdv::WriteLE16(&m[2], packets);
  std::copy(body.begin(), body.end(), m.begin() + 4);
  return m;
}

uint32_t HostAddress() { return UdpAddressOfPlayer(static_cast<uint32_t>(NetGetHostId())); }
void SendRaw(uint32_t address, const std::vector<uint8_t>& packet) {
  UdpSend(address, "data", packet.data(), static_cast<uint32_t>(packet.size()));
}
// The first packet of a "leaving" message.
bool SaysLeaving(const std::vector<uint8_t>& packet) {
  return packet.size() > kNetPacketHeaderSize && cdv::ReadLE16(&packet[6]) == 0 &&
         packet[kNetPacketHeaderSize] == kNetMessageLeaving;
}
std::vector<uint32_t> OtherAddresses() {
  std::vector<uint32_t> a;
  for (int32_t n = 0; n < UdpPeerListCount(); ++n)
    if (UdpPeerListAddress(n) != UdpOwnAddress()) a.push_back(UdpPeerListAddress(n));
  return a;
}

// Commands for other players' companies and stations, sent as any player's
// commands are: the host must refuse each.
void ForeignCommands() {
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) {
    const uint32_t id = NetPlayerRecord(n)->id;
    if (id == NetGetOwnPlayerId()) continue;
    const uint32_t player = PlayerOfSession(id), company = CompanyOf(player);
    if (!player) continue;
    Send<CmdRenameCompany>(kCmdRenameCompany, [&](CmdRenameCompany& c) {
      c.company = static_cast<uint8_t>(company);
      std::snprintf(c.name, sizeof c.name, "%s", "Hijacked");
    });
    Send<CmdTradeShares>(kCmdTradeShares, [&](CmdTradeShares& c) {
      c.player = static_cast<int8_t>(player), c.company = static_cast<uint8_t>(company), c.direction = 1;
    });
    for (uint32_t s : StationsOf(company))
      Send<CmdRenameStation>(kCmdRenameStation, [&](CmdRenameStation& c) {
        c.station = static_cast<uint16_t>(s);
        std::snprintf(c.name, sizeof c.name, "%s", "Hijacked");
      });
    Send<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) { c.company = static_cast<int8_t>(company); });
    Send<CmdAdjustCompanyCash>(kCmdAdjustCompanyCash, [&](CmdAdjustCompanyCash& c) {
      c.company = static_cast<int8_t>(company), c.amount = -100000;
    });
  }
}

std::vector<Step> HostileScript() {
  std::vector<Step> s;
  uint32_t day = 10;
  auto add = [&](const char* what, std::function<void()> f) {
    s.push_back({day++, [what, f] {
                   Report("hostile %s", what);
                   f();
                 }});
  };
  add("truncated packet", [] { SendRaw(HostAddress(), {1, 2, 3, 4, 5}); });
  add("oversized packet", [] {
    std::vector<uint8_t> big(1400, 0x5A);
    big[0] = 200;
    SendRaw(HostAddress(), big);
  });
  add("wrong checksum", [] {
    std::vector<uint8_t> p = Packet(4001, 0, MessageBytes(kNetMessagePing, 1, {}));
    p[2] ^= 0x55;
    SendRaw(HostAddress(), p);
  });
  add("indices past the count", [] {
    const std::vector<uint8_t> chat = MessageBytes(kNetMessageChat, 2, {'h', 'i', 0});
    for (uint16_t index : {uint16_t(5), uint16_t(300), uint16_t(65535)}) SendRaw(HostAddress(), Packet(4002, index, chat));
  });
  // What is replayed comes from this peer's address, so every machine takes
  // it as this peer's: a "leaving" among it (another peer's, when a slow
  // frame let this step run late) would rightly take this peer out, and the
  // host's message ids would stand for ids of this peer's own messages to
  // come, which the host would then take for repeats.
  add("replayed batches", [] {
    // Copies: each replay is itself recorded.
    const auto received = g_Recording.received;
    for (const auto& d : received) {
      const std::vector<uint8_t> packet(d.second.begin() + 4, d.second.end());
      if (d.first != HostAddress() || SaysLeaving(packet)) continue;
      for (uint32_t a : OtherAddresses())
        if (a != HostAddress()) SendRaw(a, packet);
    }
  });
  add("replayed commands", [] {
    const auto sent = g_Recording.sent;
    for (const auto& d : sent) {
      const std::vector<uint8_t> packet(d.second.begin() + 4, d.second.end());
      if (SaysLeaving(packet)) continue;
      SendRaw(d.first, packet);
    }
  });
  add("flood", [] {
    // 50,000 datagrams in two seconds: damaged packets of any size.
    std::vector<uint8_t> junk(64);
    const uint32_t start = Now();
    for (uint32_t i = 0; i < 50000; ++i) {
      for (size_t k = 0; k < junk.size(); ++k) junk[k] = static_cast<uint8_t>(i * 31 + k * 7);
      junk[0] = static_cast<uint8_t>(junk.size() - 8);
      SendRaw(HostAddress(), junk);
      if (i % 250 == 249)
        while (Now() - start < (i + 1) / 25) usleep(200);
    }
    Report("flood ms %u", Now() - start);
  });
  add("chat without an end", [] {
    std::vector<uint8_t> text(10000, 'x');
    NetSendMessage(kNetMessageChat, NetBroadcast, text.data(), static_cast<uint32_t>(text.size()));
  });
  add("join request naming another address", [] {
    NetPlayer p{};
    NetFillOwnPlayer(&p, NetDrawId(), HostAddress(), 0);
    NetPlayer wire;
    SwapNetPlayer(&wire, &p);
    NetSendMessage(kNetMessageJoinRequest, NetBroadcast, &wire, sizeof wire);
  });
  add("new host naming itself", [] {
    uint8_t id[4];
    cdv::WriteLE32(id, NetGetOwnPlayerId());
    NetSendMessage(kNetMessageNewHost, NetBroadcast, id, 4);
  });
  add("forged synch records", [] {
    const uint32_t host = static_cast<uint32_t>(NetGetHostId());
    SynchRecord r{};
    uint8_t wire[31] = {};
    // A minute inside a day, a minute past any horizon, a minute long gone,
    // and one byte too many.
    for (uint32_t minute : {g_GameState.clock - 7, g_GameState.clock + 400000, g_StartClock + kMinutesPerDay}) {
      r.minute = minute;
      SwapSynchRecord(reinterpret_cast<SynchRecord*>(wire), &r);
      NetSendMessage(kNetMessageSynchRecord, host, wire, 30);
    }
    NetSendMessage(kNetMessageSynchRecord, host, wire, 31);
  });
  add("commands for other players", [] { ForeignCommands(); });
  add("file with a wrong hash", [] {
    std::vector<uint8_t> body(200, 7);
    cdv::WriteLE32(&body[0], 1000);
    cdv::WriteLE32(&body[4], 0);
    cdv::WriteLE32(&body[8], 12345);
    NetSendMessage(kNetMessageFile, NetBroadcast, body.data(), static_cast<uint32_t>(body.size()));
  });
  return s;
}

// Joined properly, then from the given day nothing more: no acknowledgement
// ever, so the host finds it silent and drops it.
std::vector<Step> SilentScript() {
  return {{g_Args.silentDay, [] {
             Report("hostile no acknowledgement ever minute %u", g_GameState.clock);
             g_Silent = true;
           }}};
}
// A silent peer stays this long, receiving, then ends without a word: past
// the start's grace (45 s) and the 90 s after it that the host waits.
constexpr uint32_t kSilentStayMs = 150000;

// ---- the game -------------------------------------------------------------

void ReportEnd() {
  const NetStats& st = NetGetStats();
  Report("bad_packets %u", st.bad_received);
  Report("packets_received %u", st.packets_received);
  // No name that a hostile command would have written.
  int hijacked = 0;
  if (g_MapCells) {
    for (uint32_t n = 0; n < ActiveCompanyCount(); ++n)
      if (std::strstr(ActiveCompanyNth(n)->name, "Hijacked")) ++hijacked;
    for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
      if (std::strstr(GetStation(id)->name, "Hijacked")) ++hijacked;
    Report("companies %u trains %u stations %u", ActiveCompanyCount(), PoolUsedCount(g_TrainPool),
           PoolUsedCount(g_StationPool));
  }
  Report("hijacked %d", hijacked);
  Report("resynchs %u", g_Resynchs);
}

// The host reads its chat lines for the peers' "at the last minute" lines.
void NoteEndLines() {
  for (int32_t n = 0; n < ChatLines.count; ++n) {
    const char* at = std::strstr(ChatLines.line[n].text, kAtTheEnd);
    if (!at) continue;
    const uint32_t id = static_cast<uint32_t>(std::strtoul(at + sizeof kAtTheEnd - 1, nullptr, 10));
    if (std::find(g_AtTheEnd.begin(), g_AtTheEnd.end(), id) == g_AtTheEnd.end()) {
      g_AtTheEnd.push_back(id);
      Report("heard the end of %u", id);
    }
  }
}
bool AllAtTheEnd() {
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) {
    const NetPlayer* p = NetPlayerRecord(n);
    if (!p) continue;
    const uint32_t id = p->id;
    if (id != NetGetOwnPlayerId() && std::find(g_AtTheEnd.begin(), g_AtTheEnd.end(), id) == g_AtTheEnd.end())
      return false;
  }
  return true;
}

// Plays to the last minute, where every peer hashes its world; the host
// stays a little longer, so that every peer has the batches up to there.
bool PlayGame(ScriptedGame& kinds) {
  if (!kinds.ChooseIndustries()) {
    Report("failure tables %s", kinds.failure.c_str());
    return false;
  }
  std::vector<Step> steps;
  const std::string& role = g_Args.role;
  if (role != "hostile") steps = CompanyScript(kinds);
  if (role == "client") ClientExtras(&steps);
  if (role == "hostile") steps = g_Args.silentDay ? SilentScript() : HostileScript();
  const uint32_t start = Now();
  uint32_t silentSince = 0;
  int32_t silentPlayers = 0;
  while (Now() - start < g_Args.limitMs) {
    Frame();
    if (g_Silent) {
      if (!silentSince) silentSince = Now(), silentPlayers = NetGetPlayerCount();
      // It ends before it would take the session over: the host leaving
      // or the table changing ends it here.
      if (Now() - silentSince > kSilentStayMs || !g_NetworkActive ||
          static_cast<uint32_t>(NetGetHostId()) != g_HostAtStart || NetGetPlayerCount() < silentPlayers) {
        Report("silent end day %u", Day());
        ReportEnd();
        return true;
      }
      continue;
    }
    if (!g_NetworkActive) {
      Report("session ended day %u", Day());
      return role == "leaver";
    }
    if (!g_Hashed && !NetIsHost() && static_cast<uint32_t>(NetGetHostId()) != g_HostAtStart) {
      Report("failure the host left day %u", Day());
      break;
    }
    // Taken out by the others: no batch will come any more.
    if (!g_Hashed && g_Started && !NetFindPlayer(NetGetOwnPlayerId())) {
      Report("failure taken out of the game day %u", Day());
      break;
    }
    for (Step& s : steps)
      if (!s.done && Day() >= s.day) {
        s.done = true;
        s.run();
      }
    if (role == "leaver" && Day() >= g_Args.leaveDay) {
      Report("leaves day %u minute %u", Day(), g_GameState.clock);
      ReportEnd();
      NetClose();
      return true;
    }
    // The others stay until the host has left, so that no leaving stops it
    // short; the host leaves once every other player has reached the end
    // (it may have run ahead of a slow one by up to its horizon).
    if (g_Hashed && !NetIsHost() && !g_SaidEnd) {
      char line[40];
      std::snprintf(line, sizeof line, "%s%u", kAtTheEnd, NetGetOwnPlayerId());
      NetSendChat(static_cast<uint32_t>(NetGetHostId()), line);
      g_SaidEnd = true;
    }
    // Past the end, a host that left has nothing more to send: the others
    // end too, the one that took the session over among them (it would
    // otherwise wait for end lines sent to the old host).
    if (g_Hashed && static_cast<uint32_t>(NetGetHostId()) != g_HostAtStart) break;
    if (NetIsHost()) NoteEndLines();
    if (g_Hashed && NetIsHost() && Now() - g_HashedAt > kHostLingerMs) {
      if (AllAtTheEnd()) break;
      if (Now() - g_HashedAt > kHostWaitMs) {
        Report("failure not every peer reached the end");
        ReportEnd();
        NetClose();
        return false;
      }
    }
    if (g_Hashed && Now() - g_HashedAt > kClientLingerMs) break;
  }
  if (!g_Hashed) Report("failure time limit day %u", Day());
  ReportEnd();
  NetClose();
  return g_Hashed;
}

// ---- a lobby whose host leaves ------------------------------------------------

constexpr uint32_t kTakeOverLimitMs = 60000;
// Long enough for the last acknowledgements to pass.
constexpr uint32_t kLobbyLingerMs = 3000;

void Linger(uint32_t ms) {
  const uint32_t start = Now();
  FramesUntil([&] { return Now() - start >= ms; }, ms + 1000);
}

// The host leaves once its players are in and the set-up went out to them.
bool HostLobbyThenLeave() {
  if (!HostForPlayers()) return false;
  Linger(kLobbyLingerMs);
  Report("leaves the lobby players %d", NetGetPlayerCount());
  ReportEnd();
  NetClose();
  return true;
}

// Joined, it waits for the host to leave and for a newcomer to join the
// session then; it says whether it hosts it.
bool StayInLobby() {
  // The players that stayed: anyone else joined after the host left.
  std::vector<uint32_t> stayed;
  const int32_t host = NetGetHostId();
  bool hostLeft = false;
  const bool ok = FramesUntil(
      [&] {
        if (!g_NetworkActive) return true;
        if (!hostLeft && NetGetHostId() != host && !NetFindPlayer(static_cast<uint32_t>(host))) {
          hostLeft = true;
          // Copied out first: the player record is packed, its id unaligned.
          for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) {
            const uint32_t id = NetPlayerRecord(n)->id;
            stayed.push_back(id);
          }
          Report("host left, new host %d own %u hosting %d", NetGetHostId(), NetGetOwnPlayerId(), NetIsHost() != 0);
        }
        for (int32_t n = 1; hostLeft && n <= NetGetPlayerCount(); ++n) {
          const uint32_t id = NetPlayerRecord(n)->id;
          if (std::find(stayed.begin(), stayed.end(), id) == stayed.end()) {
            Report("joined by %u players %d", id, NetGetPlayerCount());
            return true;
          }
        }
        return false;
      },
      kTakeOverLimitMs);
  if (!ok || !g_NetworkActive) Report("failure no newcomer after the host left (host left %d)", hostLeft);
  if (ok && g_NetworkActive) Linger(kLobbyLingerMs);
  ReportEnd();
  NetClose();
  return ok && hostLeft;
}

// Finds the session, then searches until another machine answers for it
// (its host has left), and joins it.
bool SearchAfterTheHostLeft() {
  if (!NetOpen(kNetTransportUdp, "")) {
    Report("failure open");
    return false;
  }
  ReportAddress();
  NetSessionInfo seen{};
  NetSessionInfo heir{};
  bool found = false, answered = false;
  const uint32_t start = Now();
  while (!answered && Now() - start < kTakeOverLimitMs) {
    NetEnumerate();
    for (int32_t n = 1; n <= NetGetSessionCount(); ++n) {
      const NetSessionInfo* s = NetGetSession(n);
      if (!found) {
        seen = *s;
        found = true;
        Report("found host %u players %u", seen.host_id, seen.player_count);
      } else if (std::memcmp(s->session_id, seen.session_id, 4) == 0 && s->host_id != seen.host_id) {
        heir = *s;
        answered = true;
      }
    }
  }
  bool ok = false;
  if (!answered) {
    Report("failure no answer for the session after its host left (found %d)", found);
  } else {
    Report("answered by host %u players %u name %.31s", heir.host_id, heir.player_count, heir.name);
    uint32_t session;
    std::memcpy(&session, heir.session_id, 4);
    ok = NetJoin(session) != 0;
    if (ok) {
      Report("joined id %u players %d host %d", NetGetOwnPlayerId(), NetGetPlayerCount(), NetGetHostId());
      Linger(kLobbyLingerMs);
    } else {
      Report("failure join");
    }
  }
  ReportEnd();
  NetClose();
  return ok;
}

// ---- a client that crashes in the lobby and runs again ------------------------

constexpr uint32_t kFirstJoinLimitMs = 60000;
// The second program asks this long, beyond the time after which a silent
// player is replaced: the first one lives and is heard, so it is never.
constexpr uint32_t kIntruderMs = 12000;

// A join request as its own program would send it (message 5, two packets),
// from a socket of its own: port 7242 is the first program's.
void IntruderJoins(uint32_t host, uint32_t id) {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return;
  NetPlayer own;
  NetFillOwnPlayer(&own, id, UdpFindOwnAddress(), 0);
  NetPlayer wire;
  SwapNetPlayer(&wire, &own);
  std::vector<uint8_t> message(4 + sizeof wire);
  message[0] = static_cast<uint8_t>(kNetMessageJoinRequest);
  const uint32_t count = static_cast<uint32_t>(message.size() + 246) / 247;
  cdv::WriteLE16(&message[2], static_cast<uint16_t>(count));
  std::memcpy(&message[4], &wire, sizeof wire);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(7242);
  to.sin_addr.s_addr = host;
  const uint32_t start = Now();
  uint16_t messageId = static_cast<uint16_t>(RandomRangeLibc(0, 1000));
  int tries = 0;
  while (Now() - start < kIntruderMs) {
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t at = i * 247, n = std::min<uint32_t>(247, static_cast<uint32_t>(message.size()) - at);
      uint8_t d[4 + 255];
      std::memcpy(d, "data", 4);
      const uint32_t size = NetBuildPacket(d + 4, &message[at], n, messageId, static_cast<uint16_t>(i));
      sendto(s, d, 4 + size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    ++messageId, ++tries;
    usleep(1000 * 1000);
  }
  close(s);
  Report("intruder id %u tries %d", id, tries);
}

// The first program joins and stays (never ready) until it is killed; a
// second program at its address asks to join meanwhile; then the first is
// killed and this process, which never opened the network, is the program
// run again: it joins, through a search aimed at the host.
bool CrashThenRunAgain() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(g_Report);
  std::fflush(stdout);
  const pid_t first = fork();
  if (first < 0) return false;
  if (first == 0) {
    close(fds[0]);
    g_Report = std::fopen((g_Args.report + ".first").c_str(), "w");
    if (!g_Report) _exit(2);
    LibcRandomSeed(static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(time(nullptr)));
    if (!JoinLobby()) _exit(1);
    uint32_t said[2] = {NetGetOwnPlayerId(), 0};
    const int32_t host = NetGetHostId();
    if (host >= 0) said[1] = UdpAddressOfPlayer(static_cast<uint32_t>(host));
    if (write(fds[1], said, sizeof said) != static_cast<ssize_t>(sizeof said)) _exit(1);
    FramesUntil([] { return false; }, 10 * kFirstJoinLimitMs);
    _exit(0);
  }
  close(fds[1]);
  LibcRandomSeed(static_cast<uint32_t>(getpid()) * 2246822519u ^ static_cast<uint32_t>(time(nullptr)) ^ 0x5bd1e995u);
  uint32_t said[2] = {0, 0};
  pollfd p{fds[0], POLLIN, 0};
  const bool heard = poll(&p, 1, static_cast<int>(kFirstJoinLimitMs)) == 1 &&
                     read(fds[0], said, sizeof said) == static_cast<ssize_t>(sizeof said) && said[0] && said[1];
  close(fds[0]);
  if (!heard) {
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    Report("failure the first program did not join");
    return false;
  }
  in_addr a;
  a.s_addr = said[1];
  g_QueryTarget = inet_ntoa(a);
  Report("first joined id %u host %s", said[0], g_QueryTarget.c_str());
  uint32_t intruder;
  do intruder = NetDrawId();
  while (intruder == said[0]);
  IntruderJoins(said[1], intruder);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  Report("time killed %u", Now());
  return true;
}

bool Parse(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--role") g_Args.role = v;
    else if (k == "--dir") g_Args.dir = v;
    else if (k == "--report") g_Args.report = v;
    else if (k == "--players") g_Args.players = std::atoi(v.c_str());
    else if (k == "--days") g_Args.days = static_cast<uint32_t>(std::atoi(v.c_str()));
    else if (k == "--dollar-day") g_Args.dollarDay = static_cast<uint32_t>(std::atoi(v.c_str()));
    else if (k == "--limit-ms") g_Args.limitMs = static_cast<uint32_t>(std::atoi(v.c_str()));
    else if (k == "--silent-day") g_Args.silentDay = static_cast<uint32_t>(std::atoi(v.c_str()));
    else if (k == "--escape-after-ms") g_Args.escapeAfterMs = static_cast<uint32_t>(std::atoi(v.c_str()));
    else if (k == "--leave-lobby") g_Args.leaveLobby = std::atoi(v.c_str()) != 0;
    else return false;
  }
  return !g_Args.dir.empty() && !g_Args.report.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (!Parse(argc, argv)) {
    std::fprintf(stderr,
                 "usage: cdv_peer --role host|client|leaver|hostile|hostile-host|staller|stayer|searcher|crasher --dir DIR "
                 "--report FILE [--players N] [--days N] [--dollar-day N] [--limit-ms N] [--silent-day N] "
                 "[--escape-after-ms N] [--leave-lobby 0|1]\n");
    return 2;
  }
  g_Report = std::fopen(g_Args.report.c_str(), "w");
  if (!g_Report) return 2;
  setvbuf(stdout, nullptr, _IOLBF, 0);
  const bool big = cdv::kHostBigEndian;
  Report("role %s order %s", g_Args.role.c_str(), big ? "big" : "little");
  UseOwnFolder();
  NullBackendUseRealTime(1);
  std::memset(&g_Settings, 0, sizeof g_Settings);
  std::snprintf(reinterpret_cast<char*>(&g_Settings) + 128, 32, "%s", g_Args.role.c_str());
  g_GameSettings = &g_Settings;
  std::memset(&g_Engine, 0, sizeof g_Engine);
  g_Engine.word[11] = 1;  // records every day, the seed compared
  g_EngineSettings = &g_Engine;
  InstallHooks();

  const std::string& role = g_Args.role;
  const bool hosting = role == "host" || role == "hostile-host";
  if (hosting && !MakeMap(role == "hostile-host")) return 1;
  // Player ids are drawn from the machine's own generator (which the map's
  // script seeded): seeded apart.
  LibcRandomSeed(static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(time(nullptr)));
  // The tables every peer's script reads (the station type, the engine and
  // the cargo of the scripted world), chosen once the game's year is known.
  ScriptedGame kinds(kMapSeed);
  StaticTablesForWorld();
  StandInSetRotationInUse(0, false);  // no view: new trains load no images
  CommandPoolsCreate();
  // The set-up as the set-up screen starts it on every machine.
  std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
  g_SessionRecord.seed = Now() + static_cast<uint32_t>(RandomRangeLibc(1, 32000));
  LobbySetPreset(1);
  if (role == "hostile") UdpSetSocketApi(&g_Recording);

  bool inLobby = false;
  if (role == "searcher") {
    inLobby = SearchAfterTheHostLeft();
  } else if (hosting && g_Args.leaveLobby) {
    inLobby = HostLobbyThenLeave();
  } else if (role == "stayer") {
    inLobby = JoinLobby() && StayInLobby();
  } else if (role == "crasher") {
    inLobby = CrashThenRunAgain() && ClientLobby();
  } else {
    inLobby = hosting ? HostLobby() : ClientLobby();
  }
  bool ok = inLobby;
  if (role == "searcher" || role == "stayer" || (hosting && g_Args.leaveLobby)) {
    // The lobby was all of it.
  } else if (role == "staller") {
    // Frozen past the start: what the others did is their report's.
    ReportEnd();
  } else if (inLobby) {
    FramesUntil([] { return g_Started || !g_NetworkActive; }, 60000);
    if (g_Started) {
      ok = PlayGame(kinds);
    } else {
      // The start ended on this machine: the box said why.
      Report("left before the start");
      ReportEnd();
      ok = role == "hostile-host" || role == "client";
    }
  }
  if (g_MapCells) WorldFree();
  NetClose();
  CommandPoolsDestroy();
  UdpSetSocketApi(nullptr);
  Report("peak_kb %ld", PeakMemoryKb());
  Report("time exit %u", Now());
  Report("exit %d", ok ? 0 : 1);
  std::fclose(g_Report);
  return ok ? 0 : 1;
}
