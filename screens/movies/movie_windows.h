// The movie windows: movies shown in a window of their own over the screens.
#pragma once

// Closes a non-modal movie window whose movie has ended; the dispatcher
// asks before every message.
void CloseFinishedMovieWindow();
