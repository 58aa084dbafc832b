// One-time set-up of the static game tables, before any world exists.
#pragma once

struct Font;

// Fonts 1, 2 and 7, kept loaded for the whole run.
extern Font* g_GameDataFonts[3];

void GameDataInit();
