// The text edit: shows a text and, when clicked (or started by a modal
// dialog), runs its own edit loop with a blinking caret, cursor keys, a few
// Ctrl keys and the clipboard. Return accepts, Escape restores.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/controls/control_base.h"
#include "ui/ui_message.h"

// The length limit of an edit made at run time without one, as the data
// kit's layouts give their edits.
constexpr uint32_t kEditDefaultMaxLength = 40;

struct Window;

struct TextEditDesc : ControlDesc {
  // maxLength 0 takes kEditDefaultMaxLength.
  uint32_t editable = 1, keepText = 1, unused = 0, maxLength = kEditDefaultMaxLength, fileNameChars = 0;
  const char* text = nullptr;  // must be given
};
constexpr uint32_t kTextEditRecordBytes = 77;
// Style bits of text edits.
constexpr uint32_t kStyleEditShaded = 0x2000;
constexpr uint32_t kStyleEditTabAccepts = 0x4000;

struct TextEdit : Control {
  TextEdit();
  ~TextEdit() override;
  void Destroy(int flags) override;
  int HandleMessage(UiMessage* msg) override;
  void OnAttach(Window* window) override;
  void Draw() override;

  uint32_t editable = 1, keepText = 1, maxLength = 0, fileNameChars = 0;
  char* text = nullptr;
  uint32_t caret = 0;
  uint32_t visibleLines = 1;
  uint32_t blinkOn = 1;
  char* shown = nullptr;  // the text with the caret while editing, else null
  uint32_t escaped = 0;   // the last edit ended with Escape (its text restored)
  uint32_t confirmed = 0;  // the last edit ended with Return (or Tab standing for it)
  // A left press outside the edit ends it, the text kept, and stays queued
  // for the control under it (a field with its own accepting button).
  uint32_t pressAwayEnds = 0;
};

Control* EditLoad(const uint8_t* record, uint32_t size, const char* text);
TextEdit* EditCreate(TextEdit* edit, const TextEditDesc* desc);
// Adds to the window a text the player cannot edit, in font 2 (justify 0
// centre, 1 right, 2 left; valign 0 centre, 1 top); its text may be set
// later (UI message 113) up to 1023 characters. Null when it could not be
// made.
TextEdit* AddTextLabel(Window* window, uint16_t id, int x, int y, int w, int h, const char* text, uint8_t justify,
                       uint8_t valign = 0, uint8_t textColour = 0, int8_t layer = 3);
// Whether the control is a text edit object (not only of that type number).
bool IsTextEdit(const Control* control);
// Runs the edit of an editable text edit, then turns the message into 202
// with the control's id. Any other control only reports. An edit whose
// window went while it ran leaves an empty message (code 0).
void EditBegin(Control* edit, UiMessage* msg);
// The edit loop, in which the world steps as under a modal dialog: false
// when the edit's window lost it meanwhile (the edit is gone, untouched).
bool EditRun(TextEdit* edit);
bool EditCharAllowed(const TextEdit* edit, int character);

// Reading what an edit holds, for the screens. The texts returned are the
// control's own: good until its text is next set or the control goes.
// The text the control answers with as a text edit; null when the control is
// null, is no text edit or holds no text.
const char* EditTextOf(Control* control);
// The text of the window's first control with the id, as EditTextOf but ""
// in place of null (also for a null window).
const char* EditFieldText(Window* window, uint32_t id);
// EditFieldText copied into to: cut to size - 1 characters, always ended
// (nothing is written when size is 0).
void EditFieldCopy(Window* window, uint32_t id, char* to, size_t size);
