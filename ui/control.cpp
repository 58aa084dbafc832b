// The movie operation the game calls: until the movie class exists a movie
// is only invalidated.
#include "ui/control.h"

#include "ui/controls/control_base.h"

void MovieRefresh(Control* movie, int) {
  if (movie) movie->Invalidate();
}
