// What an event owns outside its record: the condition text, the compiled
// token arrays and the four message texts, kept by event id (the record's
// pointer slots stay zero, so that two saves of one world are the same bytes).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct EventRecord;

struct EventTexts {
  std::string condition;
  std::vector<uint32_t> tokenKinds;
  std::vector<int32_t> tokenValues;
  std::string texts[4];  // message, first answer, second answer, note
};

// The texts of the event id; null for an id outside the event pool.
EventTexts* EventTextsOf(uint32_t eventId);
// The texts of a record of the event pool; null for a record outside it.
EventTexts* EventTextsOfRecord(const EventRecord* event);
// Forgets every event's texts (a world's pools are made or destroyed).
void EventTextsClearAll();

// The save form: the 866-byte image little-endian with zero pointer slots,
// the condition, the token arrays and the four texts (each text as a u32
// length with its NUL, then the bytes). Writing goes through a file slot.
void EventWrite(const EventRecord* event, int slot);

// Longest text and most tokens a file may give one event.
constexpr uint32_t kEventTextMaxBytes = 1u << 16;
constexpr uint32_t kEventTokenMax = 1u << 14;

// Reads one save form from bytes[0, size): the record in host order and its
// texts. The number of bytes taken, or 0 when the form is cut short or a
// length or count is out of bounds (nothing is then kept).
size_t EventReadForm(const uint8_t* bytes, size_t size, EventRecord* record, EventTexts* texts);

// Reads one save form from a file slot at its position into a record of the
// event pool (or any record, whose texts are then dropped). False, with the
// record and the slot's position as they were, when the form is damaged.
bool EventRead(EventRecord* event, int slot);
