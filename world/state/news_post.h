// Newspaper stories: world records, made here so that a game with screens and
// one without draw the same numbers and keep the same stories and serial.
#pragma once
#include <cstddef>
#include <cstdint>

// A story pool never keeps more than this before adding another.
constexpr uint32_t kNewsStoriesKept = 50;
constexpr size_t kNewsHeadlineMax = 120, kNewsBodyMax = 240;

// Copies the headline into out (size bytes, always ended) writing the
// umlauts and sharp s of Latin-1 as two capital letters; cut at size - 1.
void NewsHeadlineFold(const char* in, char* out, size_t size);
// Trims the pool to 50 stories (oldest first), sets the unread-news flag and
// stores the story dated now, with the next serial and a key 0..10000 from
// the C-library generator; then tells the presentation.
void PostNewsStory(const char* headline, const char* body, int32_t type);
// The story with the lowest (oldest set) or highest serial, among unread
// stories when unreadOnly is set; 0 when none.
uint32_t NewspaperPickStory(int32_t oldest, int32_t unreadOnly);
uint32_t FindOldestStory(int32_t unreadOnly);
uint32_t NewspaperNewestStory();
// The story whose serial is nearest below (older set) or above the given
// story's; 0 when none or the story is gone.
uint32_t NewspaperNeighbour(uint32_t story, int32_t older);
// Marks a story read and recomputes the unread-news flag.
void NewsStoryMarkRead(uint32_t story);
