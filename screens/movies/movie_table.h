// The game's movie table: every movie by its number, with how it plays.
#pragma once
#include <cstdint>

#include "ui/movie/movie_control.h"

constexpr int32_t kMovieCount = 105;  // numbers 0-104; row 0 is empty
// The scenario introductions and the win movie of each campaign: the first
// scenario's movie, then one per scenario, then the campaign's win.
constexpr int32_t kMovieCampaignIntro[2] = {13, 64};
constexpr int32_t kMovieCampaignWin[2] = {31, 82};

const MovieEntry* GameMovieTable();
// The row of a movie number, or null outside the table.
const MovieEntry* GameMovie(int32_t movie);
// The campaign introductions and wins end without keeping their last frame.
bool MovieDropsLastFrame(int32_t movie);
