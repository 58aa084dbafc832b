// Repairs a loaded world needs after its blocks are in place: what files of
// older versions left wrong, the corrections of particular scenarios, and
// the first year of locomotive model 3 for every file.
#pragma once
#include <cstdint>

#include "scenario/legacy/legacy_layouts.h"

struct Train;

// Files before 9027 give every cell a new variant of its terrain class; the
// reader runs it as the cells are read, before the data derived from them is
// rebuilt.
void LegacyNewTerrainVariants(const LegacyLoad& load);
// The fifth path array of files before 9032 was a byte each: the route check
// refills it, as the reader places the train's path.
void LegacyRevalidateRoute(const LegacyLoad& load, Train* train);

// Runs, in order: the managers drawn again (before 9014), the founding minutes,
// manager employers and city factors (before 9012), the station building
// values (before 9015), rotations (before 9016), the map's names (before
// 9017 and 9018), the stop template of old files, the scenario corrections,
// the station links (before 9028) and the locomotive year.
void LegacyRepairsAfterLoad(const LegacyLoad& load);

// The six scenario corrections; each applies only to the world that matches
// every condition of its row, and only where every peer of a session
// applies it alike. The number of corrections applied.
int32_t ScenarioCorrectionsApply();

// Locomotive model 3 is offered from 1955, from 1973 while a peer older
// than 9011 takes part.
void LocomotiveYearRepair();
