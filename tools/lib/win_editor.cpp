/*
 * Builds the editor's two settings dialogs. Dialog makes what they share: size, backdrop, page
 * list and the two buttons. The map settings add one picture area at the head, while the event
 * settings add the controls of all their pages to the same space right of the list, told apart by
 * group number. The small builders keep a fixed stacking, with labels, frames and marks at layer 3
 * under the fields and toggles at layer 4.
 */
#include "tools/lib/win_editor.h"

#include <string>

#include "tools/lib/art_dialogs.h"
#include "tools/lib/win_controls.h"

namespace {

constexpr const char* kRows = "kitlist.imb";

// The fixed size must match the window's size that Dialog sets.
WinControl Backdrop(uint16_t id) {
  WinControl c = WinControlAt(id, kWinPicture, -3, 0, 0, 0, 740, 520, "mapset.imb", WinPicturePart(0, 0, 0));
  c.desc.style = 0x800;
  return c;
}

WinControl PageList(uint16_t id, const char* status) {
  // 14 rows of 236 x 26, the bar only when needed, the selection shaded.
  const uint32_t list[23] = {14, 6, 6, 236, 26, 2, 0, 2, 0, 244, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
  // The rows fit with room to spare: 6 at the top, 14 * 26 and 13 gaps of 2 make 396 of 406. They
  // end at 6 + 236 = 242, just left of the bar at 244.
  WinControl c = WinList(id, 2, 0, 24, 44, 260, 406, list, kRows);
  c.desc.textColour = 1;
  c.status = status;
  return c;
}

// A text of the page that cannot be edited.
WinControl Label(uint16_t group, int x, int y, int w, int h, const char* text) {
  // Labels get id 0, and a caller that needs one with an id of its own sets it on the returned
  // control. Style 16 lets clicks through to what lies below.
  WinControl c = WinControlAt(0, kWinTextEdit, 3, group, x, y, w, h, "", WinTextEditPart(0, 1, 200, 0));
  c.desc.textColour = 1;
  c.desc.justify = 2;
  c.desc.style = 16;
  c.trailing = text;
  return c;
}

// Unlike Label, the first word of the part is 1, which makes the text editable; max is the limit
// on its length.
WinControl Field(uint16_t id, uint16_t group, int x, int y, int w, int h, uint32_t max, const char* status) {
  WinControl c = WinControlAt(id, kWinTextEdit, 4, group, x, y, w, h, "", WinTextEditPart(1, 1, max, 0));
  c.desc.textColour = 1;
  c.desc.justify = 2;
  c.desc.imageColour = 0x7BDE;  // pale paper under the typed text
  c.status = status;
  return c;
}

// An event dialog field over its frame, so that the place to type shows on
// the parchment.
void AddFramedField(WinLayout* l, uint16_t id, uint16_t group, int x, int y, int w, int h, uint32_t max,
                    const char* status) {
  // Frames are drawn for exact field sizes, so a field whose width and height match no table entry
  // is still added, only without a frame. Changing a field's size therefore needs a matching entry
  // in kArtEventFieldFrames.
  int frame = -1;
  for (size_t k = 0; k < sizeof kArtEventFieldFrames / sizeof kArtEventFieldFrames[0]; ++k)
    if (kArtEventFieldFrames[k].w == w && kArtEventFieldFrames[k].h == h)
      frame = kArtEventFieldFrameFirst + static_cast<int>(k);
  if (frame >= 0) {
    const int m = kArtEventFieldMargin;
    // The frame grows by the margin on all four sides, so the typed text keeps the exact x, y, w
    // and h that the caller gave.
    WinControl c = WinControlAt(0, kWinPicture, 3, group, x - m, y - m, w + 2 * m, h + 2 * m, "eventset.imb",
                                WinPicturePart(static_cast<uint32_t>(frame), 0, 0));
    c.desc.style = 0x800 | 16;
    l->controls.push_back(c);
  }
  l->controls.push_back(Field(id, group, x, y, w, h, max, status));
}

// A toggle of the page: its caption and hover text, clicking on press.
WinControl Toggle(uint16_t id, uint16_t group, int x, int y, int w, int h, const char* set, const std::string& part,
                  const char* caption, const char* status) {
  WinControl c = WinControlAt(id, kWinToggle, 4, group, x, y, w, h, set, part);
  c.desc.textColour = 1;
  c.desc.justify = 2;
  c.desc.pressSound = 1;
  c.trailing = caption;
  c.status = status;
  return c;
}

// A check box of the dialogs' small set, or a choice of a radio group.
WinControl Check(uint16_t id, uint16_t group, int x, int y, int w, const char* caption, const char* status,
                 uint32_t radioGroup = 0) {
  // A radio group number other than 0 changes both the image set and the frames, 6 and 7 instead
  // of 2 and 3. Toggles given the same number form one choice. The caption starts 26 pixels in and
  // gets the rest, 154 of a width of 180, so w must be at least 26 or the unsigned width wraps.
  const bool radio = radioGroup != 0;
  return Toggle(id, group, x, y, w, 24, radio ? "trndbut.imb" : "eventset.imb",
                WinTogglePart(0, 2, radio ? 6 : 2, radio ? 7 : 3, 26, 0, static_cast<uint32_t>(w - 26), 24,
                              radioGroup, 0),
                caption, status);
}

// A line to click that stands beside a picture the code sets: a toggle
// without images, reporting every click.
WinControl Choice(uint16_t id, uint16_t group, int x, int y, int w, int h, const char* caption, const char* status) {
  // The caption starts at 28, leaving room for the 20 pixel Mark beside it: a width of 375 leaves
  // 347. The radio group is 0, so these lines do not switch each other off; the screen's code has
  // to move the mark.
  return Toggle(id, group, x, y, w, h, "",
                WinTogglePart(0, 0, 0, 0, 28, 0, static_cast<uint32_t>(w - 28), static_cast<uint32_t>(h), 0, 0),
                caption, status);
}

WinControl Mark(uint16_t id, uint16_t group, int x, int y) {
  // Starts with frame 6, the first of the two frames that Check uses for a radio choice. Clicks
  // pass through, so the Choice around it gets them.
  WinControl c = WinControlAt(id, kWinPicture, 3, group, x, y, 20, 20, "trndbut.imb", WinPicturePart(6, 0, 0));
  c.desc.style = 0x800 | 16;
  return c;
}

// Both dialogs: 740 x 520 on the backdrop, the page list at the left, OK and
// Cancel at the foot.
WinLayout Dialog(uint16_t backdrop, uint16_t list, const char* listStatus, uint16_t ok, const char* okStatus,
                 uint16_t cancel, const char* cancelStatus) {
  // The opaque size equals the window's size because the backdrop fills it. Callers append their
  // own controls to the layout returned.
  WinLayout l;
  l.w = l.opaqueW = 740;
  l.h = l.opaqueH = 520;
  l.controls.push_back(Backdrop(backdrop));
  l.controls.push_back(PageList(list, listStatus));
  l.controls.push_back(WinKitButton(ok, 370, 474, "OK", okStatus));
  l.controls.push_back(WinKitButton(cancel, 545, 474, "Cancel", cancelStatus));
  return l;
}

}  // namespace

WinLayout WinMapSettingsLayout() {
  WinLayout l = Dialog(3500, 3501, "The pages of the map's settings", 3505, "Keep the settings", 3506,
                       "Undo the header's settings and close");
  {
    // Spans the dialog with 24 pixels free at both sides, 24 + 692 = 716 of 740, and ends at y 34,
    // above the page list at 44.
    WinControl c = WinControlAt(3507, kWinPicture, 2, 0, 24, 12, 692, 22, "", WinPicturePart(0, 0, 0));
    c.desc.style = 0x800 | 16;
    l.controls.push_back(c);
  }
  return l;
}

// The pages overlap, all starting at x 315 near the top, so a new control must get the group of
// its page: 33810 the condition, 33811 the message, 33813 the times of testing, 33812 the effects,
// 33887 the name. Parts that change within a page have groups of their own.
WinLayout WinEventSettingsLayout() {
  WinLayout l = Dialog(33800, 33801, "The pages of the event", 33805, "Keep the event", 33806,
                       "Undo the changes to the event");
  // The condition and its scopes.
  const uint16_t scope = 33810;
  l.controls.push_back(Label(scope, 315, 50, 375, 16, "Condition:"));
  AddFramedField(&l, 33824, scope, 315, 68, 375, 52, 200, "The condition; press Enter to check it");
  l.controls.push_back(Check(33829, scope, 315, 126, 180, "Only once", "Whether the event happens only once"));
  l.controls.push_back(Check(33830, scope, 315, 156, 200, "For each company", "Test the condition for each company"));
  // Choices that narrow the one above are set in by 20 pixels, 335 instead of 315.
  l.controls.push_back(Check(33905, scope, 335, 182, 200, "Local company only", "Only the local player's company"));
  l.controls.push_back(Check(33834, scope, 335, 208, 170, "Computer chairmen", "Companies of computer chairmen"));
  l.controls.push_back(Check(33835, scope, 515, 208, 170, "Human chairmen", "Companies of human chairmen"));
  l.controls.push_back(Check(33831, scope, 315, 238, 200, "For each player", "Test the condition for each player"));
  l.controls.push_back(Check(33904, scope, 335, 264, 200, "Local player only", "Only the local player"));
  l.controls.push_back(Check(33832, scope, 335, 290, 170, "Computer players", "Players the computer runs"));
  l.controls.push_back(Check(33833, scope, 515, 290, 170, "Human players", "Players who are people"));
  l.controls.push_back(
      Check(33884, scope, 315, 320, 200, "For each territory", "Test the condition for each territory"));
  {
    WinControl c = Label(scope, 335, 350, 150, 20, "Territory number:");
    c.desc.id = 33903;
    l.controls.push_back(c);
  }
  {
    // Serves as the frame of the territory field, placed by hand instead of by AddFramedField: 4
    // pixels wider at the sides and 3 above and below, so 68 x 33 at 490, 345 holds 60 x 27 at
    // 494, 348.
    WinControl c = WinControlAt(33902, kWinPicture, 3, scope, 490, 345, 68, 33, "trainbuy.imb",
                                WinPicturePart(20, 0, 0));
    c.desc.style = 0x800 | 16;
    l.controls.push_back(c);
  }
  l.controls.push_back(Field(33901, scope, 494, 348, 60, 27, 5, "Only this territory; empty for all"));
  l.controls.push_back(Check(33907, scope, 315, 392, 120, "Any game", "Single and network games", 33906));
  l.controls.push_back(Check(33908, scope, 440, 392, 120, "Single only", "Not in network games", 33906));
  l.controls.push_back(Check(33909, scope, 565, 392, 125, "Network only", "Not in single games", 33906));
  // The message and its texts by mode.
  l.controls.push_back(Check(33847, 33811, 315, 52, 120, "Message", "A message on the screen", 33846));
  l.controls.push_back(Check(33848, 33811, 440, 52, 120, "Newspaper", "A story in the newspaper", 33846));
  l.controls.push_back(Check(33849, 33811, 565, 52, 125, "Question", "A question with two answers", 33846));
  // The three modes use the same space from y 88 on, each with its own group: 33819 has one text,
  // 33820 a headline and a story, 33850 a question and two answers. The radio choices above stay
  // in the page's group 33811.
  l.controls.push_back(Label(33819, 315, 88, 375, 16, "Message:"));
  AddFramedField(&l, 33823, 33819, 315, 106, 375, 220, 1000, "The message shown");
  l.controls.push_back(Label(33820, 315, 88, 375, 16, "Headline:"));
  AddFramedField(&l, 33821, 33820, 315, 106, 375, 60, 1000, "The story's headline");
  l.controls.push_back(Label(33820, 315, 174, 375, 16, "Story:"));
  AddFramedField(&l, 33822, 33820, 315, 192, 375, 150, 1000, "The story's text");
  l.controls.push_back(Label(33850, 315, 88, 375, 16, "Question:"));
  AddFramedField(&l, 33851, 33850, 315, 106, 375, 100, 1000, "The question asked");
  l.controls.push_back(Label(33850, 315, 214, 375, 16, "First answer:"));
  AddFramedField(&l, 33852, 33850, 315, 232, 375, 40, 1000, "The first answer's caption");
  l.controls.push_back(Label(33850, 315, 280, 375, 16, "Second answer:"));
  AddFramedField(&l, 33853, 33850, 315, 298, 375, 40, 1000, "The second answer's caption");
  // When the condition is tested.
  static const char* const kTriggers[8] = {
      "At the start and at each year's end", "At the year's end, before the report", "At each month's end",
      "Every month",                         "Every month and as lines change",      "When a company is founded",
      "At the scenario's start",             "In the year-end report"};
  // The index ties mark, line and text together, so the order of kTriggers is the order of the
  // ids; a text put in the middle would shift the meaning of those after it. Each 20 pixel mark
  // sits 6 below the top of its 32 pixel line, which centres it.
  for (int k = 0; k < 8; ++k) {
    l.controls.push_back(Mark(static_cast<uint16_t>(33870 + k), 33813, 318, 58 + 44 * k));
    l.controls.push_back(Choice(static_cast<uint16_t>(33890 + k), 33813, 315, 52 + 44 * k, 375, 32, kTriggers[k],
                                "Test the condition then"));
  }
  // The effects.
  {
    // 7 rows of 340 x 40, the bar only when needed.
    const uint32_t list[23] = {7, 4, 4, 340, 40, 2, 0, 2, 0, 350, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    // The bar in the dialogs' look of "tbeffelb.imb", as high as this list.
    WinControl c = WinList(33836, 3, 33812, 315, 50, 375, 300, list, kRows, ArtBarLook::kDialogs);
    // The rows fit the list's height: 4 + 7 * 40 + 6 gaps of 2 make 296 of 300.
    c.desc.textColour = 1;
    l.controls.push_back(c);
  }
  {
    WinControl c = Label(33812, 315, 358, 250, 20, "");
    c.desc.id = 33838;
    l.controls.push_back(c);
  }
  {
    const uint16_t noKeys[4] = {0, 0, 0, 0};
    // Built directly because it takes frames 14 and 15 of another set at layer 4, with the last
    // two words 0 as in WinKitButton. It ends at 592 + 98 = 690, level with the list above.
    WinControl c = WinControlAt(33837, kWinButton, 4, 33812, 592, 352, 98, 30, "trainbuy.imb",
                                WinButtonPart(14, 15, noKeys, 4, 4, 0, 0, 0, 0, 0));
    c.desc.pressSound = 1;
    c.desc.releaseSound = 2;
    c.desc.textColour = 1;
    c.trailing = "Clear all";
    c.status = "Set every effect of this page to nothing";
    l.controls.push_back(c);
  }
  l.controls.push_back(Mark(33841, 33812, 318, 392));
  l.controls.push_back(Choice(33839, 33812, 315, 386, 150, 32, "Lasting", "The effects last"));
  l.controls.push_back(Mark(33842, 33812, 473, 392));
  l.controls.push_back(Choice(33840, 33812, 470, 386, 150, 32, "For a time", "The effects end after a time"));
  // Years and months have their own group, 33845, apart from the page's 33812, so they can be
  // handled separately from the choice they belong to.
  l.controls.push_back(Label(33845, 470, 424, 60, 20, "Years:"));
  AddFramedField(&l, 33843, 33845, 525, 420, 40, 24, 3, "Years the effects last");
  l.controls.push_back(Label(33845, 580, 424, 60, 20, "Months:"));
  AddFramedField(&l, 33844, 33845, 645, 420, 40, 24, 3, "Months the effects last");
  // The note that names the event.
  l.controls.push_back(Label(33887, 315, 50, 375, 16, "Name of the event in the map's list:"));
  AddFramedField(&l, 33886, 33887, 315, 70, 375, 40, 200, "The event's name");
  return l;
}
