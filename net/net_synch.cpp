/*
 * Condenses the world into a 26-byte digest and, on the host, compares digests made for the same
 * game minute. NetSendSynchRecord makes this machine's record; the host hands it straight to
 * NetSynchCheck, while a client swaps its byte order and sends it to the host. There
 * NetReceiveSynchRecord filters it before it reaches the same check. The records share one history
 * table, and a difference in it ends in NetSendResynch, which drops the history and submits a new
 * seed.
 */
#include "net/net_synch.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/player.h"
#include "net/net_byteorder.h"
#include "net/net_message.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "world/buildings/building.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/view_notify.h"

void (*g_NetSynchRecordMade)(const SynchRecord& record) = nullptr;
// Zero makes the next NetSynchCheck wipe the table before using it, so dropping the history costs
// one assignment.
int32_t g_NetSynchHistoryValid = 0;

namespace {

SynchHistoryEntry g_History[kSynchHistoryEntries];

// Without settings this is false, which leaves day 1 of the month as the one day for records.
bool DailyRecords() { return g_EngineSettings && g_EngineSettings->word[11] != 0; }

// Turns the table's 1-based position into the 0-based index kept in the history; -1 when no player
// has the id.
int32_t PlayerIndex(uint32_t id) {
  for (int32_t n = 1; n <= NetGetPlayerCount(); ++n)
    if (NetPlayerRecord(n)->id == id) return n - 1;
  return -1;
}

// Rebuilds a record from digest bytes so that its fields can be compared one by one. The minute
// stays 0 and must not be read from the result.
SynchRecord Digest(const uint8_t* d) {
  SynchRecord r{};
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + 4, d, kSynchDigestBytes);
  return r;
}

}  // namespace

const SynchHistoryEntry* NetSynchHistory() { return g_History; }

// The sums must come out alike on every machine, so the order of the walks matters. Multiplying by
// 11 after each player makes the order count: cash of 100 then 200 gives (1100 + 200) * 11 =
// 14300, the reverse gives 25300.
void WorldSyncDigest(uint8_t* out) {
  SynchRecord r{};
  r.seed = static_cast<uint16_t>(GetRandomSeed());
  double v = 0;
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) {
    const Company* c = ActiveCompanyNth(n);
    if (!c) continue;
    v += CompanyBalanceItem(c, 0);
    v += 7 * CompanyIncomeThisYear(c, 13);
    v = (v + 3 * CompanyIncomeThisYear(c, 14)) * 11;
  }
  r.company_money = v;
  double w = 0;
  for (uint32_t n = 0; n < ActivePlayerCount(); ++n)
    if (const Player* p = ActivePlayerNth(n)) w = (w + p->cash) * 11;
  r.player_money = w;
  uint32_t t = 0;
  ForEachInPoolOrder(g_TrainPool, [&](uint32_t id) {
    const Train* train = GetTrain(id);
    t += 3u * train->fuel_work;
    // Position is read through the lead unit, so the train must be on the map and that unit live;
    // otherwise just its fuel work counts.
    if (train->on_map && TrainUnitIsLive(train->lead_unit))
      t += static_cast<uint32_t>(GetTrainUnit(train->lead_unit)->position);
  });
  r.train_value = t;
  uint32_t b = 0;
  ForEachInPoolOrder(g_BuildingPool, [&](uint32_t id) {
    const Building* k = GetBuilding(id);
    if (k->destroyed || k->preview) return;
    // The cast through int32_t gives negative coordinates a defined wrap in the unsigned sum: an x
    // of -1 takes 3 off the total.
    b += 11u * k->type + 3u * static_cast<uint32_t>(static_cast<int32_t>(k->x)) +
         7u * static_cast<uint32_t>(static_cast<int32_t>(k->y)) + k->id + k->station;
    if (k->station && StationIsLive(k->station)) {
      const Station* s = GetStation(k->station);
      // The weight i shows prices swapped between kinds: levels 5 and 8 at kinds 1 and 2 add 21,
      // swapped they add 18.
      for (uint32_t i = 0; i < kStationCargoKinds; ++i) b += i * s->price_level[i];
    }
  });
  r.building_value = b;
  std::memcpy(out, reinterpret_cast<const uint8_t*>(&r) + 4, kSynchDigestBytes);
}

void NetSendSynchRecord() {
  if (!g_NetworkActive || NetGetPlayerCount() < 2) return;
  if (!DailyRecords() && g_GameState.date.day != 1) return;
  SynchRecord r{};
  r.minute = g_GameState.clock;
  // The digest lands behind the four bytes of the minute, which therefore survives the write.
  WorldSyncDigest(reinterpret_cast<uint8_t*>(&r) + 4);
  if (g_NetSynchRecordMade) g_NetSynchRecordMade(r);
  if (NetIsHost()) return NetSynchCheck(NetGetOwnPlayerId(), r);
  const int32_t host = NetGetHostId();
  if (host < 0) return;
  SynchRecord wire;
  SwapSynchRecord(&wire, &r);
  NetSendMessage(kNetMessageSynchRecord, static_cast<uint32_t>(host), &wire, sizeof wire);
}

// One pass over the table both compares the new record with those of its minute and finds the slot
// to overwrite.
void NetSynchCheck(uint32_t sender, const SynchRecord& record) {
  if (NetGetPlayerCount() <= 1) return;
  if (!g_NetSynchHistoryValid) {
    std::memset(g_History, 0, sizeof g_History);
    g_NetSynchHistoryValid = 1;
  }
  const int32_t index = PlayerIndex(sender);
  if (index < 0) return;
  SynchHistoryEntry entry{};
  entry.used = 1;
  entry.player = static_cast<uint8_t>(index);
  entry.minute = record.minute;
  std::memcpy(entry.digest, reinterpret_cast<const uint8_t*>(&record) + 4, kSynchDigestBytes);
  const SynchRecord now = Digest(entry.digest);
  uint32_t mask = 0;
  bool mismatch = false;
  int oldest = 0;
  uint32_t oldestMinute = 0xFFFFFFFFu;
  for (int k = 0; k < kSynchHistoryEntries; ++k) {
    const SynchHistoryEntry& e = g_History[k];
    // An empty slot counts as minute 0, so it is taken before a slot with a later minute. The
    // strict comparison picks the lowest slot among equals.
    const uint32_t minute = e.used ? e.minute : 0;
    if (minute < oldestMinute) {
      oldestMinute = minute;
      oldest = k;
    }
    // Equal digests are skipped as raw bytes; the fields are unpacked for a real difference alone.
    if (!e.used || e.minute != entry.minute || std::memcmp(e.digest, entry.digest, kSynchDigestBytes) == 0) continue;
    const SynchRecord was = Digest(e.digest);
    std::printf("Synch Error!\n");
    mismatch = true;
    if (DailyRecords() && was.seed != now.seed) {
      std::printf("\trandseeds: 0x%x, 0x%x\n", was.seed, now.seed);
      mask |= 1;
    }
    // The tolerance applies after the factors of 11: a gap of 0.01 in the last company's balance
    // item has grown to 0.11 and is reported.
    if (std::fabs(was.company_money - now.company_money) > 0.1) {
      std::printf("\tallCompanyMoney: %f, %f\n", was.company_money, now.company_money);
      mask |= 2;
    }
    if (std::fabs(was.player_money - now.player_money) > 0.1) {
      std::printf("\tallPlayerMoney: %f, %f\n", was.player_money, now.player_money);
      mask |= 4;
    }
    if (was.train_value != now.train_value) {
      std::printf("\tallTrainSynchValues: 0x%x, 0x%x\n", was.train_value, now.train_value);
      mask |= 8;
    }
    if (was.building_value != now.building_value) {
      std::printf("\tallBuildingSynchValues: 0x%x, 0x%x\n", was.building_value, now.building_value);
      mask |= 16;
    }
  }
  // Stored after the scan, so a record is never compared with itself.
  g_History[oldest] = entry;
  // The mask can be 0 although the bytes differ, for example when just the seed differs without
  // daily records; that is printed but starts no resynch. Company money and trains together give 2
  // + 8, shown as 10.
  if (mismatch && mask) {
    char text[256];
    std::snprintf(text, sizeof text, "%s - %u", GetText(2320), mask);
    g_ViewNotify.UiShowCentreMessage(text, 1, 5000);
    NetSendResynch();
  }
}

// The history goes first, because digests made before the new seed must not be held against later
// ones.
void NetSendResynch() {
  g_NetSynchHistoryValid = 0;
  CmdResynchSeed c{};
  CommandInit(&c, kCmdResynchSeed);
  c.seed = static_cast<uint32_t>(RandomRangeLibc(1, 100000));
  CommandSubmit(&c.header);
}

void NetReceiveSynchRecord(int32_t sender, const uint8_t* body, uint32_t length) {
  // The exact length is checked before the body is read as a SynchRecord, so the swap stays inside
  // the message.
  if (sender < 0 || !NetPlayerById(static_cast<uint32_t>(sender)) || length != sizeof(SynchRecord)) return;
  if (!NetIsHost()) return;
  SynchRecord r;
  SwapSynchRecord(&r, reinterpret_cast<const SynchRecord*>(body));
  // Records are made at day ends only: the day of the minute must be one
  // this host makes records on, and no machine runs past the horizon.
  const int64_t offset = static_cast<int32_t>(r.minute - g_GameState.clock);
  // The record carries a minute and no date, so this host's date is shifted by the signed distance
  // between the clocks: with a clock of 5000, minute 4900 gives an offset of -100.
  DateRecord date;
  MinutesToDate(&date, static_cast<int32_t>(DateRecordToMinutes(g_GameState.date) + offset));
  // Taking the signed difference keeps the horizon test right when the 32-bit minute wraps.
  if ((!DailyRecords() && date.day != 1) || static_cast<int32_t>(r.minute - CommandGetTickHorizon()) > 0) return;
  const int32_t index = PlayerIndex(static_cast<uint32_t>(sender));
  // A dropped history still holds its old entries until the next check wipes them; without this
  // test they could reject a valid record as a repeat.
  if (g_NetSynchHistoryValid)
    for (const SynchHistoryEntry& e : g_History)
      if (e.used && e.player == index && e.minute == r.minute) return;
  NetSynchCheck(static_cast<uint32_t>(sender), r);
}
