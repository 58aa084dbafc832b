// The newspaper.
#pragma once
#include <cstdint>

// Adds a story dated now and sets the unread-news flag; type -1 for stories
// without a picture of their own.
void AddNewsStory(const char* headline, const char* body, int32_t type);
// The story with the lowest serial (among the unread ones when unreadOnly is
// non-zero); 0 when none.
uint32_t FindOldestStory(int32_t unreadOnly);
// Runs the newspaper window modally on a story.
void OpenNewspaper(uint32_t story);
// The newest story (0 when none).
uint32_t NewspaperNewestStory();
