#include "screens/news/newspaper.h"

#include "world/state/game_state.h"

// Only the unread flag is set until the newspaper keeps stories.
void AddNewsStory(const char* headline, const char* body, int32_t type) {
  (void)headline;
  (void)body;
  (void)type;
  g_GameState.unread_news = 1;
}

// No story is kept, so none is found and none is opened.
uint32_t FindOldestStory(int32_t) { return 0; }
void OpenNewspaper(uint32_t) {}

// No story is kept, so there is no newest one.
uint32_t NewspaperNewestStory() { return 0; }
