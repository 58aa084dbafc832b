/*
 * Keeps a first-in, first-out list of heap messages: queueing appends at g_Tail, popping takes
 * from g_GameMessageHead, and a popped message belongs to the caller until GameMessageFree.
 */
#include "world/state/game_messages.h"

#include <cstdlib>
#include <cstring>

GameMessage* g_GameMessageHead = nullptr;

namespace {
GameMessage* g_Tail = nullptr;
}

void QueueGameMessage(const char* text, uint32_t kind, int32_t a, int32_t b, int32_t c, int32_t d) {
  if (!text) text = "";
  GameMessage* m = static_cast<GameMessage*>(std::calloc(1, sizeof(GameMessage)));
  if (!m) return;
  const size_t n = std::strlen(text) + 1;
  m->text = static_cast<char*>(std::malloc(n));
  // Without memory for the text the message is dropped whole, before the list is touched.
  if (!m->text) {
    std::free(m);
    return;
  }
  std::memcpy(m->text, text, n);
  m->kind = kind;
  m->args[0] = a;
  m->args[1] = b;
  m->args[2] = c;
  m->args[3] = d;
  if (g_Tail)
    g_Tail->next = m;
  else
    g_GameMessageHead = m;
  g_Tail = m;
}

GameMessage* GameMessagePop() {
  GameMessage* m = g_GameMessageHead;
  if (!m) return nullptr;
  g_GameMessageHead = m->next;
  // An emptied list must forget its tail, or the next message would be linked behind one already
  // handed out.
  if (!g_GameMessageHead) g_Tail = nullptr;
  m->next = nullptr;
  return m;
}

void GameMessageFree(GameMessage* message) {
  if (!message) return;
  std::free(message->text);
  std::free(message);
}

void GameMessagesFreeAll() {
  while (GameMessage* m = GameMessagePop()) GameMessageFree(m);
}
