// The event reader over arbitrary bytes, as a current file and as an older
// one (the first byte chooses), then an evaluation of the tokens it kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scenario/events/condition.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/events/trigger_keywords.h"
#include "world/state/object_pools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (WorldPoolsCreate(), true);
  (void)ready;
  if (size < 1) return 0;
  const uint32_t version = data[0] & 1 ? kEventShortImageVersion : kEventFileVersion;
  EventRecord record;
  EventTexts texts;
  const size_t used = EventReadForm(data + 1, size - 1, version, &record, &texts);
  if (!used) return 0;
  if (used > size - 1) std::abort();
  if (texts.tokenKinds.size() != record.token_count || texts.tokenValues.size() != record.token_count) std::abort();
  for (uint32_t kind : texts.tokenKinds)
    if (kind >= kKeywordCount) std::abort();
  for (const std::string& t : texts.texts)
    if (t.size() >= kEventTextMaxBytes || std::memchr(t.data(), 0, t.size())) std::abort();
  char error[64];
  ConditionErrorText e{error, sizeof error, 0};
  int32_t value = 0;
  ConditionEvaluate(&record, record.token_count, texts.tokenKinds.data(), texts.tokenValues.data(), 0, 0, 0, &e, &value);
  if (std::strlen(error) >= sizeof error) std::abort();
  return 0;
}
