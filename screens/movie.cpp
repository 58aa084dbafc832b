// No movie player exists yet, so none is ever playing.
#include "screens/movie.h"

int32_t MoviePlaying() { return 0; }
int32_t BackgroundMovieCount() { return 0; }
