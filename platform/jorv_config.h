// The configuration store: profiles and the command line set keys, the game reads them.
#pragma once

// value null means a key set without a value ("none").
void jorv_insertconfig(const char* key, const char* value);
void jorv_remove_config(const char* key);
// May return null for a key set without a value; callers treat that as "".
const char* jorv_get_config(const char* key);
int jorv_get_config_bool(const char* key);
int jorv_get_config_int(const char* key);
