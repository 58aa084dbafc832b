/*
 * Copies the five fields of a date record into a DateFields.
 */
#include "world/state/date_record.h"

#include "platform/core/textformat.h"

DateFields DateFieldsOf(const DateRecord& date) {
  return DateFields{date.year, date.month, date.day, date.hour, date.minute};
}
