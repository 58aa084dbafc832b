// Train records: creation for a company, units appended, deletion with every
// posting, weight and the no-power flag.
#pragma once
#include <cstdint>

struct Train;
struct TrainUnit;

// A new train of the engine model for the company: its id, or -1 when the
// map has fewer than two stations (the buyer is told with text 352).
int32_t TrainCreate(int32_t engineModel, int32_t ignored, int32_t company);
// Fills a newly allocated record: defaults, the engine (and tender) units,
// the purchase posted to the owner.
void TrainInit(Train* train, uint32_t id, int32_t engineModel, int32_t ignored, int32_t company);
// A new unit of the vehicle type at the end of the train's chain; x = -1
// leaves it unplaced.
TrainUnit* TrainAddUnit(Train* train, int32_t vehicleType, int32_t x, int32_t y, int32_t ringIndex);
// The price of an engine model for the company in the territory, multiplied
// in single precision as the accounts book it.
float TrainEnginePrice(int32_t engineModel, int32_t company, int32_t territory);
// Removes a train completely: write-off, units, track claims, ring and route.
void TrainDelete(uint32_t id);
void TrainDeleteById(uint32_t id);
// Clears the train's statistics for a new game date.
void TrainResetStatistics(Train* train);
// Total weight of all units and weight of the cars alone; then the cargo-17
// flag.
void TrainRecomputeWeight(Train* train);
// Flags bit 3: an electric engine standing on track without wires.
void TrainUpdatePowerFlag(Train* train);
const char* TrainGetName(Train* train);
