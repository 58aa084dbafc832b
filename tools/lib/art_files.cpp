#include "tools/lib/art_files.h"

#include "tools/lib/art_canvas.h"

namespace {

void Frame(ArtCanvas* c, int x, int y, int w, int h, int shade) {
  c->FillRect(x, y, w, h, ImbIndex(ArtColour(kRampWood, 4)));
  c->FillRect(x + 3, y + 3, w - 6, h - 6, ImbIndex(ArtColour(kRampWood, 7)));
  c->FillRect(x + 6, y + 6, w - 12, h - 12, ImbIndex(ArtColour(kRampGold, 9)));
  c->FillRect(x + 7, y + 7, w - 14, h - 14, ImbIndex(ArtColour(kRampSlate, shade)));
}

// A darker well, one pixel of gold round it.
void Well(ArtCanvas* c, int x, int y, int w, int h) {
  c->FillRect(x - 1, y - 1, w + 2, h + 2, ImbIndex(ArtColour(kRampGold, 7)));
  c->FillRect(x, y, w, h, ImbIndex(ArtColour(kRampSlate, 1)));
}

ImbImage Requester() {
  ArtCanvas c(562, 572, 0, 0);
  Frame(&c, 0, 0, 562, 572, 3);
  Well(&c, 16, 36, 330, 314);   // the list
  Well(&c, 400, 38, 121, 121);  // the thumbnail
  Well(&c, 16, 362, 400, 24);   // the name field
  Well(&c, 16, 396, 530, 118);  // the description
  return ArtControlImage(c);
}

ImbImage Menu() {
  ArtCanvas c(456, 648, 0, 0);
  Frame(&c, 0, 0, 456, 648, 3);
  c.FillRect(40, 64, 376, 2, ImbIndex(ArtColour(kRampGold, 9)));
  c.FillRect(40, 530, 376, 2, ImbIndex(ArtColour(kRampGold, 9)));
  return ArtControlImage(c);
}

// The settings dialog: the tab list's well on the left, a gold rule under
// the heading and above the buttons.
ImbImage Settings() {
  ArtCanvas c(kArtSettingsW, kArtSettingsH, 0, 0);
  Frame(&c, 0, 0, kArtSettingsW, kArtSettingsH, 3);
  Well(&c, 24, 48, 150, 62);
  c.FillRect(24, 40, kArtSettingsW - 48, 2, ImbIndex(ArtColour(kRampGold, 9)));
  c.FillRect(24, kArtSettingsH - 60, kArtSettingsW - 48, 2, ImbIndex(ArtColour(kRampGold, 9)));
  return ArtControlImage(c);
}

}  // namespace

std::vector<ImbImage> ArtFileWindows() { return {Requester(), Menu(), Settings()}; }
