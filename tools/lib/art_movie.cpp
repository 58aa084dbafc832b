/*
 * Draws the loose pictures and builds the movies in code. A scene is painted as palette colours on
 * an ArtCanvas, turned into packed RGB by ToRgb and, for a movie, JPEG-encoded picture by picture
 * into an SmjpegSpec, beside 16-bit samples from SoundSynth. ValleyCanvas is the landscape behind
 * the splash and the moving pictures; the icon has its own drawing. Fireworks go on the canvas
 * before the conversion, dusk and rain on the RGB after it. Picture count, lengthMs and sample
 * count are set separately and have to be changed together.
 */
#include "tools/lib/art_movie.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/sound_desc.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/sound_writer.h"
#include "tools/lib/synth_math.h"

namespace {

// Pixels of a kind other than kIndex come out black, because r, g and b start at zero. The result
// holds three bytes a pixel, row after row without padding.
ArtPictureRgb ToRgb(const ArtCanvas& c) {
  ArtPictureRgb p;
  p.width = c.width;
  p.height = c.height;
  p.rgb.assign(static_cast<size_t>(c.width) * c.height * 3, 0);
  for (size_t i = 0; i < c.pixels.size(); ++i) {
    uint8_t r = 0, g = 0, b = 0;
    if (c.pixels[i].kind == ImbPixel::kIndex) ArtColourRgb(c.pixels[i].value, &r, &g, &b);
    p.rgb[i * 3] = r;
    p.rgb[i * 3 + 1] = g;
    p.rgb[i * 3 + 2] = b;
  }
  return p;
}

}  // namespace

namespace {

// Paints back to front, each layer hiding part of the one before: sky, hills, track, train, title.
// Sizes scale by s against a 640-wide design, while the horizon and the track bed follow h. The
// train's boxes run from trainX - 31 * u to trainX - u, where u is 10 at 640 wide and 2.5 at 160;
// trainX may lie outside the picture.
ArtCanvas ValleyCanvas(int w, int h, double trainX, bool title) {
  ArtCanvas c(w, h, 0, 0);
  const double s = w / 640.0;
  for (int y = 0; y < h; ++y) c.FillRect(0, y, w, 1, ImbIndex(ArtColour(kRampWater, 14 - y * 6 / h)));
  // Far hills, near hills, the track bed and the rails.
  for (int x = 0; x < w; ++x) {
    // Wavelengths and heights both carry s, so a small picture shows the same hills as a large
    // one. Each column is filled h rows down from the hill line, past the bottom edge, which
    // leaves the clipping to FillRect.
    const double far = h * 0.55 - 40 * s * synth::Sin(x / (90.0 * s)) - 20 * s * synth::Sin(x / (37.0 * s));
    const double near = h * 0.72 - 25 * s * synth::Sin(x / (140.0 * s) + 1.3);
    c.FillRect(x, static_cast<int>(far), 1, h, ImbIndex(ArtColour(kRampForest, 7)));
    c.FillRect(x, static_cast<int>(near), 1, h, ImbIndex(ArtColour(kRampGrass, 8)));
  }
  const int bed = static_cast<int>(h * 0.8);
  c.FillRect(0, bed, w, static_cast<int>(10 * s) + 2, ImbIndex(ArtColour(kRampRock, 7)));
  // The floor of 3 keeps the loop moving: below 54 pixels of width 12 * s truncates to 0 and x
  // would stand still. At 160 wide the step is exactly 3.
  for (int x = 0; x < w; x += std::max(3, static_cast<int>(12 * s)))
    c.FillRect(x, bed + 1, std::max(1, static_cast<int>(5 * s)), static_cast<int>(8 * s) + 1, ImbIndex(ArtColour(kRampWood, 5)));
  c.FillRect(0, bed + static_cast<int>(2 * s), w, std::max(1, static_cast<int>(2 * s)), ImbIndex(ArtColour(kRampSteel, 13)));
  // The train: locomotive with chimney and cab, tender, two cars.
  const int base = bed;
  auto box = [&](double x, double y, double bw, double bh, int ramp, int shade) {
    c.FillRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(bw), static_cast<int>(bh), ImbIndex(ArtColour(ramp, shade)));
  };
  const double u = 10 * s;
  box(trainX - 10 * u, base - 4 * u, 7 * u, 3 * u, kRampForest, 5);   // boiler
  box(trainX - 4 * u, base - 5.5 * u, 3 * u, 4.5 * u, kRampForest, 7); // cab
  box(trainX - 9 * u, base - 6 * u, 1.2 * u, 2 * u, kRampGrey, 2);     // chimney
  box(trainX - 13.5 * u, base - 3.5 * u, 3.2 * u, 2.5 * u, kRampWood, 5);  // tender
  box(trainX - 22 * u, base - 4.5 * u, 8 * u, 3.5 * u, kRampBrick, 7);
  box(trainX - 31 * u, base - 4.5 * u, 8 * u, 3.5 * u, kRampGold, 8);
  for (int k = 0; k < 10; ++k) c.Ellipse(trainX - (3 + k * 2.9) * u, base - 0.6 * u, 0.8 * u, 0.8 * u, ImbIndex(ArtColour(kRampGrey, 2)));
  for (int k = 0; k < 4; ++k)
    c.Ellipse(trainX - 8.5 * u + k * 2.5 * u, base - (7 + k * 1.6) * u, (1 + k * 0.5) * u, (0.8 + k * 0.4) * u, ImbIndex(ArtColour(kRampGrey, 12 + k)));
  if (title) {
    const int scale = std::max(1, static_cast<int>(6 * s));
    const std::string name = "CINDERVALE";
    // A letter counts as 6 pixels times the scale. At 640 wide the scale is 6, so ten letters take
    // 360 pixels and start at x = 140. The dark copy, shifted by one scale step, has to be drawn
    // first to end up as the shadow.
    const int tw = static_cast<int>(name.size()) * 6 * scale;
    c.Text((w - tw) / 2 + scale, static_cast<int>(h * 0.12) + scale, name, ArtColour(kRampGrey, 2), scale);
    c.Text((w - tw) / 2, static_cast<int>(h * 0.12), name, ArtColour(kRampGold, 13), scale);
    const std::string sub = "OPAL EDITION";
    const int sw = static_cast<int>(sub.size()) * 6 * std::max(1, scale / 2);
    c.Text((w - sw) / 2, static_cast<int>(h * 0.12) + 11 * scale, sub, ArtColour(kRampSnow, 15), std::max(1, scale / 2));
  }
  return c;
}

}  // namespace

ArtPictureRgb ArtValleyScene(int w, int h, double trainX, bool title) {
  return ToRgb(ValleyCanvas(w, h, trainX, title));
}

ArtPictureRgb ArtSplashPicture() { return ArtValleyScene(640, 480, 470, true); }

// Coordinates are final icon pixels. The window must follow the cab it lies on, and the rail in
// row 25 must follow the wheels, whose lowest edge it crosses.
ArtPictureRgb ArtIconPicture() {
  ArtCanvas c(32, 32, 0, 0);
  c.FillRect(0, 0, 32, 32, ImbIndex(ArtColour(kRampWater, 12)));
  c.FillRect(0, 24, 32, 8, ImbIndex(ArtColour(kRampGrass, 7)));
  c.FillRect(4, 13, 16, 8, ImbIndex(ArtColour(kRampForest, 5)));   // boiler
  c.FillRect(18, 9, 9, 12, ImbIndex(ArtColour(kRampForest, 8)));   // cab
  c.FillRect(6, 7, 3, 6, ImbIndex(ArtColour(kRampGrey, 2)));       // chimney
  c.FillRect(20, 11, 5, 4, ImbIndex(ArtColour(kRampSnow, 14)));    // window
  for (int k = 0; k < 3; ++k) c.Ellipse(8 + k * 8, 22, 3, 3, ImbIndex(ArtColour(kRampGrey, 2)));
  c.FillRect(0, 25, 32, 1, ImbIndex(ArtColour(kRampSteel, 12)));
  c.Ellipse(8, 4, 3, 2, ImbIndex(ArtColour(kRampGrey, 13)));
  return ToRgb(c);
}

namespace {
// Pictures of the valley 125 ms apart, the train's front moving by step.
void ValleyFrames(SmjpegSpec* m, int frames, double firstX, double step) {
  m->width = 160;
  m->height = 120;
  for (int f = 0; f < frames; ++f) {
    ArtPictureRgb p = ArtValleyScene(160, 120, firstX + f * step, false);
    // Picture and time are pushed in pairs: entry f of one list belongs to entry f of the other.
    m->frames.push_back(JpegEncodeRgb(p.rgb, p.width, p.height, 85));
    m->frameTimes.push_back(static_cast<uint32_t>(f * 125));
  }
}
}  // namespace

SmjpegSpec ArtMovie() {
  SmjpegSpec m;
  m.lengthMs = 3000;
  // 24 pictures of 125 ms fill the 3000 ms. The front moves from 20 to 192.5 in a picture 160
  // wide; the train is about 77 long, so its cars are still in view at the end.
  ValleyFrames(&m, 24, 20, 7.5);
  // A whistle, then the engine's beat to the end.
  m.rate = 11025;
  std::vector<int16_t> whistle = SoundSynth(g_SoundDescs[25].name, 25, m.rate);
  std::vector<int16_t> chug = SoundSynth(g_SoundDescs[21].name, 21, m.rate);
  const size_t total = m.rate * 3;
  for (size_t i = 0; i < total; ++i) {
    // The beat repeats by the modulo, which the empty check guards against a division by zero.
    // Both sounds are halved before they are added, so the sum still fits 16 bits.
    int v = chug.empty() ? 0 : chug[i % chug.size()] / 2;
    if (i < whistle.size()) v += whistle[i] / 2;
    m.samples.push_back(static_cast<int16_t>(v));
  }
  return m;
}

// Four pictures of 125 ms make the 500 ms. Without video no picture is added and the size keeps
// the spec's defaults; the sound is the same either way.
SmjpegSpec ArtShortMovie(bool video) {
  SmjpegSpec m;
  m.lengthMs = 500;
  if (video) ValleyFrames(&m, 4, 40, 20);
  m.rate = 11025;
  std::vector<int16_t> chug = SoundSynth(g_SoundDescs[21].name, 21, m.rate);
  for (size_t i = 0; i < m.rate / 2u; ++i)
    m.samples.push_back(chug.empty() ? 0 : static_cast<int16_t>(chug[i % chug.size()] / 2));
  return m;
}

namespace {

// A firework's burst at its age (0 just fired, 1 spent): rays of sparks
// flying out from (cx, cy) in the ramp's bright shades.
void Burst(ArtCanvas* c, double cx, double cy, double radius, double age, int ramp) {
  // The caller passes an age for each picture, so a burst not yet fired or already spent is
  // dropped here.
  if (age < 0 || age > 1) return;
  // The burst opens at a quarter of its radius and reaches all of it at age 1, while the shade
  // falls from 15 to 10.
  const double r = radius * (0.25 + 0.75 * age);
  const int shade = 15 - static_cast<int>(age * 5);
  for (int k = 0; k < 12; ++k) {
    const double a = k * synth::kPi / 6;
    const double x0 = cx + r * 0.45 * synth::Cos(a), y0 = cy + r * 0.45 * synth::Sin(a);
    const double x1 = cx + r * synth::Cos(a), y1 = cy + r * synth::Sin(a);
    c->Line(x0, y0, x1, y1, ImbIndex(ArtColour(ramp, shade)));
    c->Line(x0 + 1, y0, x1 + 1, y1, ImbIndex(ArtColour(ramp, shade)));
    c->Ellipse(x1, y1, 1.8, 1.8, ImbIndex(ArtColour(kRampSnow, 15)));
  }
}

// The lost scene's dusk: the picture darkened towards a cold blue, with
// slanting streaks of rain that move on by the frame.
void DuskAndRain(ArtPictureRgb* p, int frame) {
  for (size_t i = 0; i < p->rgb.size(); i += 3) {
    // Scaling down before tinting leaves headroom: a white pixel becomes 102, 108, 151, so no
    // channel overflows its byte.
    p->rgb[i] = static_cast<uint8_t>(p->rgb[i] * 2 / 5);
    p->rgb[i + 1] = static_cast<uint8_t>(p->rgb[i + 1] * 2 / 5 + 6);
    p->rgb[i + 2] = static_cast<uint8_t>(p->rgb[i + 2] / 2 + 24);
  }
  for (int k = 0; k < 90; ++k) {
    // The hash takes only k, so a streak keeps its column from picture to picture. Columns may
    // start up to 20 pixels outside either side; the bounds check below drops what falls off.
    const int x0 = static_cast<int>(ArtHash(static_cast<uint32_t>(k), 31u) % static_cast<uint32_t>(p->width + 40)) - 20;
    const int y0 = static_cast<int>((ArtHash(static_cast<uint32_t>(k), 47u) % static_cast<uint32_t>(p->height)) +
                                    static_cast<uint32_t>(frame * 23)) %
                   p->height;
    for (int d = 0; d < 7; ++d) {
      const int x = x0 - d / 2, y = y0 + d;
      if (x < 0 || x >= p->width || y < 0 || y >= p->height) continue;
      uint8_t* px = &p->rgb[(static_cast<size_t>(y) * p->width + x) * 3];
      px[0] = static_cast<uint8_t>(std::min(255, px[0] + 60));
      px[1] = static_cast<uint8_t>(std::min(255, px[1] + 66));
      px[2] = static_cast<uint8_t>(std::min(255, px[2] + 80));
    }
  }
}

}  // namespace

SmjpegSpec ArtScenarioEndMovie(bool won) {
  SmjpegSpec m;
  m.width = kArtScenarioEndMovieWidth;
  m.height = kArtScenarioEndMovieHeight;
  constexpr int kFrames = 8;
  m.lengthMs = kFrames * 125;
  for (int f = 0; f < kFrames; ++f) {
    ArtPictureRgb p;
    if (won) {
      // The train rolls in under fireworks.
      ArtCanvas c = ValleyCanvas(m.width, m.height, 170 + f * 12, false);
      // The divisor is a burst's life in pictures: the first lasts from 0 to 5, the second from 2
      // to 7, the third from 4 to 7. The last fires at 6 and the movie ends with it at age 2/3.
      Burst(&c, 70, 42, 36, f / 5.0, kRampGold);
      Burst(&c, 225, 38, 32, (f - 2) / 5.0, kRampBrick);
      Burst(&c, 150, 52, 26, (f - 4) / 3.0, kRampOrange);
      Burst(&c, 90, 58, 20, (f - 6) / 1.5, kRampGold);
      p = ToRgb(c);
    } else {
      // The train stands still at dusk in the rain.
      p = ToRgb(ValleyCanvas(m.width, m.height, 230, false));
      DuskAndRain(&p, f);
    }
    m.frames.push_back(JpegEncodeRgb(p.rgb, p.width, p.height, 80));
    m.frameTimes.push_back(static_cast<uint32_t>(f * 125));
  }
  // A whistle for the win, the brakes' squeal for the loss.
  m.rate = 11025;
  const int row = won ? 25 : 39;
  std::vector<int16_t> sound = SoundSynth(g_SoundDescs[row].name, row, m.rate);
  const size_t total = m.rate * m.lengthMs / 1000;
  // A short sound is padded with silence and a long one cut, so the samples fill lengthMs exactly:
  // 11025 for the one second.
  for (size_t i = 0; i < total; ++i) m.samples.push_back(i < sound.size() ? static_cast<int16_t>(sound[i] / 2) : 0);
  return m;
}

std::string ArtCreditsText() {
  const char* const kPages[] = {
      "Cindervale\n\nA railway-building business game\n",
      "Design and code\n\nThe Cindervale team\n",
      "Pictures, sounds and movies\n\nDrawn by the data kit\nfrom tables of numbers\n",
      "Testing\n\nEvery player who laid a crooked track\n",
      "Thank you for playing\n",
  };
  std::string text;
  for (size_t i = 0; i < sizeof kPages / sizeof kPages[0]; ++i) {
    // The marker goes between pages only, never before the first. Each page ends in a line break,
    // which puts the marker on a line of its own.
    if (i) text += "[pagebreak]\n";
    text += kPages[i];
  }
  return text;
}
