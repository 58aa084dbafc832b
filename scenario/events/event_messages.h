// The placeholders of event texts.
#pragma once
#include <cstdint>
#include <string>

// Replaces every occurrence of placeholder (upper case; found ignoring case)
// by value; the text keeps at most 999 characters and an inserted value is
// not searched again.
void EventReplacePlaceholder(std::string* text, const char* placeholder, const std::string& value);
// Every placeholder of an event text for one combination of its scope.
void EventFillPlaceholders(std::string* text, uint32_t player, uint32_t company, uint32_t territory, int32_t value);
