/*
 * Folds one company into another and words the warning about territory access the buyer would
 * lack. The merger first relabels everything that carries the target's id, then settles shares,
 * bonds and balances, and liquidates the target last, because each earlier step still reads its
 * record or its roster position. Repaints are held from the first change until the panels have
 * been refilled. The warning changes no game state, so it can be asked for before the merger is
 * carried out.
 */
#include "economy/ownership/merger.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/settings.h"
#include "sim/trains/train_route.h"
#include "world/map/map_grid.h"
#include "world/state/news_post.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"
#include "world/towns/territory.h"
#include "world/track/track.h"

namespace {

constexpr int32_t kTextMerged = 168;
constexpr int32_t kTextMergedBody = 523;
constexpr int32_t kTextAccessWarning = 2714;
constexpr int32_t kTextLastName = 2715;
constexpr int32_t kTextFifthOfMore = 2716;
constexpr int32_t kTextAccessTail = 2717;
constexpr int32_t kTextOneTerritory = 2718;
constexpr int32_t kTextTerritories = 2719;
constexpr int kMostNamed = 5;
constexpr uint32_t kBondSlots = 20;
// Peers this old do not flag deleted stations apart.
constexpr int kLastVersionKeepingDeletedStations = 9007;
// Settings word: redraw the whole map's track after a merger.
constexpr int kSettingRedrawTrack = 21;

void Append(char* out, size_t outSize, const char* text) {
  const size_t used = std::strlen(out);
  // A full buffer is left as it is, and a text that does not fit is cut with its terminator kept.
  if (used + 1 < outSize) std::snprintf(out + used, outSize - used, "%s", text);
}

}  // namespace

void CompanyMergeInto(Company* buyer, uint32_t targetId, int32_t pricePerShare) {
  Company* target = LiveCompany(targetId);
  // This return must stay ahead of the repaint hold, which is raised and lowered by hand: a return
  // in between would leave it raised.
  if (!target || target == buyer) return;
  ++RepaintHoldCount;
  char text[256];
  FormatText(text, sizeof text, GetText(kTextMerged), buyer->name, target->name);
  PostNewsStory(text, GetText(kTextMergedBody), 0);

  const uint8_t targetOwner = static_cast<uint8_t>(target->id);
  if (g_MapCells && g_TrackPiecePool) {
    // Pieces are reached through the map cells, where 0 means no track. A piece met again in
    // another cell no longer matches the target and is passed over.
    for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) {
      const uint32_t piece = g_MapCells[i].track_piece;
      if (piece && TrackPieceIsLive(piece) && GetTrackPiece(piece)->owner == targetOwner)
        GetTrackPiece(piece)->owner = static_cast<uint8_t>(buyer->id);
    }
  }
  if (g_TrainPool) {
    for (uint32_t id = PoolLast(g_TrainPool); id; id = PoolPrev(g_TrainPool, id)) {
      Train* t = GetTrain(id);
      if (t->owner != target->id) continue;
      t->owner = buyer->id;
      ++buyer->train_count;
    }
    // A separate pass, so that routes are checked once all the track and trains have changed
    // hands. It covers the buyer's earlier trains as well as the new ones.
    ForEachInPoolOrder(g_TrainPool, [buyer](uint32_t id) {
      if (GetTrain(id)->owner == buyer->id) TrainValidateRoute(GetTrain(id));
    });
  }
  if (g_StationPool) {
    // Above version 9007 a deleted station keeps its old owner and stays out of station_count; at
    // or below it, such a station moves and is counted like the rest.
    const bool skipDeleted = NetGetCommonVersion() > kLastVersionKeepingDeletedStations;
    for (uint32_t id = PoolLast(g_StationPool); id; id = PoolPrev(g_StationPool, id)) {
      Station* s = GetStation(id);
      if (s->owner != target->id || (skipDeleted && s->deleted)) continue;
      s->owner = buyer->id;
      ++buyer->station_count;
    }
  }
  // The holders are paid (short holders pay) in 64 bits: a large holding at
  // a high price passes the 32-bit range.
  const int32_t position = CompanyListIndex(target);
  // Holdings are indexed by roster position, so this has to run while the target is still in play.
  // Without a position nobody is paid.
  if (position >= 0 && g_PlayerPool) {
    for (uint32_t n = 0; n < PoolUsedCount(g_PlayerPool); ++n) {
      Player* p = static_cast<Player*>(PoolGetNthUsed(g_PlayerPool, n));
      const int32_t h = p->holdings[position];
      if (h == 0) continue;
      // At 50 a share, a holding of 2,000 brings in 100,000 and a short position of -2,000 costs
      // 100,000.
      PlayerAddCash(p, SaturateToInt(static_cast<double>(int64_t{h} * pricePerShare)));
      p->holdings[position] = 0;
    }
  }
  // The buyer pays for all shares outstanding, the public float included, and not just for what
  // the players above held.
  CompanyPostBalance(buyer, kBalanceCash,
                     -static_cast<double>(int64_t{target->shares_outstanding} * pricePerShare));

  // Bonds beyond the buyer's twenty slots are dropped; their debt leaves the
  // books with them (against the counter-account, as a bankruptcy writes
  // bonds down), so that the liability stays the sum of the bond entries.
  int64_t dropped = 0;
  // With 15 bonds at the buyer and 8 at the target, five are copied and the amounts of the other
  // three go into dropped.
  for (uint32_t i = 0; i < target->bond_count && i < kBondSlots; ++i) {
    if (buyer->bond_count < kBondSlots)
      buyer->bonds[buyer->bond_count++] = target->bonds[i];
    else
      dropped += target->bonds[i].amount;
  }
  if (g_BuildingPool) {
    for (uint32_t id = PoolLast(g_BuildingPool); id; id = PoolPrev(g_BuildingPool, id))
      if (GetBuilding(id)->owner == target->id) GetBuilding(id)->owner = static_cast<uint16_t>(buyer->id);
  }
  // This brings in the target's whole bond liability, dropped bonds included, which is why the
  // correction follows.
  for (int i = 0; i < kBalanceItemCount; ++i) buyer->balance[i] += target->balance[i];
  // Bond debt is held as a negative figure: a joint -800,000 with 300,000 dropped becomes
  // -500,000, and equity falls by the same 300,000.
  buyer->balance[kBalanceBonds] += static_cast<double>(dropped);
  buyer->balance[kBalanceEquity] -= static_cast<double>(dropped);
  buyer->value_stamp = 0;
  // Relabelling the pieces did not touch these counters, so they are carried over by hand.
  buyer->track_cells += target->track_cells;
  buyer->single_track_cells += target->single_track_cells;
  buyer->double_track_cells += target->double_track_cells;
  buyer->electrified_cells += target->electrified_cells;

  // Nothing may read the target's accounts, bonds or counters after this.
  CompanyLiquidate(target, 0);
  CompanyStockPrice(buyer, 0, 0);
  g_ViewNotify.SidePanelFillTrains();
  g_ViewNotify.SidePanelFillStations();
  g_ViewNotify.SidePanelFillCompanies();
  if (GameSettingsWord(kSettingRedrawTrack)) g_ViewNotify.InvalidateAllViews();
  g_ViewNotify.UiInvalidateScreen();
  --RepaintHoldCount;
  g_ViewNotify.UiUpdateScreen(1, 0);
}

int CompanyMergerTerritoryText(const Company* buyer, uint32_t targetId, char* out, size_t outSize) {
  if (outSize) out[0] = '\0';
  const Company* target = LiveCompany(targetId);
  if (!target || !g_TerritoryPool) return 0;
  uint32_t lacking[kTerritoryIdLimit];
  int count = 0;
  ForEachInPoolOrder(g_TerritoryPool, [&](uint32_t id) {
    const Territory* t = GetTerritory(id);
    if (!t->shown || id >= kTerritoryIdLimit) return;
    // The low four bits are compared as separate flags: theirs 6 against ours 2 leaves 4, so the
    // territory is listed. Access that the buyer alone has does not matter. The id test above
    // keeps both the territory index and the list in bounds.
    const uint8_t theirs = target->territories[id].access & 15, ours = buyer->territories[id].access & 15;
    if (theirs & ~ours) lacking[count++] = id;
  });
  if (count == 0) return 0;
  char piece[256];
  FormatText(out, outSize, GetText(kTextAccessWarning), target->name);
  const int listed = count < kMostNamed ? count : kMostNamed;
  for (int i = 0; i < listed; ++i) {
    const char* name = GetTerritory(lacking[i])->name;
    // Three names use the plain form, the comma form and the last-name text. With exactly five the
    // fifth still uses the last-name text; with seven it uses the fifth-of-more text and two go
    // unnamed.
    if (i == 0)
      std::snprintf(piece, sizeof piece, "%s", name);
    else if (i == kMostNamed - 1 && count > kMostNamed)
      FormatText(piece, sizeof piece, GetText(kTextFifthOfMore), name);
    else if (i == listed - 1)
      FormatText(piece, sizeof piece, GetText(kTextLastName), name);
    else
      FormatText(piece, sizeof piece, ", %1", name);
    Append(out, outSize, piece);
  }
  FormatText(piece, sizeof piece, GetText(kTextAccessTail), GetText(listed == 1 ? kTextOneTerritory : kTextTerritories));
  Append(out, outSize, piece);
  return 1;
}
