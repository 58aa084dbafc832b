// Full-screen and panel movies.
#pragma once
#include <cstdint>

// The number of movies playing.
int32_t MoviePlaying();
