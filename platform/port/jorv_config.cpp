// The configuration store of the porting library and the user profiles.
#include "platform/port/jorv_config.h"

#include <strings.h>

#include <cassert>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "platform/port/jorv_ini.h"
#include "platform/port/jorv_paths.h"

namespace {

// The entries in insertion order, and an index by key (ASCII letters folded,
// as the key comparison does), so that loading a profile of n entries takes
// time in proportion to n.
jorv_config_entry* g_First;
jorv_config_entry* g_Last;
std::unordered_map<std::string, jorv_config_entry*> g_Index;
char g_EmptyDefault[1];
// Points at g_EmptyDefault until a default is set; a set default is a heap copy.
char* g_Default = g_EmptyDefault;

char* MustDup(const char* text) {
  if (!text) return nullptr;
  char* copy = strdup(text);
  assert(copy && "configuration store out of memory");
  if (!copy) std::abort();
  return copy;
}

std::string IndexKey(const char* key) {
  std::string folded(key);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

jorv_config_entry* Find(const char* key) {
  if (!key) return nullptr;
  auto it = g_Index.find(IndexKey(key));
  return it == g_Index.end() ? nullptr : it->second;
}

void FreeDefault() {
  if (g_Default && g_Default != g_EmptyDefault) std::free(g_Default);
  g_Default = nullptr;
}

// Fills a new profile line with a copy of the entry.
int SaveEntry(jorv_ini_entry* line, const jorv_config_entry* e) {
  line->key = strdup(e->key);
  line->value = e->value ? strdup(e->value) : nullptr;
  return line->key && (line->value || !e->value);
}

}  // namespace

void jorv_insertconfig(const char* key, const char* value) {
  if (!key) return;
  if (strcasecmp(key, "fullscreen") == 0) jorv_remove_config("windowed");
  if (strcasecmp(key, "windowed") == 0) jorv_remove_config("fullscreen");
  if (jorv_config_entry* e = Find(key)) {
    char* copy = MustDup(value);
    std::free(e->value);
    e->value = copy;
    return;
  }
  auto* e = static_cast<jorv_config_entry*>(std::calloc(1, sizeof(jorv_config_entry)));
  assert(e && "configuration store out of memory");
  if (!e) std::abort();
  e->key = MustDup(key);
  e->value = MustDup(value);
  e->prev = g_Last;
  (g_Last ? g_Last->next : g_First) = e;
  g_Last = e;
  g_Index.emplace(IndexKey(key), e);
}

void jorv_remove_config(const char* key) {
  jorv_config_entry* e = Find(key);
  if (!e) return;
  g_Index.erase(IndexKey(e->key));
  (e->prev ? e->prev->next : g_First) = e->next;
  (e->next ? e->next->prev : g_Last) = e->prev;
  std::free(e->key);
  std::free(e->value);
  std::free(e);
}

void jorv_set_config_default(const char* text) {
  char* copy = MustDup(text);
  FreeDefault();
  g_Default = copy;
}

const char* jorv_config_default() { return g_Default; }

const char* jorv_get_config(const char* key) {
  if (jorv_config_entry* e = Find(key)) return e->value;
  return g_Default;
}

int jorv_get_config_bool(const char* key) {
  const char* v = jorv_get_config(key);
  if (!v || !*v) return 0;
  for (const char* f : {"false", "no", "off", "0"})
    if (strcasecmp(v, f) == 0) return 0;
  return 1;
}

int jorv_get_config_int(const char* key) {
  const char* v = jorv_get_config(key);
  if (!v) return 0;
  long n = std::strtol(v, nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

double jorv_get_config_float(const char* key) {
  const char* v = jorv_get_config(key);
  return v ? std::strtod(v, nullptr) : 0.0;
}

int jorv_has_config(const char* key, const char** value) {
  jorv_config_entry* e = Find(key);
  if (value) *value = e ? e->value : nullptr;
  return e ? 1 : 0;
}

const jorv_config_entry* jorv_config_first() { return g_First; }

int jorv_load_config_file(const char* path) {
  jorv_ini_file* ini = jorv_ini_load(path, 1);
  if (!ini) return 0;
  if (jorv_ini_iterator* it = jorv_ini_first_entry(ini, nullptr)) {
    const char* key;
    const char* value;
    while (jorv_ini_entry_key_value(it, &key, &value)) {
      jorv_insertconfig(key, value);
      jorv_ini_next_entry(it);
    }
    jorv_ini_free(it);
  }
  jorv_ini_close(ini);
  return 1;
}

void jorv_load_user_profiles() {
  jorv_set_config_default("");
  char path[8192];
  std::snprintf(path, sizeof path, "%s/.jorv/%s", jorv_home_dir(), "userprofile.txt");
  jorv_load_config_file(path);
  std::snprintf(path, sizeof path, "%s/%s", jorv_data_dir(), "userprofile.txt");
  jorv_load_config_file(path);
  jorv_load_config_file(jorv_prefs_file("userprofile.txt", path, sizeof path));
}

int jorv_save_user_profile(const char* path) {
  char own[8192];
  if (!path) path = jorv_prefs_file("userprofile.txt", own, sizeof own);
  // Built in memory and saved whole, so the old profile survives a failed write.
  jorv_ini_file* ini = jorv_ini_new(path, 1);
  if (!ini) return 0;
  // The store's keys are unique already: each entry is appended after the
  // last, with no search, so the save takes time in step with the entries.
  int ok = 1;
  jorv_ini_section* section = g_First ? jorv_ini_add_section(ini) : nullptr;
  if (g_First && !section) ok = 0;
  jorv_ini_entry* last = nullptr;
  for (const jorv_config_entry* e = g_First; e && ok; e = e->next) {
    last = jorv_ini_add_entry_after(section, last);
    ok = last && SaveEntry(last, e);
  }
  if (ok) ok = jorv_ini_save(ini, nullptr);
  jorv_ini_close(ini);
  return ok;
}

void jorv_clear_config() {
  while (g_First) jorv_remove_config(g_First->key);
  FreeDefault();
  g_Default = g_EmptyDefault;
}
