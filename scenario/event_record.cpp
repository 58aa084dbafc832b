/*
 * Supplies an EventFreeTexts that ignores its record and does nothing.
 */
#include "scenario/event_record.h"

void EventFreeTexts(EventRecord* event) { (void)event; }
