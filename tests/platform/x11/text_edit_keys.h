// A text edit run over scripted keys, for the clipboard tests against the X
// server (kept apart from their Xlib names).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct EditKey {
  uint32_t symbol, character, flags;
};
constexpr uint32_t kEditKeyCtrl = 4;

// Runs a text edit holding text (up to 40 characters) over the keys, then
// Return; the text it ends with.
std::string RunTextEdit(const char* text, const std::vector<EditKey>& keys);
