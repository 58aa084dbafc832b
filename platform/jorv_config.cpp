// Least form of the configuration store: an ordered list of key/value pairs.
#include "platform/jorv_config.h"

#include <strings.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct Entry {
  std::string key;
  // Tells a key set without a value from one set to the empty text: the getter answers null for
  // the first and "" for the second.
  bool hasValue;
  std::string value;
};
std::vector<Entry> g_entries;

Entry* Find(const char* key) {
  for (auto& e : g_entries)
    if (strcasecmp(e.key.c_str(), key) == 0) return &e;
  return nullptr;
}
}  // namespace

void jorv_insertconfig(const char* key, const char* value) {
  // The two keys exclude each other and the later one wins: setting "windowed" after "fullscreen"
  // leaves only "windowed" in the store.
  if (strcasecmp(key, "fullscreen") == 0) jorv_remove_config("windowed");
  if (strcasecmp(key, "windowed") == 0) jorv_remove_config("fullscreen");
  // A key already present is changed in place, so it keeps its position and stays unique; lookup
  // and removal rely on that when they stop at the first match.
  if (Entry* e = Find(key)) {
    e->hasValue = value != nullptr;
    e->value = value ? value : "";
    return;
  }
  g_entries.push_back({key, value != nullptr, value ? value : ""});
}

void jorv_remove_config(const char* key) {
  for (auto it = g_entries.begin(); it != g_entries.end(); ++it)
    if (strcasecmp(it->key.c_str(), key) == 0) {
      g_entries.erase(it);
      return;
    }
}

const char* jorv_get_config(const char* key) {
  Entry* e = Find(key);
  if (!e) return "";
  return e->hasValue ? e->value.c_str() : nullptr;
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
  return v ? std::atoi(v) : 0;
}
