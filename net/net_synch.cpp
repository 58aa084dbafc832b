#include "net/net_synch.h"

int32_t g_NetSynchHistoryValid = 0;
