// Movies playing are the movie controls with an open reader; background
// movie windows are counted by the screen that opens them.
#include "ui/movie/movie.h"

#include "ui/movie/movie_control.h"

namespace {
int32_t g_BackgroundMovies = 0;
}

int32_t MoviePlaying() { return MovieControlsPlaying(); }
int32_t BackgroundMovieCount() { return g_BackgroundMovies; }
void BackgroundMovieCountSet(int32_t n) { g_BackgroundMovies = n; }
