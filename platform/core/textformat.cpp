// Placeholders of language texts, and numbers and money in the game's fixed
// styles. Results are built whole and then copied into the caller's buffer, cut
// to fit.
#include "platform/core/textformat.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/text_ids.h"

// At 0 numbers keep the comma for thousands and the point for decimals; other values exchange the
// two where localizing is asked for. The date functions also pick their word order by it.
int LanguageIndex = 0;

namespace {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  va_list again;
  // The measuring pass uses up ap, so the second pass needs its own copy.
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[0], out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

// A destSize of 0 writes nothing; otherwise the copy ends in a zero within destSize.
char* CopyOut(char* dest, size_t destSize, const std::string& text) {
  if (destSize == 0) return dest;
  size_t n = text.size() < destSize - 1 ? text.size() : destSize - 1;
  std::memcpy(dest, text.data(), n);
  dest[n] = 0;
  return dest;
}

// The text of a number in a style; false for an unknown style.
bool NumberText(std::string& out, int style, int maxLen, int localize, double value) {
  switch (style) {
    case 1: {
      double a = std::fabs(value);
      int t = SaturateToInt(value);
      // The later groups come from the magnitude, so only the first carries the sign: -1234 gives
      // "-1" and "234". Widened before negating, since the lowest int has no positive twin in int.
      long long m = t < 0 ? -static_cast<long long>(t) : t;
      if (a < 1000) {
        out = Printf("%d", t);
      } else if (a < 1e6) {
        out = Printf("%d,%03d", t / 1000, static_cast<int>(m % 1000));
      } else if (a < 1e9) {
        out = Printf("%d,%03d,%03d", t / 1000000, static_cast<int>((m % 1000000) / 1000), static_cast<int>(m % 1000));
      } else if (a < 1e12) {
        // From a billion up the value may not fit t, so it is formatted in thousands:
        // 2,500,000,000 becomes "2,500,000" plus ",000". The last three digits show as zeros
        // whatever they were.
        NumberText(out, 1, 999, 0, value / 1000);
        out += ",000";
      } else {
        out = "Error";
      }
      // Too long a text falls back to thousands, then to millions, whose length is not checked
      // again: 1,234,567 gives "1,234K" for maxLen 6 and "1M" for 5.
      if (static_cast<long long>(out.size()) > maxLen) {
        NumberText(out, 8, maxLen, 0, value);
        return true;
      }
      break;
    }
    case 2:
    case 3: {
      // The fraction is taken in double so that amounts beyond 32 bits keep it,
      // and from the magnitude, so that a negative value rounds as its positive
      // twin does and keeps its sign when its whole part is 0 (-0.2 is "-0.2").
      double scale = style == 2 ? 100 : 10;
      int cap = style == 2 ? 99 : 9;
      const double magnitude = std::fabs(value);
      int frac = SaturateToInt((magnitude - std::trunc(magnitude) + 0.5 / scale) * scale);
      // Without the cap, 1.999 in style 2 would round to 100 hundredths and print a third digit;
      // it gives "1.99".
      if (frac > cap) frac = cap;
      std::string whole;
      NumberText(whole, 1, 10, 0, value);
      if (value < 0 && whole == "0" && frac != 0) whole = "-0";
      out = Printf(style == 2 ? "%s.%02d" : "%s.%01d", whole.c_str(), frac);
      break;
    }
    case 4:
    case 5:
    case 6: {
      static const int kBase[] = {1, 3, 2};
      // Styles 4, 5 and 6 print a ratio as a percentage with no, one and two decimals. The small
      // factor makes up for binary fractions: 0.29 * 100 falls just below 29 and would be cut to
      // 28. Localizing stays off in the inner call, as the exchange below would undo it.
      NumberText(out, kBase[style - 4], 999, 0, value * 1.00001 * 100);
      out += "%";
      break;
    }
    case 7:
      out = Printf("%.f", value);
      break;
    case 8:
      NumberText(out, 1, 999, 0, value / 1000);
      out += LanguageIndex == 1 ? "T" : "K";
      if (static_cast<long long>(out.size()) > maxLen) {
        NumberText(out, 9, maxLen, 0, value);
        return true;
      }
      break;
    case 9:
      NumberText(out, 1, 999, 0, value / 1000000);
      out += "M";
      break;
    default:
      return false;
  }
  // The fallback forms above returned early: they skip the separator exchange.
  if (localize && LanguageIndex != 0) {
    // One pass, so an exchanged mark is not exchanged back: "1,234.5" becomes "1.234,5".
    for (char& c : out) {
      if (c == ',')
        c = '.';
      else if (c == '.')
        c = ',';
    }
  }
  return true;
}

}  // namespace

// Inserted arguments are not searched for placeholders in turn. Numbered placeholders count in met
// as well, so in "%2 %s" the %s takes the second argument. A null argument adds nothing but still
// counts.
char* FormatText(char* dest, size_t destSize, const char* format, const char* a1, const char* a2,
                 const char* a3, const char* a4, const char* a5, const char* a6, const char* a7,
                 const char* a8) {
  const char* args[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
  std::string out;
  int met = 0;
  for (const char* p = format ? format : ""; *p; ++p) {
    int number;
    if (p[0] != '%') {
      out += *p;
      continue;
    }
    if (p[1] == 's' || p[1] == 'S') {
      number = met + 1;
      p += 1;
    } else if (p[1] >= '0' && p[1] <= '9') {
      number = p[1] - '0';
      p += 1;
      // A second digit belongs to the number, so "%10" is 10 and not 1 followed by a 0.
      if (p[1] >= '0' && p[1] <= '9') {
        number = number * 10 + (p[1] - '0');
        p += 1;
      }
    } else {
      out += '%';
      continue;
    }
    ++met;
    // Numbers 0, 8 and above share the eighth argument.
    const char* arg = (number >= 1 && number <= 7) ? args[number - 1] : args[7];
    if (arg) out += arg;
  }
  return CopyOut(dest, destSize, out);
}

void RefusalValuesClear(RefusalValues* values) {
  if (!values) return;
  for (char* v : values->value) v[0] = '\0';
}

// Cuts text to fit its slot; a null text gives an empty value, and an index other than 0 or 1 is
// ignored.
void RefusalValueSet(RefusalValues* values, int index, const char* text) {
  if (!values || index < 0 || index > 1) return;
  char* out = values->value[index];
  const size_t size = sizeof values->value[index];
  size_t n = 0;
  while (text && n + 1 < size && text[n]) {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
}

char* FormatRefusal(char* dest, size_t destSize, const char* format, const RefusalValues& values) {
  return FormatText(dest, destSize, format, values.value[0], values.value[1]);
}

char* FormatNumber(char* dest, size_t destSize, int style, int maxLen, int localize, double value) {
  std::string out;
  if (!NumberText(out, style, maxLen, localize, value)) return dest;
  return CopyOut(dest, destSize, out);
}

char* FormatMoney(char* dest, size_t destSize, int style, int maxLen, double value) {
  if (style == 1 && MoneyShownInFull()) style = 2;
  bool negative = value < 0;
  // Keeps room for the dollar sign and the minus: -1,234,567 with maxLen 8 leaves 6, and style 2
  // gives "-$1,234K".
  int width = maxLen - 1 - (negative ? 1 : 0);
  double amount = std::fabs(value);
  std::string number;
  switch (style) {
    case 1:
      NumberText(number, 8, width, 1, amount);
      break;
    case 2:
      NumberText(number, 1, width, 1, amount);
      break;
    // This style does not use maxLen. -0.004 truncates to zero cents, so it shows as "$0.00"
    // without a minus.
    case 3:
      // Whole cents decide the sign, taken in double: no 32-bit overflow.
      negative = std::trunc(value * 100) < 0;
      NumberText(number, 2, 10, 1, amount);
      break;
    case 4:
      NumberText(number, 9, width, 1, amount);
      break;
    default:
      return dest;
  }
  return CopyOut(dest, destSize, std::string(negative ? "-" : "") + "$" + number);
}

char* FormatDate(char* dest, size_t destSize, const DateRecord& record, int kind) {
  const DateFields date = DateFieldsOf(record);
  std::string out;
  if (kind == 1) {
    out = Printf("%s %d", GetText(kTextMonthShortBase + date.month), date.year);
  } else if (kind == 2) {
    const char* month = GetText(kTextMonthLongBase + date.month);
    switch (LanguageIndex) {
      case 1:
        out = Printf("%d. %s %d", date.day, month, date.year);
        break;
      case 2:
      case 3:
        out = Printf("%d %s %d", date.day, month, date.year);
        break;
      case 4:
        out = Printf("%d %s, %d", date.day, month, date.year);
        break;
      default:
        out = Printf("%s %d, %d", month, date.day, date.year);
        break;
    }
  } else {
    return dest;
  }
  return CopyOut(dest, destSize, out);
}

char* FormatGameDate(char* dest, size_t destSize, int startYear, int /*startMonth*/, int startDay,
                     const DateRecord& record, int kind, int dayOffset) {
  const DateFields date = DateFieldsOf(record);
  // A game month spans two hours of the shown day, a game year the whole day.
  double minute = (date.month - 1) * 120 + ((date.day - 1) * 24 + date.hour) / 5.6;
  // Month 7, day 15, hour 12 gives 720 + 348 / 5.6 = 782, shown as 13:02. Day 29 of month 12 would
  // reach 1440, so the clamp holds the clock at 23:59.
  int m = minute < 0 ? 0 : minute >= 1440 ? 1439 : static_cast<int>(minute);
  std::string out;
  if (kind == 3) {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Days before the start wrap back into the previous year, never below day 1.
    long long day = (static_cast<long long>(startDay) + (date.year - startYear) - 1 + dayOffset) % 365;
    // The remainder of a negative number is negative in C++: start day 1 with offset -1 in the
    // first year gives -1, then 364, the last of December.
    if (day < 0) day += 365;
    // Day index 59 loses 31 and 28 and ends as day 1 of month index 2, March.
    int month = 0;
    while (day >= kMonthDays[month]) day -= kMonthDays[month++];
    const char* name = GetText(kTextMonthShortBase + month + 1);
    int shown = static_cast<int>(day) + 1;
    if (LanguageIndex == 1)
      out = Printf("%d. %s", shown, name);
    else if (LanguageIndex >= 2 && LanguageIndex <= 4)
      out = Printf("%d %s", shown, name);
    else
      out = Printf("%s %d", name, shown);
  } else if (kind == 4) {
    int hour = m / 60, min = m % 60;
    if (LanguageIndex == 0) {
      // Hours 0 and 12 both leave 0 here and show as 12.
      int h12 = hour % 12;
      out = Printf("%d:%02d %s", h12 ? h12 : 12, min, GetText(hour < 12 ? kTextAm : kTextPm));
    } else {
      out = Printf("%d:%02d %s", hour, min, "");
    }
  } else {
    return dest;
  }
  return CopyOut(dest, destSize, out);
}
