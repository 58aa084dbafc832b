// A train's units on its path ring: placing, advancing, removing, and the
// smoke of running engines. Positions and lengths are 16.16 fixed point.
#pragma once
#include <cstdint>

struct Train;
struct TrainUnit;

// Serial of new units within the world: a new world starts it at 0.
extern uint16_t g_TrainUnitSerial;
// Off in play. On, every stretch between a running engine's puffs is a step
// and a move of its own, also where it stays on the unit's piece: the plain
// form, against which tests check the short one.
extern bool g_TrainPlainPuffSteps;

// Fills a new unit and links it as the train's last unit; x = -1 leaves it
// unplaced (a follower is still offered a place behind the unit ahead).
void TrainUnitInit(TrainUnit* unit, uint32_t unitId, uint32_t trainId, int32_t vehicleType, int32_t x, int32_t y,
                   int32_t ringIndex);
// Places an unplaced unit: the lead at (x, y), or at its current stop when x
// is -1 (only once the route is confirmed); any other unit behind the unit
// ahead when ring cells lie there.
void TrainUnitStep(TrainUnit* unit, int32_t x, int32_t y, int32_t ringIndex);
// Moves a placed unit forward along the ring; the distance moved. An
// unplaced unit is offered a place and the whole distance is reported.
int32_t TrainUnitAdvance(TrainUnit* unit, int32_t distance);
// The same for a caller walking the units of a live train it holds (or
// null): a unit naming that train is not looked up again, any other is.
int32_t TrainUnitAdvanceIn(Train* train, TrainUnit* unit, int32_t distance);
// How far the lead's front can move now (trial only: the unit is restored),
// and the ring index reached.
int32_t TrainLeadProbe(TrainUnit* lead, int32_t distance, int32_t* outIndex);
// The same with the lead's train held, as TrainUnitAdvanceIn.
int32_t TrainLeadProbeIn(Train* train, TrainUnit* lead, int32_t distance, int32_t* outIndex);
// A running train's moves of one step: the lead probe bounds the distance,
// then the units move from the lead on, as TrainLeadProbeIn and
// TrainUnitAdvanceIn, the lead's move bounding the rest; stepStart is the
// minute the step starts (Train::step_start_minute) for the moves.
void TrainAdvanceUnits(Train* train, int32_t distance, uint32_t stepStart);
// 1 when the unit moved on to the next ring cell, 0 when it must stop.
int32_t TrainUnitEnterNextCell(TrainUnit* unit);
// The same, also recording the cell as passed.
int32_t TrainUnitEnterCellTracked(TrainUnit* unit);
// Clears the placed flag and leaves the cell list (unless probed).
void TrainUnitTakeOffMap(TrainUnit* unit);
// Takes one unit out of its train and deletes it with its cargo lot (back to
// the station where it was picked up while the train stands there).
void TrainRemoveUnit(Train* train, uint32_t unitId);
// Takes the whole train off the map; its ring and the units' indexes stay.
void TrainLiftFromMap(Train* train);

// TrainUnitGrade, the grade of one unit's piece, is inline in
// sim/trains/train_grade.h with the sum the speed code gathers.
// Average grade of the placed units among the first two, by weight.
double TrainAverageGrade(const Train* train);
int32_t TrainCountPlacedUnits(const Train* train);

// Time-based smoke after a movement step (a standing steam engine, a broken
// down or crashed train).
void TrainUnitEmitSmoke(TrainUnit* unit);
// The same with the unit's train held, as TrainUnitAdvanceIn.
void TrainUnitEmitSmokeIn(Train* train, TrainUnit* unit);
// One smoke (or fire) particle stamped with the minute.
void TrainUnitMakePuff(TrainUnit* unit, uint32_t minute);

// Takes a lot of the unit's cargo waiting at the station; 1 when taken.
struct Station;
int TrainUnitLoadCargo(TrainUnit* unit, Station* station);
