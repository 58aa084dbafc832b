// The controls the map editor's dialogs build by code, in the
// dialogs' common looks: labels, number and text fields, pictures, check
// boxes, radio buttons, sliders, lists and caption buttons, and the bounded
// reading of a typed number.
#pragma once
#include <cstdint>

struct Window;
struct ListBox;
struct ScrollBar;

// A text that cannot be edited: titles (colour 1, 16 high) and captions
// (colour 2, 31 high); justify 2 left, 1 right.
void EditorLabel(Window* w, uint32_t id, int x, int y, int width, int height, const char* text, int colour = 1,
                 int justify = 2);
// An editable field of at most maxLength characters, drawn over a frame
// picture; status is its hover text (null: none).
void EditorField(Window* w, uint32_t id, int x, int y, int width, int height, uint32_t maxLength, const char* text,
                 const char* status = nullptr);
void EditorPicture(Window* w, uint32_t id, int x, int y, const char* set, int frame, int width = 0, int height = 0);
// A check box of "trainbuy.imb" (9 unchecked, 10 checked, 223 x 31 unless
// given), the caption in the box at captionX.
void EditorCheckBox(Window* w, uint32_t id, int x, int y, const char* caption, const char* status, bool checked,
                    int width = 223, int height = 31, int imageX = 0, int captionX = 38, int captionW = 185);
// A toggle of another set's two frames, without caption unless given.
void EditorToggle(Window* w, uint32_t id, int x, int y, int width, int height, const char* set, int off, int on,
                  const char* caption, bool checked, int captionX = 0, int captionW = 0);
// A radio button of "trndbut.imb" (6 off, 7 on) in a group.
void EditorRadio(Window* w, uint32_t id, uint32_t group, int x, int y, int width, int height, const char* caption,
                 int captionX, int captionW, const char* status, bool checked);
// A horizontal slider of positions 0..positions-1 at a position.
ScrollBar* EditorSlider(Window* w, uint32_t id, int x, int y, const char* set, uint32_t positions, uint32_t page,
                        const char* status, int position);
// A list of the dialogs' list style with visible rows of rowW x rowH; with
// row images given, a drop-down list of that style.
ListBox* EditorList(Window* w, uint32_t id, int x, int y, int width, int height, const char* set, int rows, int rowW,
                    int rowH, int topMargin = 4, int gap = 2, const char* status = nullptr,
                    const char* rowImages = nullptr);
// A caption button of "trainbuy.imb" (14 up, 15 pressed).
void EditorButton(Window* w, uint32_t id, int x, int y, const char* caption);

// The number a typed text begins with (after blanks, an optional sign),
// saturated to [minimum, maximum]; 0 (then clamped) when it begins with no
// digit. Never wraps, however many digits are typed.
int64_t EditorReadNumber(const char* text, int64_t minimum, int64_t maximum);
// Sets a control's text through the window's dispatch (which offers it to the
// later of two controls sharing an id first).
void EditorSetText(Window* w, uint32_t id, const char* text);
// A number in a FormatNumber style, or the empty text for 0 when asked.
void EditorSetNumber(Window* w, uint32_t id, int style, double value, bool emptyForZero);

// The place and territory dialogs' controls, in the message box's look
// (font 2, dark ink).
// A label (id 0 for one nobody addresses); justify 2 left, 0 centre.
void AddEditorLabel(Window* w, uint32_t id, int x, int y, int width, int height, const char* text, int justify = 2);
// An editable field on pale paper holding at most max characters.
void AddEditorField(Window* w, uint32_t id, int x, int y, int width, int height, int max, const char* text);
// A check box of the dialogs' set ("eventset.imb") with its caption.
void AddEditorCheckBox(Window* w, uint32_t id, int x, int y, int width, const char* caption, bool checked);
