#include "scenario/events/event_record.h"

#include <cstring>

#include "scenario/events/event_texts.h"

EventRecord* EventInit(EventRecord* event) {
  EventClear(event);
  return event;
}

void EventClear(EventRecord* event) {
  std::memset(event, 0, sizeof *event);
  // Fresh empty texts: a scratch record may sit where an old one was.
  if (EventTexts* t = EventTextsOfRecord(event)) *t = EventTexts();
  event->trigger_type = 2;
  event->fire_once = 1;
  event->for_computer_companies = 1;
  event->for_human_companies = 1;
  event->for_computer_players = 1;
  event->for_human_players = 1;
  event->effects_permanent[0] = event->effects_permanent[1] = 1;
  event->duration_months[0] = event->duration_months[1] = 1;
}

void EventDestroy(EventRecord* event, int flags) {
  if (!event) return;
  EventFreeTexts(event);
  if (flags & 1) delete event;
}

void EventCopy(EventRecord* target, const EventRecord* source) {
  if (!target || !source || target == source) return;
  // The source's texts are taken before the target's are freed: both may be
  // entries of the same table.
  const EventTexts* from = EventTextsOfRecord(source);
  EventTexts copy = from ? *from : EventTexts();
  EventFreeTexts(target);
  std::memcpy(target, source, sizeof *target);
  copy.tokenKinds.resize(target->token_count);
  copy.tokenValues.resize(target->token_count);
  if (EventTexts* to = EventTextsOfRecord(target)) *to = std::move(copy);
}
