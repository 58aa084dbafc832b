/*
 * Screens typed text character by character, ending a name's test at the first refused one.
 */
#include "sim/commands/typed_text.h"

#include <cstring>

// strchr also finds the string's terminator, so 0 must pass before it is asked.
bool TypedCharAccepted(int ch) { return ch == 0 || std::strchr("{}[]|", ch) == nullptr; }

bool TypedNameAccepted(const char* name, size_t size) {
  for (size_t i = 0; i < size && name[i]; ++i)
    if (!TypedCharAccepted(static_cast<unsigned char>(name[i]))) return false;
  return true;
}
