/*
 * Builds the campaign window from two stacked picture strips with a scroll arrow at each side. An
 * arrow is a picture at layer 6 that shows it and a hot spot of the same rectangle at layer 7 that
 * carries the click's direction and the hover and help text.
 */
#include "tools/lib/win_campaign.h"

#include "tools/lib/art_campaign.h"

WinLayout WinCampaignLayout() {
  WinLayout l;
  l.w = 1024;
  l.h = 768;
  for (int k = 0; k < 2; ++k) {
    WinControl strip = WinControlAt(static_cast<uint16_t>(4701 + k), kWinPicture, 0, 0, 0, 384 * k, 1024, 384, "",
                                    WinPicturePart(0, 0, 0));
    strip.desc.style = 0x800;
    l.controls.push_back(strip);
  }
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  const char* const tips[2] = {"Look further back along the line", "Look further along the line"};
  for (int k = 0; k < 2; ++k) {
    // Both arrows stand 4 pixels in from their edge: 988 + 32 = 1020 of 1024.
    const int x = k == 0 ? 4 : 988;
    WinControl arrow = WinControlAt(static_cast<uint16_t>(4705 + k), kWinPicture, 6, 0, x, 352, 32, 64, "campmisc.imb",
                                    WinPicturePart(static_cast<int16_t>(k == 0 ? kCampaignArrowLeft : kCampaignArrowRight), 0, 0));
    arrow.desc.style = 0x800;
    l.controls.push_back(arrow);
    WinControl spot = WinControlAt(static_cast<uint16_t>(4703 + k), kWinHotSpot, 7, 0, x, 352, 32, 64, "",
                                   WinHotSpotPart(0, 0, 60, 0, 0, 0, static_cast<uint16_t>(k + 1), noKeys));
    spot.status = tips[k];
    spot.help = tips[k];
    l.controls.push_back(spot);
  }
  return l;
}
