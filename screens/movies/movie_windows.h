// The movie windows: movies of the movie table shown in a window of their
// own. A modal movie fills the screen and ends on a key, a click or its end;
// a background movie plays behind the other windows and its window stays
// until CloseFinishedMovieWindow after the movie has ended.
#pragma once
#include <cstdint>

struct Window;
struct UiMessage;

constexpr int32_t kMovieWindowControl = 4101;
constexpr int32_t kMovieWindowFrame = 4103;
// The layouts: background, modal in a window, modal on a full-screen display.
inline constexpr const char* kMovieBackgroundLayout = "smackwi4.win";
inline constexpr const char* kMovieWindowedLayout = "smackwi2.win";
inline constexpr const char* kMovieFullScreenLayout = "smackwin.win";

using MovieWindowEnd = void (*)();

// Plays movie n of the movie table: 1 when it started (a modal one has also
// ended, its end callback run before its window goes), 0 when a movie is
// already playing or the number names no movie.
int PlayMovie(int32_t movie, MovieWindowEnd end);
// Closes a background movie's window once its movie has ended; the
// dispatcher asks before every message and moves the movie on meanwhile.
void CloseFinishedMovieWindow();
// The movie control's end: the movie is finished from now.
void MovieEndedCallback();
// 1 from a PlayMovie until its movie is over (a background one: closed).
int32_t MovieWindowPlaying();
// The movie shown (-1 none), whether it finished, and when (ticks).
int32_t CurrentMovie();
int32_t MovieFinished();
uint32_t MovieFinishedAt();
// Marks the running movie finished, so that its window closes at once.
void MarkMovieFinished();
int MovieModalProc(Window* window, UiMessage* msg);
// Black outside the centred 640 x 480 of a 1024-wide screen.
void MovieBorderDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
// Gives the movie controls the game's table; at start-up.
void InstallMovieWindows();
