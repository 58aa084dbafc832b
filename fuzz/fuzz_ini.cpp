// The INI reader over arbitrary bytes, in both modes, then the lookups, the
// iterator and the writer over whatever it built, and the reader again over
// the written text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/port/jorv_ini.h"

namespace {

int Count(jorv_ini_file*, const char*, const char*, const char*, void*) { return 1; }

void Exercise(jorv_ini_file* ini) {
  jorv_ini_get_value(ini, "Main", "key");
  jorv_ini_for_each_in_section(ini, "Main", Count, nullptr);
  if (jorv_ini_iterator* it = jorv_ini_first_entry(ini, "Main")) {
    const char* key;
    const char* value;
    while (jorv_ini_entry_key_value(it, &key, &value)) jorv_ini_next_entry(it);
    jorv_ini_free(it);
  }
  char* text = nullptr;
  size_t size = 0;
  if (FILE* out = open_memstream(&text, &size)) {
    jorv_ini_write(ini, out);
    std::fclose(out);
    jorv_ini_close(jorv_ini_parse("written.ini", text, size, static_cast<int>(ini->anySection)));
    std::free(text);
  }
  jorv_ini_set_value(ini, "Main", "key", "value");
  jorv_ini_remove_value(ini, "Main", "key");
  if (jorv_ini_iterator* it = jorv_ini_first_entry(ini, nullptr)) {
    while (jorv_ini_remove_current(it)) {
    }
    jorv_ini_free(it);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int anySection = 0; anySection < 2; ++anySection) {
    if (jorv_ini_file* ini = jorv_ini_parse("fuzz.ini", data, size, anySection)) {
      Exercise(ini);
      jorv_ini_close(ini);
    }
  }
  return 0;
}
