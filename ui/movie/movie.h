// Full-screen and panel movies.
#pragma once
#include <cstdint>

// The number of movies playing.
int32_t MoviePlaying();
// The number of movie windows playing behind other windows.
int32_t BackgroundMovieCount();
// Set by the movie windows as they open and close a background window.
void BackgroundMovieCountSet(int32_t n);
