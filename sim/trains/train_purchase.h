// What buying a train or a new engine may be: one check per limit, called by
// the purchase window before it sends its command and by the command
// executor when the command runs, on every peer alike.
#pragma once
#include <cstdint>

#include "economy/finance/finance_limits.h"

struct Company;
struct Train;

constexpr int32_t kTextTrainNoCash = 354;        // the company's cash is 0 or less
constexpr int32_t kTextTrainTooFewStations = 352;  // fewer than two stations in the world
constexpr int32_t kTextTrainNoModel = 355;       // no engine model offered at all
constexpr int32_t kTextTrainCashShort = 353;     // the cash is below the model's price
constexpr int32_t kTrainPurchaseNotOffered = kActionNotOffered;

// The settings word that offers every engine model.
constexpr int kSettingAllEngines = 23;

// Whether the window offers the model to the company now: the editor, the
// user's every-engine switch (held only where one machine runs the game) or
// the model's own years and availability.
bool TrainModelOffered(int32_t model, const Company& company);
// Whether any model is offered.
bool TrainAnyModelOffered(const Company& company);
// What the model costs the company: for a new train (no train) under the
// price rules of territory 1, where every new train starts; for a new
// engine of a train under those of the train's territory, as the engine is
// charged when it is fitted.
float TrainPurchasePrice(int32_t model, int32_t company, const Train* train);
// 0 when the company may buy the model (a new train, or with a train a new
// engine for it), else what refuses it, in the window's order: 354, 352, the
// model not offered (kTrainPurchaseNotOffered), 353 (the cash below the
// price above). Free edit and the editor skip the money.
int32_t TrainPurchaseRefusal(const Company& company, int32_t model, const Train* train = nullptr);
// Whether a purchase asks for money at all: not in free edit nor in the map
// editor. The window's first look at the till asks it too.
bool TrainPurchaseMoneyChecked();
// The train whose route a new train of the company copies: none (0), one no
// longer live (the new train takes the default route), or one of the
// company's own.
bool TrainRouteSourceAccepted(uint32_t source, int32_t company);
