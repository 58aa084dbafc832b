// Land cells per territory.
#pragma once

// Counts the land (not water) cells of every territory id 0..31: each
// territory record gets its own count, the game state the sum.
void CountTerritoryTiles();
