// A scenario event: its condition, the scope over which the condition is
// tested, the moment that tests it, its message and two sets of effects. Its
// texts and token arrays are owned through a side table (event_texts.h); the
// four-byte slots that would name them stay zero in memory and in a file, so
// two saves of one world are the same bytes.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct EventRecord {
  uint8_t condition_ref[4];
  uint32_t token_count;
  uint8_t token_kinds_ref[4];
  uint8_t token_values_ref[4];
  uint32_t revert_at_date;
  int32_t revert_year;
  int32_t revert_month;
  uint32_t revert_player;
  uint32_t revert_company;
  uint32_t scope_companies;
  uint32_t scope_players;
  uint32_t uses_company;
  uint32_t uses_player;
  uint32_t trigger_type;
  uint32_t for_computer_companies;
  uint32_t for_human_companies;
  uint32_t for_computer_players;
  uint32_t for_human_players;
  uint32_t fire_once;
  uint32_t has_fired;
  uint8_t message_text_ref[4];
  uint8_t answer1_text_ref[4];
  uint8_t answer2_text_ref[4];
  uint8_t note_text_ref[4];
  uint32_t message_mode;
  int8_t effects[2][350];
  uint32_t uses_territory;
  uint32_t scope_territories;
  int16_t only_territory;
  uint32_t report_even_if_false;
  uint32_t message_once;
  uint8_t reserved818[29];
  uint8_t local_company_only;
  uint8_t local_player_only;
  uint8_t game_kind;
  uint32_t effects_permanent[2];
  uint32_t duration_months[2];
};
#pragma pack(pop)
CDV_RECORD_SIZE(EventRecord, 866);
CDV_FIELD_AT(EventRecord, token_count, 4);
CDV_FIELD_AT(EventRecord, token_values_ref, 12);
CDV_FIELD_AT(EventRecord, revert_at_date, 16);
CDV_FIELD_AT(EventRecord, trigger_type, 52);
CDV_FIELD_AT(EventRecord, has_fired, 76);
CDV_FIELD_AT(EventRecord, message_text_ref, 80);
CDV_FIELD_AT(EventRecord, note_text_ref, 92);
CDV_FIELD_AT(EventRecord, message_mode, 96);
CDV_FIELD_AT(EventRecord, effects, 100);
CDV_FIELD_AT(EventRecord, uses_territory, 800);
CDV_FIELD_AT(EventRecord, only_territory, 808);
CDV_FIELD_AT(EventRecord, report_even_if_false, 810);
CDV_FIELD_AT(EventRecord, message_once, 814);
CDV_FIELD_AT(EventRecord, local_company_only, 847);
CDV_FIELD_AT(EventRecord, game_kind, 849);
CDV_FIELD_AT(EventRecord, effects_permanent, 850);
CDV_FIELD_AT(EventRecord, duration_months, 858);

inline void SwapRecord(EventRecord& r) {
  CDV_SWAP(r, token_count);
  CDV_SWAP(r, revert_at_date);
  CDV_SWAP(r, revert_year);
  CDV_SWAP(r, revert_month);
  CDV_SWAP(r, revert_player);
  CDV_SWAP(r, revert_company);
  CDV_SWAP(r, scope_companies);
  CDV_SWAP(r, scope_players);
  CDV_SWAP(r, uses_company);
  CDV_SWAP(r, uses_player);
  CDV_SWAP(r, trigger_type);
  CDV_SWAP(r, for_computer_companies);
  CDV_SWAP(r, for_human_companies);
  CDV_SWAP(r, for_computer_players);
  CDV_SWAP(r, for_human_players);
  CDV_SWAP(r, fire_once);
  CDV_SWAP(r, has_fired);
  CDV_SWAP(r, message_mode);
  CDV_SWAP(r, uses_territory);
  CDV_SWAP(r, scope_territories);
  CDV_SWAP(r, only_territory);
  CDV_SWAP(r, report_even_if_false);
  CDV_SWAP(r, message_once);
  CDV_SWAP(r, effects_permanent);
  CDV_SWAP(r, duration_months);
}

constexpr int kEffectCodeCount = 350;
constexpr int kEventTextCount = 4;  // message, first answer, second answer, note

// Clears the record to a new event's defaults (trigger type 2, fire once, every
// for-flag set, both effect sets permanent for 1 month) with empty texts, and
// returns it.
EventRecord* EventInit(EventRecord* event);
void EventClear(EventRecord* event);
// Frees an event's condition, token arrays and texts.
void EventFreeTexts(EventRecord* event);
// EventFreeTexts, then deletes a heap record (operator new) when bit 0 of
// flags is set.
void EventDestroy(EventRecord* event, int flags);
// Deep copy: the target's own texts and token arrays.
void EventCopy(EventRecord* target, const EventRecord* source);
// The event editor's check that every effect has its scope shows message
// boxes with the editor's effect names: screens/editor/event_effect_text.h.
