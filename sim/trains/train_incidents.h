// What can go wrong on the line: breakdowns, crashes and robberies, with
// their repair windows and standing losses, and the train's looping engine
// sound. Every draw comes from the game generator in a fixed order.
#pragma once
#include <cstdint>

#include "sim/trains/train.h"
#include "world/state/selections.h"

// Chance per cell travelled by an engine's reliability class 0..10.
extern const float kReliabilityChance[11];

// Broken down, crashed or out of service.
inline bool TrainHasIncident(const Train* t) { return t->broken_down || t->crashed || t->out_of_service; }
// TrainIncidentRoll past its first test.
void TrainIncidentRollDue(Train* train);
// Rolls for an incident once the train has travelled ten cells or more since
// the last roll. Train movement calls it after a step that moved the train.
// Inline: the test ends most steps' rolls, which then pay no call.
inline void TrainIncidentRoll(Train* train) {
  if (g_MapEditorFlag || train->incident_cells <= 9 || TrainHasIncident(train)) return;
  TrainIncidentRollDue(train);
}
// The chance of an incident over that many cells (single precision); with the
// first-year rule an engine bought this year never fails.
float TrainBreakdownChance(const Train* train, int32_t cells, int firstYearRule);
// Without force nothing happens to a train that is already broken down,
// crashed or robbed.
void TrainBreakDown(Train* train, int force);
void TrainCrash(Train* train, int force);
void TrainRob(Train* train, int force);
// A gang (or unknown robbers) caught: a news story, and robberies get rarer.
void RobbersCaught();
// Gangs that are named, not caught, and whose first year has come.
int32_t RobberGangCount();
// The name of the n-th counting gang (from 1); null when there is none.
const char* RobberGangName(int32_t n);
// Territory of the lead unit's cell; 1 off the map or unplaced.
int32_t TrainTerritoryUnderLead(const Train* train);
// Starts or retunes the train's looping sound.
void TrainUpdateSound(Train* train, int32_t volume, int32_t rate);
void TrainStopSound(Train* train);
