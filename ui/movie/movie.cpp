// Movies playing are the movie controls with an open reader.
#include "ui/movie/movie.h"

#include "ui/movie/movie_control.h"

int32_t MoviePlaying() { return MovieControlsPlaying(); }
int32_t BackgroundMovieCount() { return 0; }
