// Any bytes parse as a language file without reading or writing outside the
// parser's buffers; every id below the count answers, and nothing leaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LanguageTable* t = ParseLanguageText(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
  if (t->count < 1 || t->count > 65535) std::abort();
  g_Language = t;
  for (uint32_t id = 0; id < t->count; ++id)
    if (!GetText(static_cast<int32_t>(id))) std::abort();
  FreeLanguage();
  return 0;
}
