// Random formats, arguments, numbers and buffer sizes for the text formatting
// and parsing helpers. Every output buffer is allocated at exactly its given
// size, so a single byte written past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/byteorder.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "world/state/date_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  size_t destSize = data[0];
  int style = data[1] % 12;
  int maxLen = static_cast<int8_t>(data[2]);
  int localize = data[3] & 1;
  LanguageIndex = (data[3] >> 1) % 6;
  double value;
  std::memcpy(&value, data + 4, sizeof value);

  // The rest: a format and up to eight arguments, separated by zero bytes.
  std::vector<std::string> parts(1);
  for (size_t i = 12; i < size; ++i) {
    if (data[i] == 0 && parts.size() < 9)
      parts.emplace_back();
    else
      parts.back() += static_cast<char>(data[i]);
  }
  const char* args[8] = {};
  for (size_t i = 1; i < parts.size(); ++i) args[i - 1] = (data[i % size] & 7) ? parts[i].c_str() : nullptr;

  std::unique_ptr<char[]> dest(new char[destSize ? destSize : 1]);
  FormatText(dest.get(), destSize, parts[0].c_str(), args[0], args[1], args[2], args[3], args[4], args[5],
             args[6], args[7]);
  FormatNumber(dest.get(), destSize, style, maxLen, localize, value);
  FormatMoney(dest.get(), destSize, style % 6, maxLen, value);

  DateRecord date;
  std::memcpy(&date, data + 4, sizeof date);
  int startYear = static_cast<int16_t>(cdv::ReadLE16(data + 10));
  FormatDate(dest.get(), destSize, date, style % 4);
  FormatGameDate(dest.get(), destSize, startYear, 1, static_cast<int8_t>(data[2]), date, style % 6,
                 static_cast<int8_t>(data[3]) * 1000);

  int32_t parsed;
  ParseInt(parts[0].c_str(), &parsed);

  if (destSize > 0) {
    CopyBounded(dest.get(), parts[0].c_str(), destSize - 1);
    StrReplace(dest.get(), destSize, args[0] ? args[0] : "", args[1] ? args[1] : "", data[3] & 4);
  }
  Hash32(data, static_cast<uint32_t>(size));
  LanguageIndex = 0;
  return 0;
}
