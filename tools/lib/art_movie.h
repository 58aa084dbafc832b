// The loose pictures and the movie: the splash picture (640 x 480), the
// window icon (32 x 32) and a short movie of a train crossing a valley with
// its sound (160 x 120, 8 pictures a second, 3 seconds).
#pragma once
#include <cstdint>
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
