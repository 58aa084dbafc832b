// Drawing and sound helpers the control classes share: an image of the
// control's set, the caption text, the debug outline and the sound rows.
#pragma once
#include <cstdint>

struct Control;
struct ImageList;

// Sound table rows the controls play.
constexpr int kSoundButtonDown = 1, kSoundButtonUp = 2, kSoundScroll = 3, kSoundListSelect = 4;

// Draws image frame of set at (x, y) (screen) through colour table
// colourTable, layers 3, clipped to DrawBounds in ClipMode; a frame beyond the
// set draws nothing.
void ControlDrawImage(ImageList* set, int frame, int x, int y, int colourTable, uint32_t tint);
// The tint of the control's image colour (253 stays none).
uint32_t ControlImageTint(const Control* control);
// Text in the box (x, y, w, h) with the control's font; lastFlag is the
// text's outline switch. Nothing without a font.
// A control's vertical placement as its record gives it (0 centre, 1 top, any
// other value bottom) in the form DrawText takes (0 centre, 4 bottom, other
// values top); MeasureTextInBox reads the mapped value alike (0 centre, 1 top,
// other bottom), so a text and what is measured of it agree.
int ControlTextValign(int recordValign);

void ControlDrawCaption(Control* control, const char* text, int x, int y, int w, int h, int colour, int justify,
                        int valign, int lastFlag);
// Where a caption's text starts: an outlined, left-justified text flush with
// the control's own left edge starts one column in, since the control's clip
// would cut its outline's first column, and a pale first stroke with it
// ("Paid" read as "raid").
int ControlTextX(const Control* control, int x, int justify, int outline);
// A one-pixel outline when the UI options ask for outlines of this class.
void ControlDebugFrame(const Control* control, int x, int y, int w, int h);
// Plays a row of the sound table as a one-shot; nothing for row 0 or while
// one-shots are held off. The count and the last row played are kept.
void ControlPlaySound(int row, int volume);
extern uint32_t g_ControlSoundsPlayed;
extern int g_ControlLastSound;
// The screen position of the control's corner.
int ControlScreenX(const Control* control);
int ControlScreenY(const Control* control);
// A copy of text (null stays null).
char* ControlCopyText(const char* text);
// The hot-key table: a Windows virtual-key code of a layout to an SDL key
// symbol; 0 (no key) for a code it does not list.
uint16_t HotKeyFromLayoutCode(uint16_t code);
