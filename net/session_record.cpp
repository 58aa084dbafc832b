/*
 * Holds the one session set-up record, zeroed at program start.
 */
#include "net/session_record.h"

SessionRecord g_SessionRecord;
