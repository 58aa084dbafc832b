// The newspaper.
#pragma once
#include <cstdint>

// Adds a story dated now and sets the unread-news flag; type -1 for stories
// without a picture of their own.
void AddNewsStory(const char* headline, const char* body, int32_t type);
