// The controls the map editor's dialogs make by code: labels, typed fields,
// check boxes and pictures, in the message box's look (font 2, dark ink).
#pragma once
#include <cstddef>
#include <cstdint>

struct Window;

// A label (id 0 for one nobody addresses); justify 2 left, 0 centre.
void AddEditorLabel(Window* w, uint32_t id, int x, int y, int width, int height, const char* text, int justify = 2);
// An editable field on pale paper holding at most max characters.
void AddEditorField(Window* w, uint32_t id, int x, int y, int width, int height, int max, const char* text);
// A check box of the dialogs' set ("eventset.imb") with its caption.
void AddEditorCheckBox(Window* w, uint32_t id, int x, int y, int width, const char* caption, bool checked);
// A picture of a set's frame, sized to the image when width is 0.
void AddEditorPicture(Window* w, uint32_t id, int x, int y, int width, int height, const char* set, int frame);
// The text a field of the window holds now ("" when none).
void ReadEditorField(Window* w, uint32_t id, char* to, size_t size);
