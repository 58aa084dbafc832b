#include "screens/movies/movie_windows.h"

// No screen opens a non-modal movie window yet, so there is never one to
// close; the movie windows fill this in when they open them.
void CloseFinishedMovieWindow() {}
