// The configuration store: profiles and the command line set keys, the game reads them.
#pragma once

// One key of the store, in insertion order. Keys compare without regard to case.
struct jorv_config_entry {
  char* key;
  char* value;  // none for a key set without a value
  jorv_config_entry* next;
  jorv_config_entry* prev;  // so that a removal needs no walk
};

// value null means a key set without a value ("none").
void jorv_insertconfig(const char* key, const char* value);
void jorv_remove_config(const char* key);
// Answered for keys not in the store; the empty text unless changed. Null: no default.
void jorv_set_config_default(const char* text);
const char* jorv_config_default();
// May return null for a key set without a value; callers treat that as "".
const char* jorv_get_config(const char* key);
int jorv_get_config_bool(const char* key);
int jorv_get_config_int(const char* key);
double jorv_get_config_float(const char* key);
int jorv_has_config(const char* key, const char** value);
const jorv_config_entry* jorv_config_first();

// Loads the key=value lines before the first section header; 1 when the file was read.
int jorv_load_config_file(const char* path);
// The ".jorv" folder of the home directory, then the installation directory,
// then the preferences directory, each overriding what came before.
void jorv_load_user_profiles();
// Null path: "userprofile.txt" in the preferences directory.
int jorv_save_user_profile(const char* path);

// Empties the store and restores the empty default (tests start from here).
void jorv_clear_config();
