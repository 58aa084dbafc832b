// INI files: sections of key=value lines. Comments and blank lines are kept as
// entries so that a file written back keeps them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct jorv_ini_entry {
  char* key;      // none for blank and comment lines
  char* value;
  char* comment;
  jorv_ini_entry* next;
  jorv_ini_entry* previous;
};

struct jorv_ini_section {
  char* name;  // none for the lines before the first header
  jorv_ini_entry* first;
  jorv_ini_section* next;
  jorv_ini_section* previous;
};

struct jorv_ini_file {
  char path[4096];
  uint32_t dirty;
  uint32_t anySection;  // keys before the first header are allowed; lookups search every section
  jorv_ini_section* first;
  jorv_ini_section* current;
};

struct jorv_ini_iterator {
  jorv_ini_file* ini;
  jorv_ini_section* section;
  jorv_ini_entry* entry;
};

enum {
  kJorvIniTokenMax = 1023,
  // A file larger than this is refused rather than read into memory.
  kJorvIniFileMax = 4 * 1024 * 1024,
};

jorv_ini_file* jorv_ini_load(const char* path, int anySection);
jorv_ini_file* jorv_ini_load_default(const char* path);
// Parses bytes already in memory; path only names the file in messages and
// becomes the object's path.
jorv_ini_file* jorv_ini_parse(const char* path, const void* bytes, size_t size, int anySection);
jorv_ini_file* jorv_ini_create(const char* path, int anySection);
jorv_ini_file* jorv_ini_create_default(const char* path);
// An empty object for path that leaves the file alone until it is saved.
jorv_ini_file* jorv_ini_new(const char* path, int anySection);
int jorv_ini_close(jorv_ini_file* ini);
// Writes a complete new file beside the old one and then replaces it.
int jorv_ini_save(jorv_ini_file* ini, const char* path);
int jorv_ini_write(const jorv_ini_file* ini, FILE* out);

const char* jorv_ini_get_value(jorv_ini_file* ini, const char* section, const char* key);
int jorv_ini_set_value(jorv_ini_file* ini, const char* section, const char* key, const char* value);
int jorv_ini_remove_value(jorv_ini_file* ini, const char* section, const char* key);

jorv_ini_iterator* jorv_ini_first_entry(jorv_ini_file* ini, const char* section);
int jorv_ini_entry_key_value(const jorv_ini_iterator* it, const char** key, const char** value);
int jorv_ini_next_entry(jorv_ini_iterator* it);
int jorv_ini_set_current_value(jorv_ini_iterator* it, const char* value);
int jorv_ini_remove_current(jorv_ini_iterator* it);

typedef int (*jorv_ini_entry_fn)(jorv_ini_file* ini, const char* section, const char* key, const char* value,
                                 void* data);
int jorv_ini_for_each_in_section(jorv_ini_file* ini, const char* section, jorv_ini_entry_fn fn, void* data);

void jorv_ini_free(void* block);

int jorv_ini_is_blank(int c);
void jorv_ini_trim_right(char* text);
jorv_ini_section* jorv_ini_add_section(jorv_ini_file* ini);
jorv_ini_entry* jorv_ini_add_entry(jorv_ini_section* section);
// A new empty entry after `after`, which is the section's last entry (null:
// the section is walked for it): writers that keep the last entry append
// without walking the section.
jorv_ini_entry* jorv_ini_add_entry_after(jorv_ini_section* section, jorv_ini_entry* after);
