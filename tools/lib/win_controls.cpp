/*
 * Builds the shared kinds of control on top of WinControlAt: a builder picks the class and its
 * part, then sets the fields in which the kind differs. Simpler builders serve the others: code
 * areas and panel shades are WinPicture with other styles, and a helped button is WinImageButton
 * with help added. Controls are returned by value, so a layout can still change one before adding
 * it.
 */
#include "tools/lib/win_controls.h"

// Leaves the help text alone; WinHelpedButton sets that itself.
void WinSetClickingCaption(WinControl* c, const std::string& caption, const std::string& status) {
  c->desc.pressSound = 1;
  c->desc.releaseSound = 2;
  c->desc.textColour = 1;
  c->trailing = caption;
  c->status = status;
}

WinControl WinPicture(uint16_t id, int layer, int x, int y, int w, int h, const std::string& set, int frame,
                      uint16_t group, uint32_t style) {
  WinControl c =
      WinControlAt(id, kWinPicture, layer, group, x, y, w, h, set, WinPicturePart(static_cast<int16_t>(frame), 0, 0));
  c.desc.style = style;
  return c;
}

WinControl WinCodeArea(uint16_t id, int layer, int x, int y, int w, int h) {
  return WinPicture(id, layer, x, y, w, h, "", 0, 0, kWinNotAHandle | kWinPassClicks);
}

WinControl WinKitBackdrop(uint16_t id, int w, int h) {
  WinControl c = WinControlAt(id, kWinPicture, -3, 0, 0, 0, w, h, "kitback.imb", WinPicturePart(0, 1, 0));
  c.desc.style = kWinNotAHandle;
  return c;
}

WinControl WinPanelShade(uint16_t id, int layer, int x, int y, int w, int h, int frame) {
  return WinPicture(id, layer, x, y, w, h, "stnpanel.imb", frame, 0, kWinNotAHandle | kWinPassClicks);
}

WinControl WinImageButton(uint16_t id, int layer, int x, int y, int w, int h, const std::string& set, int normal,
                          int pressed, const std::string& caption, const std::string& status, uint16_t group,
                          uint16_t hotKey) {
  // The hot key takes the first of four key slots; the default 0 leaves all four at 0.
  const uint16_t keys[4] = {hotKey, 0, 0, 0};
  WinControl c = WinControlAt(
      id, kWinButton, layer, group, x, y, w, h, set,
      WinButtonPart(static_cast<uint16_t>(normal), static_cast<uint16_t>(pressed), keys, 4, 4, 0, 0, 0, 1, 1));
  WinSetClickingCaption(&c, caption, status);
  return c;
}

WinControl WinHelpedButton(uint16_t id, int layer, int x, int y, int w, int h, const std::string& set, int normal,
                           int pressed, const std::string& caption, const std::string& status) {
  WinControl c = WinImageButton(id, layer, x, y, w, h, set, normal, pressed, caption, status);
  c.help = status;
  return c;
}

WinControl WinKitButton(uint16_t id, int x, int y, const char* caption, const char* status, uint16_t group, int w) {
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  WinControl c = WinControlAt(id, kWinButton, 3, group, x, y, w, 28, "kitbutt.imb",
                              WinButtonPart(2, 3, noKeys, 4, 4, 0, 0, 0, 0, 0));
  WinSetClickingCaption(&c, caption, status);
  return c;
}

WinControl WinHotSpot(uint16_t id, int x, int y, int w, int h, const std::string& status) {
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  // Layer 5 puts the spot above the pictures it covers, which the layouts here place at layer 4 or
  // lower.
  WinControl c = WinControlAt(id, kWinHotSpot, 5, 0, x, y, w, h, "", WinHotSpotPart(0, 0, 500, 0, 0, 0, 0, noKeys));
  c.status = status;
  c.help = status;
  return c;
}

WinControl WinList(uint16_t id, int layer, uint16_t group, int x, int y, int w, int h, const uint32_t settings[23],
                   const std::string& rowImages, ArtBarLook look) {
  // Word 10 is the bar's y within the list, so the bar gets the height left below it: h 406 and y
  // 0 give 406. It must stay below h. The array's size in the parameter is not checked by the
  // compiler, so callers must pass all 23 words.
  const int barY = static_cast<int>(settings[10]);
  WinControl c = WinControlAt(id, kWinListBox, layer, group, x, y, w, h, ArtBarSetName({look, false, h - barY}),
                              WinListBoxPart(settings));
  // For a list box the trailing text is the name of the rows' image set, where a button has its
  // caption.
  c.trailing = rowImages;
  return c;
}
