/*
 * Turns effect codes and their values into display text for the event editor, and uses that text
 * to warn about effects whose scope is missing. A code picks its text by range: a name is either
 * composed from a family's format and a member's name or read from the effect's descriptor, while
 * a value goes through one long chain of ranges. The scope check walks the effects in use, joins
 * name and value into one line and shows it in a message box. A separate hook puts the two answer
 * captions on a box's buttons.
 */
#include "screens/editor/event_effect_text.h"

#include <cstdio>
#include <string>

#include "economy/character_table.h"
#include "economy/manager_table.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/events/effect_descriptors.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/money_slider.h"
#include "sim/trains/engine_model.h"
#include "screens/dialogs/message_box.h"
#include "ui/controls/control_base.h"
#include "ui/windows/window.h"

namespace {
constexpr int32_t kNeedsCompanyText = 2204, kNeedsPlayerText = 2205, kNeedsTerritoryText = 2206;
constexpr uint32_t kSetTextMessage = 113;
}  // namespace

namespace {

// The cargo modifier names: cargo 0..31, then 32..43.
int32_t CargoModifierText(int cargo) { return cargo < 32 ? 812 + cargo : 3250 + cargo - 32; }

// The composed names: a format text over a family's own name text.
struct ComposedName {
  int first, last;
  int32_t format;
  int32_t (*name)(int index);
  int base;  // the index of the family's first effect
};
// The index goes into the table unchecked; the ranges in kComposed are what keep it valid, 0 to 65
// for models and 0 to 39 for managers.
int32_t ModelText(int model) { return EngineModelNameTexts[model]; }
int32_t ManagerText(int manager) { return g_ManagerTable[manager].name_text; }
// A family whose codes come in two runs has two rows, and the second row's base makes the index
// carry on where the first stopped. Code 273 gives 273 - 241 = 32, the first cargo modifier after
// 62..93, and code 305 gives 305 - 243 = 62, the model after 127..188.
const ComposedName kComposed[] = {
    {62, 93, 69, CargoModifierText, 62},   {95, 126, 70, CargoModifierText, 95},
    {273, 284, 69, CargoModifierText, 241}, {285, 296, 70, CargoModifierText, 253},
    {127, 188, 71, ModelText, 127},        {305, 308, 71, ModelText, 243},
    {193, 232, 2709, ManagerText, 193},
};

std::string Number(int style, double v) {
  char out[48];
  FormatNumber(out, sizeof out, style, 40, 1, v);
  return out;
}

// A text with %1 filled.
std::string Filled(int32_t text, const std::string& a1) {
  char out[256];
  FormatText(out, sizeof out, GetText(text), a1.c_str());
  return out;
}

// Percent style 4 of v / 100, text `up` above 0 (or from 1), `down` of -v / 100 else.
std::string Percent(int32_t up, int32_t down, int32_t v) {
  // Zero takes the `down` text with 0, and a negative value is negated because the text itself
  // tells the direction: -25 is written as 0.25 in percent style.
  return v > 0 ? Filled(up, Number(4, v / 100.0)) : Filled(down, Number(4, -v / 100.0));
}

// The text of a value; false leaves the caller's buffer as it was.
bool ValueText(int e, int32_t v, std::string* out) {
  // Both ends count. The first matching branch wins, and codes that no branch names, such as the
  // cargo modifiers 62..93, end in the plain percent texts 91 and 92.
  const auto in = [e](int a, int b) { return e >= a && e <= b; };
  if (in(127, 188) || in(305, 308)) {
    if (v != -1 && v != 1) return false;
    *out = GetText(v == -1 ? 73 : 74);
  } else if (e == 235) {
    if (v < 1) return false;
    *out = std::string(GetText(2341)) + " " + Number(1, v);
  } else if (in(189, 191) || in(193, 232) || in(299, 303)) {
    if (v == 0) return false;
    *out = GetText(2710);
  } else if (in(1, 4)) {
    if (v == 0) return false;
    *out = GetText(2385);
  } else if (e == 5 || e == 6) {
    // The stored value is a slider position, not an amount, so it is converted first. Only amounts
    // from 1 up get a plus sign here.
    const int32_t d = MoneySliderToDollars(v);
    char money[48];
    FormatMoney(money, sizeof money, 2, 40, d);
    *out = d >= 1 ? std::string("+") + money : money;
  } else if (e == 7) {
    *out = Filled(v >= 1 ? 75 : 76, Number(1, v));
  } else if (in(8, 29) || e == 304) {
    *out = Percent(77, 78, v);
  } else if (e == 31 || e == 32) {
    // The text for a cut directly follows the one for a raise, so effect 31 with -3 uses text 80
    // and the number 3.
    const int32_t up = e == 31 ? 79 : 81;
    *out = v >= 1 ? Filled(up, Number(1, v)) : Filled(up + 1, Number(1, -v));
  } else if (e == 33) {
    *out = Percent(2388, 2389, v);
  } else if (in(35, 38) || e == 41 || in(46, 49)) {
    *out = Percent(87, 88, v);
  } else if (e == 39) {
    *out = Percent(89, 90, v);
  } else if (in(42, 45)) {
    *out = Percent(83, 84, v);
  } else if (in(50, 54)) {
    *out = GetText(v < 0 ? 2382 : 2383);
  } else if (in(55, 59)) {
    if (v < 1) return false;
    *out = GetText(2384);
  } else if (e == 192) {
    *out = v >= 1 && v < kCharacterCount ? GetText(g_CharacterTable[v].name_text) : "";
  } else if (e == 233) {
    *out = v > 0 ? Filled(75, Number(1, v)) : v == -100 ? Filled(2386, GetText(3350)) : "";
  } else if (in(236, 240)) {
    *out = GetText(v < 0 ? 2380 : 2381);
  } else if (in(241, 272)) {
    // Raises (the first four of each eight) and cuts (the last four).
    const int32_t text = (e - 241) % 8 < 4 ? 2386 : 2387;
    *out = v == -100 ? Filled(text, GetText(3350)) : Filled(text, Number(1, v));
  } else if (e == 297 || e == 298) {
    // The value -100 is shown as text 3350 instead of a number. Other positions become thousands
    // of dollars, so 250000 reads 250.
    const int32_t text = e == 297 ? 2387 : 2386;
    *out = v == -100 ? Filled(text, GetText(3350)) : Filled(text, Number(1, MoneySliderToDollars(v) / 1000));
  } else {
    *out = Percent(91, 92, v);
  }
  // Effects 192 and 233 can arrive here with an empty text, which does clear the caller's buffer,
  // unlike a false return.
  return true;
}

}  // namespace

const char* EventEffectName(int code) {
  static char name[128];
  name[0] = 0;
  if (code < 0 || code >= kEffectCodeCount) return name;
  // The families are tried before the descriptor, so a code in one of these ranges never uses its
  // own nameText.
  for (const ComposedName& c : kComposed)
    if (code >= c.first && code <= c.last) {
      FormatText(name, sizeof name, GetText(c.format), GetText(c.name(code - c.base)));
      name[0] = static_cast<char>(ToUpperLatin1(static_cast<unsigned char>(name[0])));
      return name;
    }
  if (const uint16_t text = g_EffectDescriptors[code].nameText) CopyBounded(name, GetText(text), sizeof name - 1);
  return name;
}

char* EventEffectValueText(char* buffer, size_t size, int code, int32_t value) {
  std::string text;
  // The text is built apart from the buffer, so a refused value cannot leave it half written.
  if (!buffer || !size || code < 0 || code >= kEffectCodeCount || !ValueText(code, value, &text)) return buffer;
  CopyBounded(buffer, text.c_str(), size - 1);
  return buffer;
}

int EventCheckEffectScopes(const EventRecord* event) {
  if (!event) return 0;
  int shown = 0;
  const int sets = event->message_mode == kMessageQuestion ? 2 : 1;
  for (int set = 0; set < sets; ++set) {
    for (int code = 0; code < kEffectCodeCount; ++code) {
      const int8_t value = event->effects[set][code];
      // Zero means that the effect is not in use.
      if (!value) continue;
      const EffectDescriptor& d = g_EffectDescriptors[code];
      char number[32], line[256], message[512];
      EventEffectValueText(number, sizeof number, code, value);
      FormatText(line, sizeof line, "%1  %2", EventEffectName(code), number);
      const struct {
        bool missing;
        int32_t text;
      } checks[] = {{d.needsCompany && !event->scope_companies, kNeedsCompanyText},
                    {d.needsPlayer && !event->scope_players, kNeedsPlayerText},
                    {d.needsTerritory && !event->scope_territories, kNeedsTerritoryText}};
      // An effect that lacks several scopes gets one box for each, in the order companies,
      // players, territories.
      for (const auto& check : checks) {
        if (!check.missing) continue;
        FormatText(message, sizeof message, GetText(check.text), line);
        ShowMessageBox(message, 1);
        ++shown;
      }
    }
  }
  return shown;
}

void EventAnswerButtonsHook(Window* window, int, int, int, int) {
  if (!window) return;
  for (int i = 0; i < 2; ++i) {
    Control* button = WindowFindControl(window, 102 + i);
    // A button without a caption keeps the text it already has.
    if (!button || !g_EventAnswerCaptions[i]) continue;
    UiMessage msg{};
    msg.code = kSetTextMessage;
    msg.a = 102 + i;
    msg.b = reinterpret_cast<uintptr_t>(g_EventAnswerCaptions[i]);
    button->HandleMessage(&msg);
  }
}
