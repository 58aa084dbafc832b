// Keeping the production table in step with the scenario and the year.
#pragma once
#include <cstdint>

// Base price of electrifying track, set from the scenario when a world starts.
extern int32_t g_TrackElectrificationBase;

void IndustryTablesInit();
void IndustryTypeYearUpdate(int kind);
