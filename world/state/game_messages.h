// Game messages waiting for the frame loop to show them, oldest first.
#pragma once
#include <cstdint>

struct GameMessage {
  GameMessage* next;
  char* text;  // heap copy
  uint32_t kind;
  int32_t args[4];
};

// Oldest pending message, or null.
extern GameMessage* g_GameMessageHead;

// Appends a message with a copy of the text (null counts as empty).
void QueueGameMessage(const char* text, uint32_t kind, int32_t a, int32_t b, int32_t c, int32_t d);
// Takes the oldest message off the list; the caller frees it with
// GameMessageFree. Null when none is pending.
GameMessage* GameMessagePop();
void GameMessageFree(GameMessage* message);
// Frees every pending message.
void GameMessagesFreeAll();
