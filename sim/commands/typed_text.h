// What typed text may hold. The text fields refuse the characters that shape
// drawn text ("{}[]|": styles, codes, breaks), so a name is drawn as it was
// typed wherever it stands; a name a command brings holds no more than a
// field lets through.
#pragma once
#include <cstddef>

// Whether a text field takes the character.
bool TypedCharAccepted(int ch);
// Whether every character of a name, up to its terminator or size bytes, is
// one a text field takes.
bool TypedNameAccepted(const char* name, size_t size);
