// Posting a newspaper story from the game's own affairs.
#pragma once
#include <cstdint>

#include "world/state/game_state.h"
#include "world/state/view_notify.h"

// The unread flag is the world's, set here whatever the presentation does
// with the story, so that a game with screens and one without stay the same.
inline void PostNewsStory(const char* headline, const char* body, int32_t type) {
  g_GameState.unread_news = 1;
  g_ViewNotify.AddNewsStory(headline, body, type);
}
