#include "tools/lib/art_setup.h"

#include "tools/lib/art_canvas.h"
#include "tools/lib/win_setup.h"

namespace {

// A panel of dark wood with a gold inner line, its face in shade of ramp.
void Panel(ArtCanvas* c, int x, int y, int w, int h, int ramp, int shade) {
  c->FillRect(x, y, w, h, ImbIndex(ArtColour(kRampWood, 4)));
  c->FillRect(x + 3, y + 3, w - 6, h - 6, ImbIndex(ArtColour(kRampWood, 7)));
  c->FillRect(x + 6, y + 6, w - 12, h - 12, ImbIndex(ArtColour(kRampGold, 9)));
  c->FillRect(x + 7, y + 7, w - 14, h - 14, ImbIndex(ArtColour(ramp, shade)));
}

// Evening sky, low hills and a line of track along the foot of the screen.
ImbImage Background() {
  ArtCanvas c(1024, 768, 0, 0);
  for (int y = 0; y < 768; ++y) {
    const int shade = 2 + y * 6 / 768;
    c.FillRect(0, y, 1024, 1, ImbIndex(ArtColour(kRampSlate, shade)));
  }
  for (int x = 0; x < 1024; ++x) {
    const int top = 640 - static_cast<int>(ArtHash(static_cast<uint32_t>(x / 32), 5) % 40) -
                    static_cast<int>((x % 256 < 128 ? x % 128 : 128 - x % 128) / 4);
    c.FillRect(x, top, 1, 768 - top, ImbIndex(ArtColour(kRampForest, 3 + (x / 64) % 2)));
  }
  // Sleepers and rails.
  for (int x = 0; x < 1024; x += 16) c.FillRect(x, 748, 10, 16, ImbIndex(ArtColour(kRampWood, 5)));
  c.FillRect(0, 751, 1024, 3, ImbIndex(ArtColour(kRampSteel, 11)));
  c.FillRect(0, 759, 1024, 3, ImbIndex(ArtColour(kRampSteel, 11)));
  // The title band, the menu panel and the content panel.
  Panel(&c, 12, 8, 1000, 50, kRampWood, 3);
  Panel(&c, 16, 66, 446, 336, kRampSlate, 4);
  Panel(&c, 466, 50, 544, 696, kRampSlate, 3);
  // The notice board under the menus, where the lobby's chat runs.
  Panel(&c, 16, 410, 446, 334, kRampSlate, 2);
  return ArtControlImage(c);
}

// A button face: a bevel of ramp, darker and sunk when pressed.
ImbImage Face(int w, int h, int ramp, int shade, bool pressed) {
  ArtCanvas c(w, h, 0, 0);
  c.FillRect(0, 0, w, h, ImbIndex(ArtColour(kRampWood, 3)));
  ArtBevel(&c, 1, 1, w - 2, h - 2, ramp, pressed ? shade - 3 : shade, pressed);
  return ArtControlImage(c);
}

ImbImage Lamp(bool lit) {
  ArtCanvas c(16, 16, 0, 0);
  c.Ellipse(7.5, 7.5, 7.5, 7.5, ImbIndex(ArtColour(kRampWood, 3)));
  c.Ellipse(7.5, 7.5, 5.5, 5.5, ImbIndex(lit ? ArtColour(kRampGold, 13) : ArtColour(kRampGrey, 6)));
  if (lit) c.Ellipse(5.5, 5.5, 1.5, 1.5, ImbIndex(ArtColour(kRampSand, 15)));
  return ArtControlImage(c);
}

// A locomotive on a viaduct: the campaign's picture.
ImbImage CampaignPicture() {
  ArtCanvas c(200, 120, 0, 0);
  Panel(&c, 0, 0, 200, 120, kRampSlate, 9);
  for (int k = 0; k < 4; ++k) c.Ellipse(30 + k * 46, 118, 18, 30, ImbIndex(ArtColour(kRampSlate, 9)));
  c.FillRect(8, 78, 184, 8, ImbIndex(ArtColour(kRampBrick, 6)));
  c.FillRect(60, 50, 70, 26, ImbIndex(ArtColour(kRampGrey, 4)));
  c.FillRect(112, 38, 22, 38, ImbIndex(ArtColour(kRampBrick, 5)));
  c.FillRect(70, 36, 10, 14, ImbIndex(ArtColour(kRampGrey, 3)));
  for (int k = 0; k < 3; ++k) c.Ellipse(74 + k * 22, 76, 7, 7, ImbIndex(ArtColour(kRampGold, 9)));
  c.Ellipse(72, 26, 9, 6, ImbIndex(ArtColour(kRampSnow, 13)));
  c.Ellipse(84, 16, 12, 7, ImbIndex(ArtColour(kRampSnow, 14)));
  return ArtControlImage(c);
}

}  // namespace

std::vector<ImbImage> ArtSetupSet() {
  std::vector<ImbImage> s(kSetupFrameCount);
  s[kSetupBackground] = Background();
  for (int p = 0; p < 2; ++p) {
    s[kSetupMenuButton + p] = Face(200, 40, kRampGold, 11, p != 0);
    s[kSetupActionButton + p] = Face(170, 34, kRampGold, 11, p != 0);
    s[kSetupSmallButton + p] = Face(30, 30, kRampGold, 11, p != 0);
    s[kSetupLamp + p] = Lamp(p != 0);
    s[kSetupPresetButton + p] = Face(80, 30, kRampSand, 12, p != 0);
  }
  s[kSetupCampaignPicture] = CampaignPicture();
  return s;
}
