// One-time set-up of the static game tables, before any world exists.
#pragma once

struct Font;

// Fonts 1, 2 and 7, kept loaded for the whole run.
extern Font* g_GameDataFonts[3];

void GameDataInit();
// What GameDataInit keeps for the run but nothing shows before a world exists
// (the terrain sets, the station boxes' fill, shared image 15) is read here,
// when the first world asks; later calls do nothing.
void GameDataForFirstWorld();
// Releases the station boxes' fill (read or still waiting), as the world's
// release at shutdown does.
void GameDataReleaseFill();
