/*
 * Puts centred lines of 8x8 bitmap text on the video surface, either by writing pixels or through
 * OpenGL display lists. Both ways share g_TextRow, but the software path counts it down from the
 * top edge while the OpenGL path counts it up from the bottom. jorv_show_fatal_message prepares
 * the screen, pads with blank lines and hands each line to jorv_text_draw_line, which wraps it
 * when needed and reaches one of the two drawers through DrawUnwrapped. jorv_gl_text_begin has to
 * run before OpenGL lines, because it sets the projection, the first row and the font lists.
 */
#include "platform/port/jorv_screentext.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/backend/backend_bmp.h"
#include "platform/backend/backend_gl.h"
#include "platform/backend/backend_video.h"

namespace {
constexpr int kCharAdvance = 10;
constexpr int kLineAdvance = 15;
constexpr int kGlyphSize = 8;

// In software this is the top pixel row of the next line and grows by 15; in OpenGL it is the
// raster height above the bottom edge and shrinks by 15.
int g_TextRow = 0;

// OpenGL 1.x, reached only through pointers looked up by name.
using GLenum = unsigned int;
using GLuint = unsigned int;
using GLint = int;
using GLsizei = int;
using GLfloat = float;
using GLdouble = double;
using GLbitfield = unsigned int;
constexpr GLenum kGlLighting = 0x0B50, kGlColorMaterial = 0x0B57, kGlScissorTest = 0x0C11,
                 kGlStencilTest = 0x0B90, kGlDepthTest = 0x0B71, kGlAlphaTest = 0x0BC0, kGlBlend = 0x0BE2,
                 kGlDither = 0x0BD0, kGlIndexLogicOp = 0x0BF1, kGlColorLogicOp = 0x0BF2, kGlFog = 0x0B60,
                 kGlColorArray = 0x8076, kGlVertexArray = 0x8074, kGlTextureCoordArray = 0x8078,
                 kGlFlat = 0x1D00, kGlProjection = 0x1701, kGlModelview = 0x1700, kGlUnpackAlignment = 0x0CF5,
                 kGlCompile = 0x1300, kGlUnsignedByte = 0x1401;
constexpr GLbitfield kGlColorBufferBit = 0x4000, kGlDepthBufferBit = 0x0100;

// The pointers may be called only after jorv_gl_load_functions has returned 1; a failed load can
// leave some of them null.
struct GlFunctions {
  void (*PixelStorei)(GLenum, GLint);
  GLuint (*GenLists)(GLsizei);
  void (*NewList)(GLuint, GLenum);
  void (*EndList)();
  void (*CallLists)(GLsizei, GLenum, const void*);
  void (*ListBase)(GLuint);
  void (*Bitmap)(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const uint8_t*);
  void (*PushAttrib)(GLbitfield);
  void (*PopAttrib)();
  void (*ShadeModel)(GLenum);
  void (*Clear)(GLbitfield);
  void (*ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
  void (*Color4f)(GLfloat, GLfloat, GLfloat, GLfloat);
  void (*RasterPos2i)(GLint, GLint);
  void (*Flush)();
  void (*Viewport)(GLint, GLint, GLsizei, GLsizei);
  void (*MatrixMode)(GLenum);
  void (*LoadIdentity)();
  void (*Ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
  void (*Disable)(GLenum);
  void (*DisableClientState)(GLenum);
};
GlFunctions g_Gl;
// Set only when one pass found every entry point, so a failed load is tried again on the next
// call.
bool g_GlLoaded = false;
// First of 128 consecutive display lists, one per character code; 0 means they are not built yet.
GLuint g_FontBase = 0;

template <typename F>
bool Look(F& slot, const char* name) {
  slot = reinterpret_cast<F>(BackendGlGetProcAddress(name));
  return slot != nullptr;
}

BackendSurface* Screen() { return BackendGetVideoSurface(); }

// An OpenGL screen whose entry points were all found; otherwise the software
// text draws what it can.
bool UseGl() {
  BackendSurface* s = Screen();
  return s && (s->flags & kBackendVideoOpenGl) && jorv_gl_load_functions();
}

// Characters per wrapped piece, leaving two cells free: a width of 640 gives 64 - 2 = 62. The
// minimum of 1 keeps the wrapping loop advancing and the division in jorv_show_fatal_message away
// from zero.
int PieceLength(const BackendSurface* s) {
  int n = s->w / kCharAdvance - 2;
  return n > 0 ? n : 1;
}

// The negated test also sends NaN to 0. Values in between are truncated, so 0.5 gives 127.
uint8_t Component(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(v * 255.0f);
}

// Clips to the surface, so callers may pass positions partly outside it. The caller holds the
// surface lock and has checked that pixels is not null.
void PutPixel(BackendSurface* s, int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  uint8_t* p = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
  // Rounds bits up to whole bytes, so 15 and 16 bits per pixel both take the two-byte case.
  switch ((s->bpp + 7) / 8) {
    case 1:
      p[x] = static_cast<uint8_t>(colour);
      break;
    case 2: {
      uint16_t v = static_cast<uint16_t>(colour);
      std::memcpy(p + 2 * x, &v, 2);
      break;
    }
    case 4:
      std::memcpy(p + 4 * x, &colour, 4);
      break;
    default:
      break;
  }
}

void UpdateWholeScreen(BackendSurface* s) {
  BackendRect r{0, 0, static_cast<uint16_t>(s->w), static_cast<uint16_t>(s->h)};
  BackendUpdateRects(s, 1, &r);
}

void DrawUnwrapped(const char* text, float r, float g, float b) {
  if (UseGl())
    jorv_gl_text_line(text, r, g, b);
  else
    jorv_text_draw_string(text, r, g, b);
}
}  // namespace

int jorv_text_row() { return g_TextRow; }

// The row goes back to the top even when there is no surface to blank.
void jorv_text_clear() {
  g_TextRow = 0;
  BackendSurface* s = Screen();
  if (!s) return;
  uint32_t black = BackendMapRGB(s, 0, 0, 0);
  BackendLockSurface(s);
  // The pixel pointer is read only between lock and unlock, and a null one skips the drawing.
  if (s->pixels)
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) PutPixel(s, x, y, black);
  BackendUnlockSurface(s);
  UpdateWholeScreen(s);
}

void jorv_text_draw_string(const char* text, float red, float green, float blue) {
  BackendSurface* s = Screen();
  if (!s) return;
  uint32_t colour = BackendMapRGB(s, Component(red), Component(green), Component(blue));
  int len = static_cast<int>(std::strlen(text));
  BackendLockSurface(s);
  if (s->pixels) {
    // On a 640 pixel screen five characters start at (640 - 50) / 2 = 295. Text wider than the
    // screen gives a negative start, and PutPixel drops what falls outside.
    int x = (s->w - kCharAdvance * len) / 2;
    for (int i = 0; i < len; ++i, x += kCharAdvance) {
      uint8_t c = static_cast<uint8_t>(text[i]);
      // The font has no glyph for these codes; the loop header still advances x, so they leave a
      // blank cell.
      if (c >= 128) continue;
      for (int row = 0; row < kGlyphSize; ++row) {
        // Glyph bytes are stored bottom row first while screen rows run downwards, so they are
        // read in reverse: row 0 takes byte 7.
        uint8_t bits = kJorvFont8x8[c][kGlyphSize - 1 - row];
        for (int col = 0; col < kGlyphSize; ++col)
          if (bits & (0x80 >> col)) PutPixel(s, x + col, g_TextRow + row, colour);
      }
    }
  }
  BackendUnlockSurface(s);
  UpdateWholeScreen(s);
  g_TextRow += kLineAdvance;
  if (g_TextRow < 0) g_TextRow = 0;
}

// On a 640 pixel screen 64 characters are still drawn as one line, while 65 are wrapped into
// pieces of 62 and 3. The product is taken in long long so that a very long text cannot overflow
// it.
void jorv_text_draw_line(const char* text, float red, float green, float blue) {
  BackendSurface* s = Screen();
  if (!s) return;
  if (kCharAdvance * static_cast<long long>(std::strlen(text)) > s->w)
    jorv_text_draw_wrapped(text, red, green, blue);
  else
    DrawUnwrapped(text, red, green, blue);
}

// Cuts by character count, not at spaces. An empty text draws nothing and leaves the row where it
// is, unlike jorv_text_draw_line.
void jorv_text_draw_wrapped(const char* text, float red, float green, float blue) {
  BackendSurface* s = Screen();
  if (!s) return;
  // Pieces are drawn without another wrap: on a screen too narrow for even
  // one piece, wrapping again would never end.
  size_t piece = static_cast<size_t>(PieceLength(s));
  size_t len = std::strlen(text);
  char buffer[1024];
  // Keeps one byte of the buffer for the terminator.
  if (piece >= sizeof buffer) piece = sizeof buffer - 1;
  for (size_t at = 0; at < len; at += piece) {
    size_t n = len - at < piece ? len - at : piece;
    std::memcpy(buffer, text + at, n);
    buffer[n] = 0;
    DrawUnwrapped(buffer, red, green, blue);
  }
}

// The text is cut at 1023 characters, and without a surface nothing is shown. Newlines separate
// lines, and each one longer than the screen is wrapped.
void jorv_show_fatal_message(const char* format, ...) {
  char message[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(message, sizeof message, format, ap);
  va_end(ap);
  BackendSurface* s = Screen();
  if (!s) return;
  if (UseGl())
    jorv_gl_text_begin(0.0f, 0.0f, 0.0f);
  else
    jorv_text_clear();

  // This pass only counts rows for the centring. It must come before the drawing pass, which
  // overwrites the newlines in message.
  int piece = PieceLength(s);
  int count = 0;
  for (const char* line = message; *line;) {
    const char* end = std::strchr(line, '\n');
    int len = static_cast<int>(end ? end - line : std::strlen(line));
    // Rounds up to whole pieces: with 62 per piece, 130 characters take (130 + 61) / 62 = 3 rows.
    // An empty line still counts as one.
    count += len > piece ? (len + piece - 1) / piece : 1;
    if (!end) break;
    line = end + 1;
  }
  // A height of 480 has 32 rows, so a 4-row message gets (32 - 4) / 2 = 14 blank lines above it; a
  // message that fills the screen gets none. Drawing an empty string works as padding because it
  // still moves the row.
  for (int i = (s->h / kLineAdvance - count) / 2; i > 0; --i) jorv_text_draw_line("", 1.0f, 1.0f, 1.0f);
  for (char* line = message; *line;) {
    char* end = std::strchr(line, '\n');
    if (end) *end = 0;
    jorv_text_draw_line(line, 1.0f, 1.0f, 1.0f);
    if (!end) break;
    line = end + 1;
  }
}

// Uses &= rather than &&, so every name is looked up even after one has failed.
int jorv_gl_load_functions() {
  if (g_GlLoaded) return 1;
  bool ok = true;
  ok &= Look(g_Gl.PixelStorei, "glPixelStorei");
  ok &= Look(g_Gl.GenLists, "glGenLists");
  ok &= Look(g_Gl.NewList, "glNewList");
  ok &= Look(g_Gl.EndList, "glEndList");
  ok &= Look(g_Gl.CallLists, "glCallLists");
  ok &= Look(g_Gl.ListBase, "glListBase");
  ok &= Look(g_Gl.Bitmap, "glBitmap");
  ok &= Look(g_Gl.PushAttrib, "glPushAttrib");
  ok &= Look(g_Gl.PopAttrib, "glPopAttrib");
  ok &= Look(g_Gl.ShadeModel, "glShadeModel");
  ok &= Look(g_Gl.Clear, "glClear");
  ok &= Look(g_Gl.ClearColor, "glClearColor");
  ok &= Look(g_Gl.Color4f, "glColor4f");
  ok &= Look(g_Gl.RasterPos2i, "glRasterPos2i");
  ok &= Look(g_Gl.Flush, "glFlush");
  ok &= Look(g_Gl.Viewport, "glViewport");
  ok &= Look(g_Gl.MatrixMode, "glMatrixMode");
  ok &= Look(g_Gl.LoadIdentity, "glLoadIdentity");
  ok &= Look(g_Gl.Ortho, "glOrtho");
  ok &= Look(g_Gl.Disable, "glDisable");
  ok &= Look(g_Gl.DisableClientState, "glDisableClientState");
  g_GlLoaded = ok;
  return ok ? 1 : 0;
}

void jorv_gl_build_font_lists() {
  if (g_FontBase) return;
  // Each glyph row is a single byte; with the default alignment of 4, OpenGL would step four bytes
  // from row to row.
  g_Gl.PixelStorei(kGlUnpackAlignment, 1);
  g_FontBase = g_Gl.GenLists(128);
  for (GLuint i = 0; i < 128; ++i) {
    g_Gl.NewList(g_FontBase + i, kGlCompile);
    // The bottom-first glyphs already match the row order of glBitmap. The origin of 2 puts the
    // glyph two pixels below the raster position, and the advance of 10 moves that position on for
    // the next character.
    g_Gl.Bitmap(kGlyphSize, kGlyphSize, 0.0f, 2.0f, static_cast<GLfloat>(kCharAdvance), 0.0f, kJorvFont8x8[i]);
    g_Gl.EndList();
  }
}

// Changes the OpenGL state without saving it, so a caller that goes on rendering must set its own
// state again. The first line lands 15 pixels below the top: row 465 at a height of 480.
void jorv_gl_text_begin(float red, float green, float blue) {
  BackendSurface* s = Screen();
  if (!s || !jorv_gl_load_functions()) return;
  g_TextRow = s->h - kLineAdvance;
  // Bitmaps pass through the same fragment steps as other primitives, so any of these left enabled
  // could recolour or discard the text.
  for (GLenum cap : {kGlLighting, kGlColorMaterial, kGlScissorTest, kGlStencilTest, kGlDepthTest, kGlAlphaTest,
                     kGlBlend, kGlDither, kGlIndexLogicOp, kGlColorLogicOp, kGlFog})
    g_Gl.Disable(cap);
  for (GLenum array : {kGlColorArray, kGlVertexArray, kGlTextureCoordArray}) g_Gl.DisableClientState(array);
  g_Gl.ShadeModel(kGlFlat);
  g_Gl.Viewport(0, 0, s->w, s->h);
  g_Gl.MatrixMode(kGlProjection);
  g_Gl.LoadIdentity();
  // One unit is one pixel with the origin at the bottom left, which lets jorv_gl_text_line give
  // raster positions in pixels.
  g_Gl.Ortho(0.0, s->w, 0.0, s->h, -1.0, 1.0);
  g_Gl.MatrixMode(kGlModelview);
  g_Gl.LoadIdentity();
  jorv_gl_build_font_lists();
  g_Gl.ClearColor(red, green, blue, 1.0f);
  g_Gl.Clear(kGlColorBufferBit | kGlDepthBufferBit);
}

// Each byte is added to the list base, so the text itself serves as the array of list numbers. The
// font lists must be built and the raster position set beforehand.
void jorv_gl_draw_string(const char* text) {
  g_Gl.ListBase(g_FontBase);
  g_Gl.CallLists(static_cast<GLsizei>(std::strlen(text)), kGlUnsignedByte, text);
}

void jorv_gl_text_line(const char* text, float red, float green, float blue) {
  BackendSurface* s = Screen();
  if (!s || !jorv_gl_load_functions()) return;
  int len = static_cast<int>(std::strlen(text));
  // The colour has to come before glRasterPos, which latches the current colour for the bitmaps
  // that follow.
  g_Gl.Color4f(red, green, blue, 1.0f);
  g_Gl.RasterPos2i((s->w - kCharAdvance * len) / 2, g_TextRow);
  jorv_gl_draw_string(text);
  g_TextRow -= kLineAdvance;
  // Past the bottom the text starts again at the top: at a height of 480 the rows run 465, 450 and
  // so on to 15, then back to 465.
  if (g_TextRow < 1) g_TextRow = s->h - kLineAdvance;
  g_Gl.Flush();
}
