// The loose pictures and the movie: the splash picture (640 x 480), the
// window icon (32 x 32) and a short movie of a train crossing a valley with
// its sound (160 x 120, 8 pictures a second, 3 seconds).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/smjpeg_writer.h"

struct ArtPictureRgb {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

ArtPictureRgb ArtSplashPicture();
ArtPictureRgb ArtIconPicture();
// A valley scene with the train's front at x (pixels of a w x h picture).
ArtPictureRgb ArtValleyScene(int w, int h, double trainX, bool title);
SmjpegSpec ArtMovie();
// Short movies (half a second) for the rows the tests play: a picture row
// shows the valley, a sound-only row (hasVideo 0) holds only the beat.
struct ArtShortMovieRow {
  const char* name;
  bool video;
};
inline constexpr ArtShortMovieRow kArtShortMovies[] = {
    {"br_01", true}, {"cvwin", true}, {"cv01", true}, {"cabrok01", false}, {"cabrok02", false},
};
SmjpegSpec ArtShortMovie(bool video);
// The scenario's end, the win/lose window's movie (movie rows 10 and 11):
// a second of pictures the size of the window's movie bay, with a sound.
// Won: the train rolls into the valley under fireworks, whistling; lost: it
// stands in the rain at dusk, its brakes squealing.
inline constexpr const char* kArtScenarioWonMovie = "scenwin";
inline constexpr const char* kArtScenarioLostMovie = "scenlose";
inline constexpr int kArtScenarioEndMovieWidth = 300, kArtScenarioEndMovieHeight = 180;
SmjpegSpec ArtScenarioEndMovie(bool won);
// The credits roll: our own lines, pages parted by "[pagebreak]".
std::string ArtCreditsText();
