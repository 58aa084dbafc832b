/*
 * Turns a window layout into the byte string of a pack item, and builds a sample layout that
 * exercises the control classes. The part functions each pack one class's settings into a string,
 * WinControlAt or the caller stores it in a control's classPart, and WinEncode later copies it
 * unchanged between the common bytes and the trailing string. Everything is appended in sequence
 * with no padding, so the order and width of the Put calls are the format itself. Nothing checks
 * that a part belongs to its control's type; that is up to whoever builds the control.
 */
#include "tools/lib/win_writer.h"

#include "tools/lib/art_ui.h"
#include "tools/lib/byte_out.h"

namespace {

// The tag is written even for an empty string, so the field keeps its place in the record. "Map"
// becomes tag, length 4 and four bytes, 12 in all; an empty string takes 8 and has no closing
// zero.
void Counted(std::string* out, uint32_t tag, const std::string& s) {
  PutLE32(out, tag);
  if (s.empty()) {
    PutLE32(out, 0);
    return;
  }
  PutLE32(out, static_cast<uint32_t>(s.size() + 1));
  out->append(s);
  out->push_back('\0');
}

}  // namespace

WinLayout WinOpaqueLayout(uint32_t w, uint32_t h) {
  WinLayout l;
  l.w = w;
  l.h = h;
  // The opaque rectangle is stored apart from the window's size, so a caller who changes w or h
  // afterwards has to change these too.
  l.opaqueW = w;
  l.opaqueH = h;
  return l;
}

WinControl WinControlAt(uint16_t id, uint16_t type, int layer, uint16_t group, int x, int y, int w, int h,
                        const std::string& image, const std::string& part) {
  WinControl c;
  c.desc.id = id;
  c.desc.type = type;
  // The casts narrow without a check: layer must fit -128 to 127 and the place and size 16 signed
  // bits, or the value wraps. Fields not set here keep their defaults, such as style 0 and
  // imageColour 253, and callers adjust them on the returned control.
  c.desc.layer = static_cast<int8_t>(layer);
  c.desc.group = group;
  c.desc.x = static_cast<int16_t>(x);
  c.desc.y = static_cast<int16_t>(y);
  c.desc.w = static_cast<int16_t>(w);
  c.desc.h = static_cast<int16_t>(h);
  c.desc.fontNumber = 2;
  c.image = image;
  c.classPart = part;
  return c;
}

std::string WinDescBytes(const WinControlDesc& d) {
  std::string o;
  PutLE16(&o, d.id);
  PutLE16(&o, d.type);
  // Signed values go out as their two's complement bits: layer -2 becomes the byte 0xFE.
  PutU8(&o, static_cast<uint8_t>(d.layer));
  PutLE16(&o, d.group);
  PutLE16(&o, static_cast<uint16_t>(d.x));
  PutLE16(&o, static_cast<uint16_t>(d.y));
  PutLE16(&o, static_cast<uint16_t>(d.w));
  PutLE16(&o, static_cast<uint16_t>(d.h));
  PutU8(&o, 0);
  PutU8(&o, d.justify);
  PutU8(&o, d.valign);
  PutLE16(&o, d.imageColour);
  PutU8(&o, 0);
  PutU8(&o, d.pressSound);
  PutU8(&o, d.releaseSound);
  PutU8(&o, d.enterSound);
  PutU8(&o, d.leaveSound);
  // Of these three 16-bit slots the first two carry the info popup's kind and object, 0 unless a
  // caller sets them; the third is fixed at 0.
  PutLE16(&o, d.infoKind);
  PutLE16(&o, d.infoId);
  PutLE16(&o, 0);
  PutLE32(&o, d.style);
  PutU8(&o, d.fontNumber);
  PutU8(&o, d.textColour);
  // The fields above take 37 bytes, and these 16 bring the block to its fixed 53. A field added or
  // widened above would shift the class part behind it.
  o.append(16, '\0');
  return o;
}

std::string WinButtonPart(uint16_t normal, uint16_t pressed, const uint16_t hotKeys[4], uint16_t insetX,
                          uint16_t insetY, int16_t textW, int16_t textH, uint8_t toggles, uint8_t shiftY,
                          uint8_t shiftX) {
  std::string o;
  // A fixed zero word sits between the two frame numbers, and shiftY goes before shiftX.
  PutLE16(&o, normal);
  PutLE16(&o, 0);
  PutLE16(&o, pressed);
  // The array parameter is really a pointer, so the caller must supply four values; unused keys
  // are passed as 0.
  for (int i = 0; i < 4; ++i) PutLE16(&o, hotKeys[i]);
  PutLE16(&o, insetX);
  PutLE16(&o, insetY);
  PutLE16(&o, static_cast<uint16_t>(textW));
  PutLE16(&o, static_cast<uint16_t>(textH));
  PutU8(&o, toggles);
  PutU8(&o, shiftY);
  PutU8(&o, shiftX);
  PutLE32(&o, 0);
  return o;
}

std::string WinTextEditPart(uint32_t editable, uint32_t keepText, uint32_t maxLength, uint32_t fileNameChars) {
  std::string o;
  // The third and sixth values are fixed zeros. They are written 0u because the braced list needs
  // a single type; a plain 0 would not compile beside uint32_t.
  for (uint32_t v : {editable, keepText, 0u, maxLength, fileNameChars, 0u}) PutLE32(&o, v);
  return o;
}

std::string WinPicturePart(int16_t frame, uint32_t mode, uint32_t layers) {
  std::string o;
  // A 16-bit frame followed directly by two 32-bit values gives 10 bytes; copying a struct would
  // usually bring in padding.
  PutLE16(&o, static_cast<uint16_t>(frame));
  PutLE32(&o, mode);
  PutLE32(&o, layers);
  return o;
}

std::string WinListBoxPart(const uint32_t settings[23]) {
  std::string o;
  // Reads exactly 23 entries through a pointer, so a shorter array would be read past its end.
  for (int i = 0; i < 23; ++i) PutLE32(&o, settings[i]);
  return o;
}

std::string WinMiniMapPart() { return std::string(16, '\0'); }

std::string WinMoviePart(uint32_t sound, uint32_t holdLastFrame) {
  std::string o;
  for (uint32_t v : {0u, 0u, sound, holdLastFrame}) PutLE32(&o, v);
  return o;
}

std::string WinHotSpotPart(uint16_t cursorId, uint32_t firstDelay, uint32_t interval, uint16_t repeatTarget,
                           uint16_t clickTarget, uint16_t action, uint16_t direction, const uint16_t hotKeys[4]) {
  std::string o;
  PutLE16(&o, cursorId);
  PutLE32(&o, firstDelay);
  PutLE32(&o, interval);
  for (uint16_t v : {repeatTarget, clickTarget, action, direction}) PutLE16(&o, v);
  for (int i = 0; i < 4; ++i) PutLE16(&o, hotKeys[i]);
  return o;
}

std::string WinTogglePart(uint32_t imageX, uint32_t imageY, uint32_t unchecked, uint32_t checked, uint32_t textLeft,
                          uint32_t textTop, uint32_t textW, uint32_t textH, uint32_t radioGroup,
                          uint32_t checkedState) {
  std::string o;
  // The fifth value is a fixed zero between the checked frame and the text rectangle, making
  // eleven values from ten parameters.
  for (uint32_t v : {imageX, imageY, unchecked, checked, 0u, textLeft, textTop, textW, textH, radioGroup, checkedState})
    PutLE32(&o, v);
  return o;
}

std::string WinScrollBarPart(uint32_t range, uint32_t step, uint32_t horizontal, uint32_t capW, uint32_t capH,
                             uint32_t margin, uint32_t arrowKeys, uint32_t silent) {
  std::string o;
  for (uint32_t v : {range, step, horizontal, capW, capH, margin, arrowKeys, silent}) PutLE32(&o, v);
  return o;
}

// WinEncode takes 0 as "write no trailing string", so text put in the trailing field of another
// type, such as a picture, is dropped without notice.
uint32_t WinTrailingTag(uint16_t type) {
  switch (type) {
    case kWinButton: return 3002;
    case kWinTextEdit: return 3003;
    case kWinListBox: return 3008;
    case kWinToggle: return 3009;
    default: return 0;
  }
}

std::string WinEncode(const WinLayout& l) {
  std::string o;
  PutLE32(&o, 2000);
  PutU8(&o, 0);
  // The place and size are written twice, so the saved rectangle starts out equal to the current
  // one. With the two closing zeros this makes 16 values, 64 bytes after the leading zero byte.
  for (uint32_t v : {l.x, l.y, l.w, l.h, l.x, l.y, l.w, l.h, l.opaqueX, l.opaqueY, l.opaqueW, l.opaqueH, l.draggable,
                     l.statusControl, 0u, 0u})
    PutLE32(&o, v);
  Counted(&o, 3006, l.background);
  PutLE32(&o, 2001);
  // Controls go out in list order, not sorted by layer. No count is written: each record opens
  // with 2002, and 2004 ends the list.
  for (const WinControl& c : l.controls) {
    PutLE32(&o, 2002);
    // The type appears here and again in the common bytes; both come from desc.type, so they
    // cannot disagree.
    PutLE32(&o, c.desc.type);
    Counted(&o, 3007, c.help);
    Counted(&o, 3000, c.status);
    Counted(&o, 3001, c.image);
    o += WinDescBytes(c.desc);
    // Copied as it is, with no length in front, so a part of the wrong size would displace
    // everything after it.
    o += c.classPart;
    if (uint32_t tag = WinTrailingTag(c.desc.type)) Counted(&o, tag, c.trailing);
    PutLE32(&o, 2003);
  }
  PutLE32(&o, 2004);
  return o;
}

WinLayout WinGalleryLayout() {
  WinLayout l = WinOpaqueLayout(1000, 700);
  l.draggable = 1;
  l.statusControl = 99;
  l.background = "kitback.imb";
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  uint16_t id = 100;
  auto add = [&](uint16_t type, int16_t x, int16_t y, int16_t w, int16_t h, const std::string& image,
                 const std::string& part, const std::string& trailing, const std::string& status) {
    WinControl c;
    // Ids run from 100 in the order of the calls, so inserting a control renumbers those after it.
    c.desc.id = id++;
    c.desc.type = type;
    c.desc.layer = 1;
    c.desc.x = x;
    c.desc.y = y;
    c.desc.w = w;
    c.desc.h = h;
    c.desc.justify = 0;
    c.desc.pressSound = 1;
    c.desc.releaseSound = 2;
    c.desc.fontNumber = 2;
    c.image = image;
    c.classPart = part;
    c.trailing = trailing;
    c.status = status;
    c.help = status;
    l.controls.push_back(c);
    // The pointer holds only until the next push_back, which may move the vector's elements;
    // callers use it at once to adjust the new control.
    return &l.controls.back();
  };
  // Background picture (tiled), and the status bar the others report to.
  add(kWinPicture, 0, 0, 1000, 700, "kitback.imb", WinPicturePart(0, 1, 0), "", "")->desc.layer = 0;
  {
    // 66 is the character code of B, the key named in the status text.
    const uint16_t keysB[4] = {66, 0, 0, 0};
    add(kWinButton, 20, 20, 96, 28, "kitbutt.imb", WinButtonPart(0, 1, keysB, 4, 4, 0, 0, 0, 0, 0), "Button",
        "A plain button (key B)");
    add(kWinButton, 130, 20, 96, 28, "kitbutt.imb", WinButtonPart(0, 1, noKeys, 4, 4, 0, 0, 1, 2, 2), "Toggles",
        "A button that stays down");
    add(kWinButton, 240, 20, 160, 28, "kitbutt.imb", WinButtonPart(2, 3, noKeys, 4, 4, 0, 0, 0, 0, 0), "Wide button",
        "A wide button");
    add(kWinButton, 410, 24, 20, 20, "kitbutt.imb", WinButtonPart(6, 7, noKeys, 0, 0, 0, 0, 0, 0, 0), "",
        "Close")->desc.style = 0;
  }
  add(kWinToggle, 20, 70, 140, 20, "kittogl.imb", WinTogglePart(0, 1, 0, 1, 22, 0, 110, 18, 0, 0), "Check box",
      "Unchecked box");
  add(kWinToggle, 170, 70, 140, 20, "kittogl.imb", WinTogglePart(0, 1, 0, 1, 22, 0, 110, 18, 0, 1), "Checked",
      "Checked box");
  // The two radio buttons share radioGroup 1 and frames 2 and 3, and just one of them starts
  // checked; the check boxes above use group 0 and frames 0 and 1.
  add(kWinToggle, 20, 96, 140, 20, "kittogl.imb", WinTogglePart(0, 1, 2, 3, 22, 0, 110, 18, 1, 1), "Radio one",
      "Radio group 1");
  add(kWinToggle, 170, 96, 140, 20, "kittogl.imb", WinTogglePart(0, 1, 2, 3, 22, 0, 110, 18, 1, 0), "Radio two",
      "Radio group 1");
  {
    // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y, text
    // justify/valign, keyboard, row image on/frame, reserved, extra, shade
    // selected, separators, bar when needed, drop down, hover select.
    const uint32_t list[23] = {8, 4, 4, 200, 18, 2, 0, 2, 0, 206, 0, 2, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    // Eight rows of 18 with gaps of 2 from top 4 end at 162 of 164. The bar's set is requested for
    // the same 164 as the list's height, so the two numbers change together.
    add(kWinListBox, 20, 130, 230, 164, ArtScrollBarSetName(164), WinListBoxPart(list), "kitlist.imb", "A list box");
    const uint32_t drop[23] = {6, 4, 4, 200, 18, 2, 0, 2, 0, 206, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    add(kWinListBox, 270, 130, kArtComboBoxW, kArtComboH, "kitscrl.imb", WinListBoxPart(drop), "kitlist.imb", "A drop-down list");
  }
  // The length given for the set is the bar's long side, 200 in both bars: the height here, the
  // width in the next.
  add(kWinScrollBar, 520, 130, 20, 200, ArtScrollBarSetName(200), WinScrollBarPart(100, 10, 0, 0, 2, 0, 1, 0), "",
      "A vertical scroll bar");
  add(kWinScrollBar, 560, 130, 200, 20, ArtBarSetName({ArtBarLook::kKit, true, 200}),
      WinScrollBarPart(50, 0, 1, 2, 0, 0, 1, 0), "", "A horizontal scroll bar");
  // Passes 1 to 5 show the mode of their own number; the sixth is written as mode 0 with layers
  // 0x100. The pictures start at x 20, 130 and so on up to 570, clear of the hot spot at 700.
  for (uint32_t mode = 1; mode <= 6; ++mode)
    add(kWinPicture, static_cast<int16_t>(20 + (mode - 1) * 110), 320, 100, 60, mode == 1 ? "kitback.imb" : "kitbutt.imb",
        WinPicturePart(mode == 1 ? 3 : 0, mode == 6 ? 0 : mode, mode == 6 ? 0x100 : 0), "", "Picture mode " + std::to_string(mode));
  add(kWinHotSpot, 700, 320, 60, 60, "", WinHotSpotPart(1, 300, 100, 0, 0, 1, 2, noKeys), "", "A hot spot");
  add(kWinTextEdit, 20, 400, 300, 24, "", WinTextEditPart(1, 1, 40, 0), "Edit me", "Editable text");
  add(kWinTextEdit, 340, 400, 300, 24, "", WinTextEditPart(0, 0, 40, 1), "Read only", "Text");
  add(kWinGameView, 20, 440, 400, 240, "", "", "", "A map view");
  add(kWinMiniMap, 440, 440, 200, 150, "", WinMiniMapPart(), "", "The overview map");
  add(kWinMovie, 660, 440, 320, 240, "", WinMoviePart(1, 1), "", "A movie");
  // The id from the counter is overwritten with 99 to match statusControl above. The strip fills
  // the window's last 16 pixels, y 684 to 700.
  add(kWinPicture, 0, 684, 1000, 16, "", WinPicturePart(0, 4, 0), "", "")->desc.id = 99;
  return l;
}
