// What an event owns outside its record: the condition text, the compiled
// token arrays and the four message texts. Events of the pool keep theirs by
// event id; a record outside the pool (an editor's working copy, a reversal
// being made) keeps them by its address from EventInit to EventDestroy.
#pragma once
#include <cstddef>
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
// The texts of a record of the event pool, or of a record outside it; null
// only for a null record.
EventTexts* EventTextsOfRecord(const EventRecord* event);
// The pool id of a record of the event pool, else 0.
uint32_t EventIdOf(const EventRecord* event);
// Forgets every pooled event's texts (a world's pools are made or destroyed).
void EventTextsClearAll();
// Adds a record made outside the pool to the event pool with its texts; its
// own entry is dropped. The new id, or 0 when the pool is full (the record
// keeps its texts then).
uint32_t EventAddToPool(EventRecord* event);

// The save form: the 866-byte image little-endian with zero pointer slots,
// the condition (u32 length with its NUL, then the bytes), the token kinds
// and values (token count u32 each), then the four texts as the condition.
void EventWrite(const EventRecord* event, int slot);

// Longest text and most tokens one event may hold: a file giving more is
// refused, and the writer, the scenario-text import and the condition
// builder never make more. A text's stored length counts its NUL.
constexpr uint32_t kEventTextMaxBytes = 1u << 16;
constexpr uint32_t kEventTokenMax = 1u << 14;
// The bytes a text takes in a file: up to its first NUL, and the NUL.
size_t EventTextStoredBytes(const std::string& text);
inline bool EventTextFits(const std::string& text) { return EventTextStoredBytes(text) <= kEventTextMaxBytes; }
inline bool EventTokensFit(size_t count) { return count <= kEventTokenMax; }
// Why a file could not hold the event with these texts and token count (a
// text too long, too many tokens, a token that is no keyword), or null.
const char* EventTextsLimitProblem(const EventTexts& texts, uint32_t tokenCount);
// The first event of the pool a file could not hold, as its reason; null
// when every one fits.
const char* EventPoolLimitProblem();
// Files of this version and older store the 712-byte image of 273 effect codes.
constexpr uint32_t kEventShortImageVersion = 9024;
constexpr uint32_t kEventFileVersion = 9032;  // the game file version written

// Reads one save form of a file of the version from bytes[0, size): the record
// in host order and its texts. The number of bytes taken, or 0 when the form
// is cut short, a length or count is out of bounds or a token kind is not a
// keyword (nothing is then kept).
size_t EventReadForm(const uint8_t* bytes, size_t size, uint32_t version, EventRecord* record, EventTexts* texts);

// Reads one save form from a file slot at its position into a record,
// replacing its texts. False, with the record and the slot's position as they
// were, when the form is damaged.
bool EventRead(EventRecord* event, int slot, uint32_t version = kEventFileVersion);
