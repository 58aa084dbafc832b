/*
 * Plays movies through a reader that each MovieControl owns from MovieStart to MovieStop. A panel
 * movie decodes into the control's own 16-bit frame: MovieAdvance steps it from Draw or
 * MovieRefresh, and Draw copies the frame to the screen. A full-screen movie decodes straight into
 * the screen bitmap and is finished before MovieStart returns. MovieStop undoes all that
 * MovieStart set up, and it runs before the end callback, so the callback finds the control idle,
 * except when the last frame is held. MovieTableSet must have supplied the rows before a movie can
 * be found.
 */
#include "ui/movie/movie_control.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "engine/movie/smjpeg.h"
#include "engine/sound/sfx.h"
#include "engine/video.h"
#include "platform/backend/backend_audio.h"
#include "platform/backend/backend_events.h"
#include "platform/core/log.h"
#include "platform/core/pixel_convert.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_paths.h"
#include "ui/control.h"

namespace {

// Every movie control alive: without RTTI this tells one from a stand-in.
std::vector<MovieControl*> g_MovieControls;
// Only the pointer is kept, so the caller's table must outlive the controls that play from it.
const MovieEntry* g_Rows = nullptr;
int g_RowCount = 0;
int32_t g_Playing = 0;

// A negative movie number arrives here as a huge unsigned one (-1 as 4294967295) and gives null
// like any other number past the table.
const MovieEntry* Row(uint32_t n) { return n < static_cast<uint32_t>(g_RowCount) ? &g_Rows[n] : nullptr; }

bool ScreenIs8Bit() { return BitmapIs8Bit(&ScreenBitmap) || PixelFormat == kFormatPalette; }

// Black over a rectangle of the logical screen, shown at once.
void PaintBlack(int x, int y, int w, int h) {
  if (!ScreenBitmap.pixels) return;
  const int sw = static_cast<int>(ScreenBitmap.width), sh = static_cast<int>(ScreenBitmap.height);
  // Cutting the left or top edge shortens the size too: x -10 with w 50 becomes x 0 with w 40.
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  if (x + w > sw) w = sw - x;
  if (y + h > sh) h = sh - y;
  if (w <= 0 || h <= 0) return;
  const size_t bytes = BitmapIs8Bit(&ScreenBitmap) ? 1 : 2;
  uint8_t* base = static_cast<uint8_t*>(ScreenBitmap.pixels);
  // Screen rows follow each other without padding, so a row starts at y times the screen width.
  for (int r = 0; r < h; ++r)
    std::memset(base + (static_cast<size_t>(y + r) * static_cast<size_t>(sw) + static_cast<size_t>(x)) * bytes, 0,
                static_cast<size_t>(w) * bytes);
  UpdateScreenRect(x, y, w, h);
}

// Describes the screen as a 16-bit surface with two bytes a pixel, 5-5-5 or else 5-6-5. MovieStart
// turns 8-bit screens away before it gets here.
void ScreenTarget(SmjpegTarget* t) {
  t->pixels = static_cast<uint8_t*>(ScreenBitmap.pixels);
  t->w = static_cast<int>(ScreenBitmap.width);
  t->h = static_cast<int>(ScreenBitmap.height);
  t->bpp = 16;
  t->pitch = t->w * 2;
  const bool is555 = PixelFormat == kFormatRgb555;
  t->redMask = is555 ? 0x7C00 : 0xF800;
  t->greenMask = is555 ? 0x3E0 : 0x7E0;
  t->blueMask = 0x1F;
}

void PresentScreen(SmjpegTarget*, int x, int y, int w, int h) { UpdateScreenRect(x, y, w, h); }

void LogMovieProblem(const char* path, const char* why) {
  char line[1400];
  // The longest line is 6 + 300 + 2 + 1024 + 1 = 1333 characters, which fits the buffer.
  std::snprintf(line, sizeof line, "Movie %.300s: %.1024s", path, why);
  LogPrint(line);
}

void TellEnd(MovieControl* m) {
  if (m->endCallback) m->endCallback();
}

// The effects audio is closed before the movie's device is opened. If opening fails, m->sound
// stays set, so that MovieStop still opens the effects audio again.
void OpenMovieAudio(MovieControl* m) {
  SmjpegMovie* r = m->reader;
  r->audioEnabled = m->sound ? 1 : 0;
  if (!m->sound) return;
  SfxClose();
  if (!r->audioEnabled) return;
  // Eight-bit sound is opened as unsigned bytes whatever its encoding; of the rest, APCM uses the
  // machine's byte order and other sound has the high byte first. A channel count of 0 is taken as
  // 1.
  const bool adpcm = std::memcmp(r->audioEncoding, "APCM", 4) == 0;
  BackendAudioSpec spec{static_cast<int>(r->rate), r->bits == 8 ? kBackendAudioU8
                                                   : adpcm       ? kBackendAudioS16Sys
                                                                 : kBackendAudioS16Msb,
                        static_cast<int>(r->channels ? r->channels : 1), 512, SmjpegAudioCallback, r};
  if (r->rate == 0 || BackendAudioOpen(spec) != 0) {
    // Nothing would take the queued sound: the movie plays silent.
    r->audioEnabled = 0;
    return;
  }
  // Set only after a successful open, so MovieStop closes no device that this control did not
  // open.
  m->audioOpened = 1;
  BackendAudioPause(0);
}

}  // namespace

void MovieTableSet(const MovieEntry* rows, int count) {
  g_Rows = rows;
  g_RowCount = rows ? count : 0;
}

int32_t MovieControlsPlaying() { return g_Playing; }

MovieControl::MovieControl() { g_MovieControls.push_back(this); }
MovieControl::~MovieControl() {
  g_MovieControls.erase(std::remove(g_MovieControls.begin(), g_MovieControls.end(), this), g_MovieControls.end());
}

// Compares addresses only and never reads through the pointer, so null or a control of another
// class simply gives null.
MovieControl* AsMovieControl(Control* control) {
  for (MovieControl* m : g_MovieControls)
    if (m == control) return m;
  return nullptr;
}

Control* MovieCreate(const ControlDesc* desc) {
  MovieControl* m = new MovieControl();
  ControlConstruct(m, desc);
  m->sound = jorv_get_config_bool("nosound") ? 0 : 1;
  return m;
}

Control* MovieLoad(const uint8_t* record, uint32_t size, const char*) {
  MovieControl* m = new MovieControl();
  ControlLoadCommon(m, record);
  // Both values are 32-bit, low byte first, and the last one ends at byte 68. A shorter record
  // keeps the defaults of 0: no sound and no held frame.
  if (size >= 69) {
    m->sound = static_cast<uint32_t>(record[61] | record[62] << 8 | record[63] << 16 | record[64] << 24);
    m->holdLastFrame = static_cast<uint32_t>(record[65] | record[66] << 8 | record[67] << 16 | record[68] << 24);
  }
  if (jorv_get_config_bool("nosound")) m->sound = 0;
  return m;
}

// May be called at any time, also with no movie open; MovieStart, hiding and destruction all rely
// on that. It does not tell the end: callers that want the callback call TellEnd afterwards.
void MovieStop(Control* control) {
  MovieControl* m = AsMovieControl(control);
  if (!m) return;
  if (m->reader) {
    SmjpegStop(m->reader);
    // The audio callback was given the reader as its data, so the device is closed before the
    // reader is freed.
    if (m->audioOpened) BackendAudioClose();
    m->audioOpened = 0;
    SmjpegFree(m->reader);
    delete m->reader;
    m->reader = nullptr;
    // The target only points at these pixels or at the screen's, so the frame is freed on its own,
    // with free to match calloc.
    std::free(m->frame);
    m->frame = nullptr;
    delete m->target;
    m->target = nullptr;
    m->toScreen = 0;
    --g_Playing;
  }
  if (m->sound) SfxOpen();
}

// Plays row n of the table. A panel movie is only set going here, while a full-screen one blocks
// until it ends. Where nothing can be played the end is told at once, so that whoever waits for
// the callback goes on.
void MovieStart(Control* control, int n) {
  MovieControl* m = AsMovieControl(control);
  if (!m) return;
  MovieStop(m);
  m->movie = static_cast<uint32_t>(n);
  m->endTold = 0;
  const MovieEntry* row = Row(m->movie);
  if (!row) {
    TellEnd(m);
    return;
  }
  if (jorv_get_config_bool("nosound")) m->sound = 0;
  int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  if (row->hasVideo) {
    if (row->fullScreen) {
      PaintBlack(0, 0, static_cast<int>(ScreenBitmap.width), static_cast<int>(ScreenBitmap.height));
    } else {
      ControlScreenRect(m, &x0, &y0, &x1, &y1);
      PaintBlack(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
    // Frames are 16-bit only: on an 8-bit screen the area stays black and the movie counts as
    // ended, without a reader being opened.
    if (ScreenIs8Bit()) {
      TellEnd(m);
      return;
    }
  }
  char name[300], path[4096];
  std::snprintf(name, sizeof name, "anim/%s.mjpg", row->name ? row->name : "");
  jorv_find_data_file(name, path, sizeof path);
  m->reader = new SmjpegMovie();
  // Counted before loading, because the failure path goes through MovieStop, which counts down
  // again.
  ++g_Playing;
  if (SmjpegLoad(m->reader, path) != 0) {
    // The error text belongs to the reader, so it is logged before MovieStop deletes it.
    LogMovieProblem(path, m->reader->error);
    MovieStop(m);
    TellEnd(m);
    return;
  }
  if (row->hasVideo) {
    m->target = new SmjpegTarget();
    int result = -1;
    if (row->fullScreen && ScreenBitmap.pixels) {
      ScreenTarget(m->target);
      m->toScreen = 1;
      SmjpegSetDoubling(m->reader, 1);
      // The doubled picture is centred: 320 by 240 on a 1024 by 768 screen becomes 640 by 480 at
      // (192, 144).
      const int w = static_cast<int>(m->reader->width) * 2, h = static_cast<int>(m->reader->height) * 2;
      result = SmjpegSetDisplay(m->reader, nullptr, (m->target->w - w) / 2, (m->target->h - h) / 2, m->target,
                                PresentScreen);
    } else if (m->w > 0 && m->h > 0) {
      // Taken for the pixel format; the pixels, size and pitch are then replaced by those of the
      // control's own frame, which calloc leaves black until a picture is decoded.
      ScreenTarget(m->target);
      m->frame = static_cast<uint16_t*>(std::calloc(static_cast<size_t>(m->w) * static_cast<size_t>(m->h), 2));
      m->target->pixels = reinterpret_cast<uint8_t*>(m->frame);
      m->target->w = m->w;
      m->target->h = m->h;
      m->target->pitch = m->w * 2;
      result = SmjpegSetDisplay(m->reader, nullptr, 0, 0, m->target, nullptr);
    }
    // A display that cannot be set up is only logged; the movie still runs, with its sound if it
    // has any.
    if (result != 0) LogMovieProblem(path, m->reader->error);
  }
  OpenMovieAudio(m);
  SmjpegStartClock(m->reader, 1);
  // From here a panel movie moves on only through MovieAdvance.
  if (!row->fullScreen) return;
  // Any key, mouse button or quit event stops the reader, which ends the loop. The row's loop flag
  // is not looked at here, so a full-screen movie plays once.
  while (m->reader && !m->reader->stopped) {
    SmjpegAdvance(m->reader, 5, 1);
    BackendEvent ev;
    while (BackendPollEvent(&ev)) {
      if (ev.type == kBackendEventKeyDown || ev.type == kBackendEventMouseButtonDown || ev.type == kBackendEventQuit)
        SmjpegStop(m->reader);
    }
  }
  if (row->name && std::strcmp(row->name, "intro_01") == 0)
    PaintBlack(0, 0, static_cast<int>(ScreenBitmap.width), static_cast<int>(ScreenBitmap.height));
  MovieStop(m);
  TellEnd(m);
}

void MovieAdvance(Control* control) {
  MovieControl* m = AsMovieControl(control);
  if (!m) return;
  if (!m->reader) return;
  const MovieEntry* row = Row(m->movie);
  // A finished movie restarts if its row loops, keeps its last picture if the control holds it,
  // and is otherwise closed. Looping wins over holding.
  if (m->reader->stopped) {
    if (row && row->loop) {
      SmjpegRewind(m->reader);
      SmjpegStartClock(m->reader, 1);
    } else if (m->holdLastFrame) {
      // The end is told once; the last picture stays.
      if (!m->endTold) TellEnd(m);
      m->endTold = 1;
    } else {
      MovieStop(m);
      TellEnd(m);
      m->Invalidate();
    }
    return;
  }
  // A repaint is asked for only when the reader reports progress, not on every call.
  if (SmjpegAdvance(m->reader, 1, 0)) m->Invalidate();
}

void MovieRefresh(Control* movie, int advance) {
  if (!movie || !ControlIsVisible(movie)) return;
  MovieControl* m = AsMovieControl(movie);
  // With advance set, a movie control is repainted only if its movie moved on; any other control
  // is invalidated outright.
  if (m && advance) MovieAdvance(m); else movie->Invalidate();
}

int MovieControl::HandleMessage(UiMessage* msg) {
  const bool byId = msg->a == id;
  if (byId) {
    switch (msg->code) {
      case 151: MovieStart(this, static_cast<int>(msg->b)); return 0;
      // Unlike a start message, the callback message is also passed on to the common handler.
      case 136: endCallback = reinterpret_cast<MovieEndCallback>(msg->b); break;
      default: break;
    }
  }
  return ControlHandleMessage(this, msg);
}

// A movie without video, or a number outside the table, has nothing to show and asks for no
// repaint.
void MovieControl::Invalidate() {
  const MovieEntry* row = Row(movie);
  if (ControlIsVisible(this) && row && row->hasVideo) Control::Invalidate();
}

void MovieControl::Draw() {
  if (!ControlIsVisible(this)) return;
  // Comes before the frame test because it may end the movie and free the frame.
  MovieAdvance(this);
  if (toScreen || !frame || !ScreenBitmap.pixels || BitmapIs8Bit(&ScreenBitmap)) return;
  int32_t x0, y0, x1, y1;
  ControlScreenRect(this, &x0, &y0, &x1, &y1);
  const int32_t cx0 = x0 > DrawBounds.x0 ? x0 : DrawBounds.x0, cy0 = y0 > DrawBounds.y0 ? y0 : DrawBounds.y0;
  int32_t cx1 = x1 < DrawBounds.x1 ? x1 : DrawBounds.x1, cy1 = y1 < DrawBounds.y1 ? y1 : DrawBounds.y1;
  if (cx1 >= static_cast<int32_t>(ScreenBitmap.width)) cx1 = static_cast<int32_t>(ScreenBitmap.width) - 1;
  if (cy1 >= static_cast<int32_t>(ScreenBitmap.height)) cy1 = static_cast<int32_t>(ScreenBitmap.height) - 1;
  // The clipped area must be a non-empty part of the screen, as the copy below checks nothing.
  if (cx0 < 0 || cy0 < 0 || cx1 < cx0 || cy1 < cy0) return;
  uint16_t* screen = static_cast<uint16_t*>(ScreenBitmap.pixels);
  // The source is counted from the control's corner: with x0 at 100 and the clip starting at 130,
  // copying begins at frame column 30. The frame was allocated with the control's size at the
  // start, so w and h must not change while a movie plays.
  for (int32_t y = cy0; y <= cy1; ++y)
    std::memcpy(screen + static_cast<size_t>(y) * ScreenBitmap.width + cx0,
                frame + static_cast<size_t>(y - y0) * static_cast<size_t>(w) + (cx0 - x0),
                static_cast<size_t>(cx1 - cx0 + 1) * 2);
}

// Hiding the control closes its movie without telling the end. Showing it again does not resume
// it; that takes a new MovieStart.
void MovieControl::OnStateChange() {
  if (!ControlIsVisible(this)) MovieStop(this);
}

void MovieControl::Destroy(int flags) {
  // Must come before ControlDestroy, since it still needs the control and what it owns.
  MovieStop(this);
  ControlDestroy(this, flags);
}
