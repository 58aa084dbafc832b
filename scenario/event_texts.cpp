/*
 * Keeps the event texts in a vector indexed by event id and converts events to and from their save
 * form. EventTextsOfRecord turns a record's place in the pool into its id, and reading, writing
 * and freeing go through it. EventRead parses with EventReadForm into locals and replaces the
 * event only after the whole form has passed.
 */
#include "scenario/event_texts.h"

#include <cstring>
#include <utility>

#include "platform/core/byteorder.h"
#include "platform/core/file_slot.h"
#include "scenario/event_record.h"
#include "world/state/object_pools.h"

namespace {
std::vector<EventTexts> g_EventTexts;

// The text abc is stored as length 4 and four bytes, an empty text as length 1 and a single NUL.
void WriteText(int slot, const std::string& text) {
  // The stored length counts the NUL; a text never holds one inside.
  const size_t used = strnlen(text.c_str(), text.size());
  uint8_t length[4];
  cdv::WriteLE32(length, static_cast<uint32_t>(used + 1));
  FileSlotWrite(slot, length, 4);
  FileSlotWrite(slot, text.c_str(), static_cast<uint32_t>(used + 1));
}

struct FormReader {
  const uint8_t* p;
  size_t left;
  bool Take(void* out, size_t n) {
    // Compared before anything is copied, so a failed take leaves the reader where it was.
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
  bool Text(std::string* out) {
    uint32_t length;
    // The length counts the NUL, so 0 is refused; left no longer includes the four length bytes
    // when it is compared.
    if (!U32(&length) || length < 1 || length > kEventTextMaxBytes || length > left) return false;
    // Up to the first NUL: the stored one ends it, an early one cuts it.
    out->assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), length));
    p += length;
    left -= length;
    return true;
  }
};
}  // namespace

EventTexts* EventTextsOf(uint32_t eventId) {
  if (!g_EventPool || eventId == 0 || eventId >= g_EventPool->capacity) return nullptr;
  // Growing may move the vector's elements, so a pointer returned earlier must not be kept across
  // a call for a higher id.
  if (eventId >= g_EventTexts.size()) g_EventTexts.resize(eventId + 1);
  return &g_EventTexts[eventId];
}

EventTexts* EventTextsOfRecord(const EventRecord* event) {
  if (!g_EventPool || !event) return nullptr;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(event);
  const uint8_t* first = g_EventPool->records;
  const size_t span = static_cast<size_t>(g_EventPool->capacity) * g_EventPool->recordSize;
  if (p < first || p >= first + span) return nullptr;
  const size_t offset = static_cast<size_t>(p - first);
  // A pointer into the middle of a record has no id. With a recordSize of 866, offset 1732 gives
  // id 2 and offset 1733 is refused.
  if (offset % g_EventPool->recordSize) return nullptr;
  return EventTextsOf(static_cast<uint32_t>(offset / g_EventPool->recordSize));
}

void EventTextsClearAll() { g_EventTexts.clear(); }

void EventFreeTexts(EventRecord* event) {
  if (EventTexts* t = EventTextsOfRecord(event)) *t = EventTexts();
}

void EventWrite(const EventRecord* event, int slot) {
  EventRecord image;
  std::memcpy(&image, event, sizeof image);
  for (uint8_t* ref : {image.condition_ref, image.token_kinds_ref, image.token_values_ref, image.message_text_ref,
                       image.answer1_text_ref, image.answer2_text_ref, image.note_text_ref})
    std::memset(ref, 0, 4);
  const EventTexts* found = EventTextsOfRecord(event);
  // A record outside the pool is written with empty texts and zeroed tokens.
  const EventTexts none;
  const EventTexts& t = found ? *found : none;
  // The token arrays hold token_count entries; missing ones are written as 0.
  const uint32_t count = event->token_count;
  // The image is in file order from here on, which is why the count was taken from event.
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

size_t EventReadForm(const uint8_t* bytes, size_t size, EventRecord* record, EventTexts* texts) {
  FormReader in{bytes, size};
  EventRecord image;
  EventTexts t;
  if (!in.Take(&image, sizeof image)) return 0;
  SwapRecord(image);
  for (uint8_t* ref : {image.condition_ref, image.token_kinds_ref, image.token_values_ref, image.message_text_ref,
                       image.answer1_text_ref, image.answer2_text_ref, image.note_text_ref})
    std::memset(ref, 0, 4);
  if (!in.Text(&t.condition)) return 0;
  const uint32_t count = image.token_count;
  // Each token takes 8 bytes, 4 for its kind and 4 for its value. Checking this here bounds the
  // resizing and means the U32 calls below cannot run out of bytes.
  if (count > kEventTokenMax || static_cast<size_t>(count) * 8 > in.left) return 0;
  t.tokenKinds.resize(count);
  t.tokenValues.resize(count);
  for (uint32_t& kind : t.tokenKinds) in.U32(&kind);
  for (int32_t& value : t.tokenValues) {
    uint32_t v;
    in.U32(&v);
    value = static_cast<int32_t>(v);
  }
  for (std::string& text : t.texts)
    if (!in.Text(&text)) return 0;
  *record = image;
  *texts = std::move(t);
  return size - in.left;
}

bool EventRead(EventRecord* event, int slot) {
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  if (!event || !FileSlotGetBuffer(slot, &buffer, &length) || !buffer) return false;
  const uint32_t position = g_FileSlots[slot].position;
  if (position > length) return false;
  EventRecord record;
  EventTexts texts;
  const size_t used = EventReadForm(buffer + position, length - position, &record, &texts);
  if (!used) return false;
  EventFreeTexts(event);
  *event = record;
  if (EventTexts* kept = EventTextsOfRecord(event)) *kept = std::move(texts);
  // Advanced last and by exactly the bytes of this form, so the next read starts right behind it.
  g_FileSlots[slot].position += static_cast<uint32_t>(used);
  return true;
}
