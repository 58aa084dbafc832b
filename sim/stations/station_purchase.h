// Buying improvements for a station, and what a purchase may be: one check
// per limit, called by the improvement window before it sends its command
// and by the command executor when the command runs, on every peer alike.
#pragma once
#include <cstdint>

#include "economy/finance/finance_limits.h"

struct Station;

// Game rule 15 lets companies improve their stations.
constexpr int kRuleStationImprovements = 15;
constexpr int32_t kTextStationRuleOff = kTextRuleOff;
constexpr int32_t kTextStationCashShort = 345;
constexpr int32_t kTextStationNoRoom = 346;
constexpr int32_t kTextStationNothingToBuy = 347;
// A request no window makes (bits it cannot offer together).
constexpr int32_t kStationPurchaseNotOffered = kActionNotOffered;

// The rows the improvement window offers the station now, as bits: available
// at the date and neither owned nor excluded by what the station has. The
// user's switch that offers every row counts only in a game of one machine.
uint32_t StationImprovementsOffered(const Station* station);
// Whether every bit is offered and no exclusive pair (1/2, 3/4, 5/6, 15/16)
// is asked for together.
bool StationImprovementsOfferedTogether(const Station* station, uint32_t bits);
// The price of the rows: each row's cost times the owner's station-cost
// modifier, added in single precision and cut to whole dollars, in row order.
int32_t StationImprovementsCost(const Station* station, uint32_t bits);
// The station building type the rows need (bit 2: large, else bit 1:
// medium; the orientation kept), or -1 when they do not enlarge it.
int32_t StationEnlargedBuildingType(const Station* station, uint32_t bits);
// Whether the enlarged building has room where the station building stands
// (always true when the rows do not enlarge it).
bool StationEnlargementHasRoom(const Station* station, uint32_t bits);
// 0 when the purchase may go ahead, else what refuses it: rule 15 off (23),
// rows not offered (kStationPurchaseNotOffered, or 347 for none at all), the
// owner's cash below the price outside free edit and the editor (345), no
// room for the bigger building (346).
int32_t StationPurchaseRefusal(const Station* station, uint32_t bits);

// Bit i of bits buys row i of the station improvement table, charged to the
// station's owner. Bits 1 and 2 enlarge the station building to medium or
// large; a station already that size or larger is not rebuilt. The bits are
// set on every machine; the station screen, when it shows the station, is
// told to show the purchase. The executor checks StationPurchaseRefusal first.
void StationBuyImprovements(uint32_t station, uint32_t bits);
