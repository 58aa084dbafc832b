/*
 * Keeps each event's variable-length texts and tokens beside its fixed-size record, and moves both
 * to and from game files. A record's address is first turned into a pool id: pooled events find
 * their texts by id in a vector, other records by address in a map. Writing works on a
 * byte-swapped copy of the record followed by its texts. Reading parses and checks a whole form in
 * scratch variables before it replaces the event and advances the file slot. The limit checks let
 * a caller learn beforehand that the reader would refuse an event.
 */
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/core/byteorder.h"
#include "platform/core/file_slot.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/events/trigger_keywords.h"
#include "world/state/object_pools.h"

namespace {
// Indexed by event id and grown on demand by EventTextsOf. Growing can move the entries, so a
// pointer into it must not be kept across a call with a higher id.
std::vector<EventTexts> g_EventTexts;
// Records outside the pool, by address, from EventInit to EventDestroy.
std::unordered_map<const EventRecord*, EventTexts> g_ScratchTexts;

// Bytes of the image of older files: 100 leading bytes, two sets of 273
// effect codes, then the record's bytes 800-865.
constexpr size_t kShortImageBytes = 712;
// The sizes add up as 100 + 2 * 273 + 66 = 712, the 66 being the record's bytes from 800 to 865.
constexpr int kShortEffectCodes = 273;
constexpr size_t kTailOffset = 800;

// An empty text still takes five bytes: the length 1 and its NUL. "Stop" is stored as length 5 and
// five bytes, the last of them the NUL that c_str() supplies.
void WriteText(int slot, const std::string& text) {
  // The stored length counts the NUL; a text never holds one inside.
  const size_t stored = EventTextStoredBytes(text);
  uint8_t length[4];
  cdv::WriteLE32(length, static_cast<uint32_t>(stored));
  FileSlotWrite(slot, length, 4);
  FileSlotWrite(slot, text.c_str(), static_cast<uint32_t>(stored));
}

void ClearPointerSlots(EventRecord& image) {
  for (uint8_t* ref : {image.condition_ref, image.token_kinds_ref, image.token_values_ref, image.message_text_ref,
                       image.answer1_text_ref, image.answer2_text_ref, image.note_text_ref})
    std::memset(ref, 0, 4);
}

// A cursor over the form's bytes. Each read is checked against left first, and a failed Take moves
// nothing.
struct FormReader {
  const uint8_t* p;
  size_t left;
  bool Take(void* out, size_t n) {
    if (n > left) return false;
    std::memcpy(out, p, n);
    p += n;
    left -= n;
    return true;
  }
  bool U32(uint32_t* v) {
    uint8_t b[4];
    if (!Take(b, 4)) return false;
    *v = cdv::ReadLE32(b);
    return true;
  }
  // Length 0 is refused because even an empty text stores its NUL. The cursor passes the full
  // stored length also when an early NUL shortens the text, so the next field is still found.
  bool Text(std::string* out) {
    uint32_t length;
    if (!U32(&length) || length < 1 || length > kEventTextMaxBytes || length > left) return false;
    // Up to the first NUL: the stored one ends it, an early one cuts it.
    out->assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), length));
    p += length;
    left -= length;
    return true;
  }
};
}  // namespace

size_t EventTextStoredBytes(const std::string& text) { return strnlen(text.c_str(), text.size()) + 1; }

const char* EventTextsLimitProblem(const EventTexts& texts, uint32_t tokenCount) {
  if (!EventTextFits(texts.condition)) return "an event's condition is longer than 65,535 characters";
  for (const std::string& text : texts.texts)
    if (!EventTextFits(text)) return "an event's text is longer than 65,535 characters";
  if (!EventTokensFit(tokenCount)) return "an event's condition has more than 16,384 tokens";
  // Only the first tokenCount kinds matter, since EventWrite writes no more than that; kinds
  // missing from the array are written as 0.
  for (size_t i = 0; i < tokenCount && i < texts.tokenKinds.size(); ++i)
    if (texts.tokenKinds[i] >= kKeywordCount) return "an event's condition holds a token that is no keyword";
  return nullptr;
}

const char* EventPoolLimitProblem() {
  for (uint32_t id = 1; g_EventPool && id < g_EventPool->capacity; ++id) {
    if (PoolSlotIsEmpty(g_EventPool, id)) continue;
    const EventRecord* event = static_cast<const EventRecord*>(PoolGet(g_EventPool, id));
    // The dereference holds because id runs from 1 to capacity - 1 with a pool present, the range
    // for which EventTextsOf returns an entry.
    if (const char* why = EventTextsLimitProblem(*EventTextsOf(id), event->token_count)) return why;
  }
  return nullptr;
}

EventTexts* EventTextsOf(uint32_t eventId) {
  if (!g_EventPool || eventId == 0 || eventId >= g_EventPool->capacity) return nullptr;
  // Asking for id 5 with an empty table makes six entries, the new ones with empty texts.
  if (eventId >= g_EventTexts.size()) g_EventTexts.resize(eventId + 1);
  return &g_EventTexts[eventId];
}

// The address must lie inside the pool's storage and exactly at the start of a record: an offset
// of 3 * recordSize gives id 3, one byte more gives 0. Slot 0 also gives 0, the value that means
// no pooled event.
uint32_t EventIdOf(const EventRecord* event) {
  if (!g_EventPool || !event || !g_EventPool->records) return 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(event);
  const uint8_t* first = g_EventPool->records;
  const size_t span = static_cast<size_t>(g_EventPool->capacity) * g_EventPool->recordSize;
  if (p < first || p >= first + span) return 0;
  const size_t offset = static_cast<size_t>(p - first);
  if (offset % g_EventPool->recordSize) return 0;
  return static_cast<uint32_t>(offset / g_EventPool->recordSize);
}

EventTexts* EventTextsOfRecord(const EventRecord* event) {
  if (!event) return nullptr;
  if (const uint32_t id = EventIdOf(event)) return EventTextsOf(id);
  // A lookup creates the entry if there is none, and it stays until EventFreeTexts or
  // EventAddToPool erases it. A record that goes away without either leaves its texts to whatever
  // record later has that address.
  return &g_ScratchTexts[event];
}

void EventTextsClearAll() { g_EventTexts.clear(); }

uint32_t EventAddToPool(EventRecord* event) {
  if (!g_EventPool || !event || !PoolHasRoom(g_EventPool, 1)) return 0;
  const uint32_t id = PoolAlloc(g_EventPool, event);
  if (!id) return 0;
  // The texts move only once an id exists, so a failed call leaves the scratch entry alone.
  // Without a scratch entry the slot is reset, or the new event would take over texts left under a
  // reused id.
  if (EventTexts* kept = EventTextsOf(id)) {
    auto found = g_ScratchTexts.find(event);
    if (found != g_ScratchTexts.end()) {
      *kept = std::move(found->second);
      g_ScratchTexts.erase(found);
    } else {
      *kept = EventTexts();
    }
  }
  return id;
}

void EventFreeTexts(EventRecord* event) {
  if (!event) return;
  if (const uint32_t id = EventIdOf(event)) {
    if (EventTexts* t = EventTextsOf(id)) *t = EventTexts();
  } else {
    g_ScratchTexts.erase(event);
  }
  // The count must not promise tokens that are gone: EventWrite would write that many zeros.
  event->token_count = 0;
}

void EventWrite(const EventRecord* event, int slot) {
  EventRecord image;
  std::memcpy(&image, event, sizeof image);
  ClearPointerSlots(image);
  const EventTexts* found = EventTextsOfRecord(event);
  const EventTexts none;
  const EventTexts& t = found ? *found : none;
  // The token arrays hold token_count entries; missing ones are written as 0.
  const uint32_t count = event->token_count;
  // From here the image is in file byte order, so the token count was taken from the live record,
  // which stays in host order.
  SwapRecord(image);
  FileSlotWrite(slot, &image, sizeof image);
  WriteText(slot, t.condition);
  std::vector<uint8_t> tokens(static_cast<size_t>(count) * 4);
  for (uint32_t i = 0; i < count; ++i) cdv::WriteLE32(&tokens[4 * i], i < t.tokenKinds.size() ? t.tokenKinds[i] : 0);
  FileSlotWrite(slot, tokens.data(), static_cast<uint32_t>(tokens.size()));
  for (uint32_t i = 0; i < count; ++i)
    cdv::WriteLE32(&tokens[4 * i], static_cast<uint32_t>(i < t.tokenValues.size() ? t.tokenValues[i] : 0));
  FileSlotWrite(slot, tokens.data(), static_cast<uint32_t>(tokens.size()));
  for (const std::string& text : t.texts) WriteText(slot, text);
}

size_t EventReadForm(const uint8_t* bytes, size_t size, uint32_t version, EventRecord* record, EventTexts* texts) {
  FormReader in{bytes, size};
  // Everything goes to a scratch record first: no half-read event is kept.
  EventRecord image;
  EventTexts t;
  if (version <= kEventShortImageVersion) {
    uint8_t old[kShortImageBytes];
    if (!in.Take(old, sizeof old)) return 0;
    // The short image has no codes 273 to 349; zeroing first leaves those at 0 in both sets.
    std::memset(&image, 0, sizeof image);
    uint8_t* to = reinterpret_cast<uint8_t*>(&image);
    std::memcpy(to, old, 100);
    // The sets start at bytes 100 and 373 of the old image and go to bytes 100 and 450 of the
    // record. The tail then moves from byte 646 to 800.
    for (int s = 0; s < 2; ++s) std::memcpy(image.effects[s], old + 100 + kShortEffectCodes * s, kShortEffectCodes);
    std::memcpy(to + kTailOffset, old + 100 + 2 * kShortEffectCodes, sizeof image - kTailOffset);
  } else if (!in.Take(&image, sizeof image)) {
    return 0;
  }
  SwapRecord(image);
  ClearPointerSlots(image);
  if (!in.Text(&t.condition)) return 0;
  const uint32_t count = image.token_count;
  // Each token takes eight bytes, four for its kind and four for its value, so 3 tokens need 24
  // bytes left. Checking this before the resize keeps a damaged count from allocating, and means
  // the U32 calls below cannot run short.
  if (!EventTokensFit(count) || static_cast<size_t>(count) * 8 > in.left) return 0;
  t.tokenKinds.resize(count);
  t.tokenValues.resize(count);
  for (uint32_t& kind : t.tokenKinds) {
    in.U32(&kind);
    if (kind >= kKeywordCount) return 0;
  }
  for (int32_t& value : t.tokenValues) {
    uint32_t v = 0;
    in.U32(&v);
    value = static_cast<int32_t>(v);
  }
  for (std::string& text : t.texts)
    if (!in.Text(&text)) return 0;
  *record = image;
  *texts = std::move(t);
  return size - in.left;
}

bool EventRead(EventRecord* event, int slot, uint32_t version) {
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  if (!event || !FileSlotGetBuffer(slot, &buffer, &length) || !buffer) return false;
  const uint32_t position = g_FileSlots[slot].position;
  // Without this test the subtraction below would wrap to a huge size.
  if (position > length) return false;
  EventRecord record;
  EventTexts texts;
  const size_t used = EventReadForm(buffer + position, length - position, version, &record, &texts);
  if (!used) return false;
  // The old texts go before the record is assigned: EventFreeTexts sets token_count to 0 and would
  // wipe the count just read.
  EventFreeTexts(event);
  *event = record;
  if (EventTexts* kept = EventTextsOfRecord(event)) *kept = std::move(texts);
  g_FileSlots[slot].position += static_cast<uint32_t>(used);
  return true;
}
