// The movie control: plays one movie of the movie table inside its rectangle,
// a frame per repaint or refresh, or full screen in a blocking loop that any
// key or click ends. While a movie with sound plays, the effects audio is
// closed and the movie's own sound feeds the device.
#pragma once
#include <cstdint>

#include "ui/controls/control_base.h"

struct SmjpegMovie;
struct SmjpegTarget;

// A row of the movie table (the game's table belongs to the movie windows).
struct MovieEntry {
  const char* name;    // "anim/<name>.mjpg"
  uint8_t fullScreen;  // blocking loop, centred, pixels doubled
  uint8_t flag1;
  uint8_t loop;        // restart when finished
  uint8_t hasVideo;
  uint8_t flag2;
};
// The table the controls play from.
void MovieTableSet(const MovieEntry* rows, int count);

using MovieEndCallback = void (*)();

struct MovieControl : Control {
  uint32_t sound = 0;
  uint32_t holdLastFrame = 0;
  uint32_t movie = 0;
  SmjpegMovie* reader = nullptr;
  MovieEndCallback endCallback = nullptr;
  // How the movie plays.
  SmjpegTarget* target = nullptr;  // the frame surface, or the screen
  uint16_t* frame = nullptr;       // own 16-bit pixels when not on the screen
  int toScreen = 0;
  int audioOpened = 0;
  int endTold = 0;                 // the held last frame's end was told

  MovieControl();
  ~MovieControl() override;
  int HandleMessage(UiMessage* msg) override;
  void Draw() override;
  void Invalidate() override;
  void OnStateChange() override;
  void Destroy(int flags) override;
};

// Constructors: from a layout record (69 bytes) and from a desc.
Control* MovieLoad(const uint8_t* record, uint32_t size, const char* trailing);
Control* MovieCreate(const ControlDesc* desc);
void MovieStart(Control* control, int n);
void MovieStop(Control* control);
void MovieAdvance(Control* control);
// The movie control behind a control, null when it is of another class
// (a layout may have built a plain stand-in for type 64).
MovieControl* AsMovieControl(Control* control);
// The number of movie controls with an open reader.
int32_t MovieControlsPlaying();
