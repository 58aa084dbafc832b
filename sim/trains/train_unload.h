// A train's arrival at a station stop: what leaves the train, customs, the
// delivery payment with its fees and track shares, and the delivery report.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

struct Station;
struct Train;

constexpr int kDeliveryReportCars = 6;

// What the ticker shows of one delivery (kept in memory only).
#pragma pack(push, 1)
struct DeliveryReport {
  int32_t total;      // revenue of the delivered lots
  float own_share;    // share of the trip on the owner's track, 0..1
  char station[31];
  char previous[31];  // "---" when the previous station is gone
  uint8_t count;      // delivered lots shown, at most 6
  uint8_t kinds[kDeliveryReportCars];
  int32_t revenues[kDeliveryReportCars];
  int32_t average_paid;
  int32_t station_fees;   // paid to other companies' stations
  int32_t running_costs;  // minus the costs since the last delivery
  int32_t speed;
  uint32_t train;
  uint32_t ordinal;
  uint32_t previous_station;
  uint32_t current_station;
};
#pragma pack(pop)
CDV_RECORD_SIZE(DeliveryReport, 133);
CDV_FIELD_AT(DeliveryReport, previous, 39);
CDV_FIELD_AT(DeliveryReport, count, 70);
CDV_FIELD_AT(DeliveryReport, revenues, 77);
CDV_FIELD_AT(DeliveryReport, average_paid, 101);
CDV_FIELD_AT(DeliveryReport, train, 117);
CDV_FIELD_AT(DeliveryReport, current_station, 129);

// The arrival at the current station stop: the arrival sound, the visited
// flag, and customs; the unloading follows at once or when customs end.
void TrainUnloadAtStop(Train* train);
// Unloads and pays: deliveries, transfers, station fees, track-owner shares,
// the company's share by passengers, mail and freight, haulage, the report,
// and the unloading time in halt state 2.
void TrainFinishUnloading(Train* train);
// 1 when car i (from 0) leaves its lot waiting at the station for another
// train: option B 1 and cargo the station does not want.
int TrainCarTransfers(const Train* train, int32_t i);
// 1 when car i (from 0) gives up its lot at the current stop.
int TrainCarShouldUnload(const Train* train, int32_t i);
// Minutes of standing at the station to unload or load that many lots: 2880
// each, less with a telephone or telegraph, by the owner's rate modifier 41.
uint32_t TrainStationWorkMinutes(const Train* train, const Station* station, uint32_t lots);
// What unloading at the current stop would earn. The amount is cached with
// the minute; a cached amount is used unless fresh is set and it is older
// than 20 days.
int32_t TrainEstimateStopRevenue(Train* train, int fresh);
