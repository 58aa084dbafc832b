/*
 * Answers whether a company may buy an engine model and at what price. The offer, the price and
 * the question whether money counts have a function each, and TrainPurchaseRefusal runs them in a
 * fixed order, returning a code for the first limit that fails. The functions store nothing
 * themselves: the buying is left to the caller.
 */
#include "sim/trains/train_purchase.h"

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "scenario/settings.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"

namespace {

// The territory whose price rules the purchase counts with.
int32_t PriceTerritory(const Train* train) {
  constexpr int32_t kNewTrainTerritory = 1;
  return train ? train->territory : kNewTrainTerritory;
}

}  // namespace

// The range test comes before the overrides, so not even free edit can offer an index outside the
// model table.
bool TrainModelOffered(int32_t model, const Company& company) {
  if (model < 0 || model >= kEngineModelCount) return false;
  // Peers of a network game do not share the user's switches.
  const bool allEngines =
      (NetGetPlayerCount() <= 1 && GameSettingsWord(kSettingAllEngines) != 0) || TypedSwitchOn(g_AllEnginesOffered);
  return g_GameState.free_edit != 0 || g_MapEditorFlag != 0 || allEngines ||
         EngineModelAvailable(model, static_cast<int32_t>(company.id));
}

bool TrainAnyModelOffered(const Company& company) {
  for (int32_t n = 0; n < kEngineModelCount; ++n)
    if (TrainModelOffered(n, company)) return true;
  return false;
}

float TrainPurchasePrice(int32_t model, int32_t company, const Train* train) {
  return TrainEnginePrice(model, company, PriceTerritory(train));
}

bool TrainPurchaseMoneyChecked() { return g_GameState.free_edit == 0 && g_MapEditorFlag == 0; }

int32_t TrainPurchaseRefusal(const Company& company, int32_t model, const Train* train) {
  const double cash = CompanyBalanceItem(&company, kBalanceCash);
  // When several limits fail, the earliest is reported: cash 0 with one station gives 354, not
  // 352. A world without a station pool counts as having too few stations.
  if (TrainPurchaseMoneyChecked() && cash <= 0) return kTextTrainNoCash;
  if (!g_StationPool || PoolUsedCount(g_StationPool) < 2) return kTextTrainTooFewStations;
  if (!TrainAnyModelOffered(company)) return kTextTrainNoModel;
  if (!TrainModelOffered(model, company)) return kTrainPurchaseNotOffered;
  // TrainModelOffered has bounded the model by now, so the price is asked for a valid index. Cash
  // equal to the price is enough, as only less is refused.
  if (TrainPurchaseMoneyChecked() &&
      cash < static_cast<double>(TrainPurchasePrice(model, static_cast<int32_t>(company.id), train)))
    return kTextTrainCashShort;
  return 0;
}

bool TrainRouteSourceAccepted(uint32_t source, int32_t company) {
  // An id that is no longer live becomes null before GetTrain is reached, so only a live train of
  // another owner is refused.
  const Train* train = source != 0 && TrainIsLive(source) ? GetTrain(source) : nullptr;
  return !train || train->owner == static_cast<uint32_t>(company);
}
