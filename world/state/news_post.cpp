/*
 * Posts newspaper stories and looks them up by age. A new story goes through a fixed path: the
 * pool is trimmed, a record is built on the stack and copied into the pool, the unread flag is
 * raised and the view is told. Age is judged by serial and not by id or pool order, so the lookups
 * walk the whole pool. The unread flag in the game state must agree with the stories' read marks,
 * so marking one read recomputes it.
 */
#include "world/state/news_post.h"

#include <cstring>

#include "platform/core/pool.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "world/state/game_state.h"
#include "world/state/news_story.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

static_assert(sizeof NewsStory::headline > kNewsHeadlineMax && sizeof NewsStory::body > kNewsBodyMax,
              "a story's texts hold their longest with the closing zero");

void NewsHeadlineFold(const char* in, char* out, size_t size) {
  if (!out || size == 0) return;
  size_t n = 0;
  auto put = [&](char c) {
    // One byte stays free for the closing zero. A letter pair may be cut in half: with size 2,
    // byte 196 leaves just "A".
    if (n + 1 < size) out[n++] = c;
  };
  // Read as unsigned, since a plain char may be signed and 196 would then arrive as -60 and miss
  // its case.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(in ? in : ""); *p; ++p) {
    switch (*p) {
      case 196: case 228: put('A'); put('E'); break;
      case 214: case 246: put('O'); put('E'); break;
      case 220: case 252: put('U'); put('E'); break;
      case 223: put('S'); put('S'); break;
      default: put(static_cast<char>(*p));
    }
  }
  out[n] = 0;
}

uint32_t NewspaperPickStory(int32_t oldest, int32_t unreadOnly) {
  if (!g_NewsStoryPool) return 0;
  uint32_t best = 0, bestSerial = 0;
  for (uint32_t id = PoolFirst(g_NewsStoryPool); id; id = PoolNext(g_NewsStoryPool, id)) {
    const NewsStory* s = GetNewsStory(id);
    if (unreadOnly && s->read) continue;
    // The test on best lets the first candidate in whatever its serial; bestSerial means nothing
    // until then.
    if (!best || (oldest ? s->serial < bestSerial : s->serial > bestSerial)) {
      best = id;
      bestSerial = s->serial;
    }
  }
  return best;
}

uint32_t FindOldestStory(int32_t unreadOnly) { return NewspaperPickStory(1, unreadOnly); }
uint32_t NewspaperNewestStory() { return NewspaperPickStory(0, 0); }

uint32_t NewspaperNeighbour(uint32_t story, int32_t older) {
  const NewsStory* from = g_NewsStoryPool ? LiveNewsStory(story) : nullptr;
  if (!from) return 0;
  uint32_t best = 0, bestSerial = 0;
  for (uint32_t id = PoolFirst(g_NewsStoryPool); id; id = PoolNext(g_NewsStoryPool, id)) {
    const uint32_t serial = GetNewsStory(id)->serial;
    const bool side = older ? serial < from->serial : serial > from->serial;
    // Keeps the closest serial on the wanted side. With serials 3, 5 and 9, going older from 9
    // takes 3 first, then 5 replaces it.
    if (side && (!best || (older ? serial > bestSerial : serial < bestSerial))) {
      best = id;
      bestSerial = serial;
    }
  }
  return best;
}

void NewsStoryMarkRead(uint32_t story) {
  if (NewsStory* s = g_NewsStoryPool ? LiveNewsStory(story) : nullptr) s->read = 1;
  // Recomputed even when the story is already gone, so the flag can't stay raised by a deleted
  // story.
  g_GameState.unread_news = FindOldestStory(1) != 0 ? 1 : 0;
}

void PostNewsStory(const char* headline, const char* body, int32_t type) {
  if (g_NewsStoryPool) {
    while (PoolUsedCount(g_NewsStoryPool) > kNewsStoriesKept) DeleteNewsStory(FindOldestStory(0));
    NewsStory s;
    std::memset(&s, 0, sizeof s);
    // A fold can double a headline's length: fold into room for that, then cut.
    char folded[2 * kNewsHeadlineMax + 2];
    NewsHeadlineFold(headline, folded, sizeof folded);
    CopyBounded(s.headline, folded, kNewsHeadlineMax);
    CopyBounded(s.body, body ? body : "", kNewsBodyMax);
    s.type = static_cast<uint16_t>(type);
    s.key = static_cast<uint16_t>(RandomRangeLibc(0, 10000));
    s.date = g_GameState.date;
    s.serial = g_GameState.news_serial++;
    s.read = 0;
    PoolAlloc(g_NewsStoryPool, &s);
  }
  g_GameState.unread_news = 1;
  // The view gets the caller's own texts, neither folded nor cut, and is told even when there is
  // no story pool.
  g_ViewNotify.AddNewsStory(headline, body, type);
}
