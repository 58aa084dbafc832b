/*
 * Puts effect codes and values into words, and uses those words to report effects whose event
 * lacks a scope they need. The check walks the event's effect table against the descriptors and
 * shows its boxes one after another. Apart from that, the hook sends the current event's answer
 * captions straight to the two buttons.
 */
#include "screens/events/event_effect_text.h"

#include <cstdio>

#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "scenario/events/effect_descriptors.h"
#include "scenario/events/event_firing.h"
#include "screens/dialogs/message_box.h"
#include "ui/controls/control_base.h"
#include "ui/windows/window.h"

namespace {
constexpr int32_t kNeedsCompanyText = 2204, kNeedsPlayerText = 2205, kNeedsTerritoryText = 2206;
constexpr uint32_t kSetTextMessage = 113;
}  // namespace

// A code outside the table gives an empty string, not null. Where the descriptor's text is 0 the
// number stands in, so code 12 would read "Effect 12".
const char* EventEffectName(int code) {
  static char name[128];
  if (code < 0 || code >= kEffectCodeCount) {
    name[0] = 0;
    return name;
  }
  const uint16_t text = g_EffectDescriptors[code].nameText;
  if (text) std::snprintf(name, sizeof name, "%s", GetText(text));
  else std::snprintf(name, sizeof name, "Effect %d", code);
  return name;
}

// With a null buffer or a size of 0 nothing is written, and the buffer comes back as it was given.
char* EventEffectValueText(char* buffer, size_t size, int, int32_t value) {
  if (buffer && size) std::snprintf(buffer, size, "%d", static_cast<int>(value));
  return buffer;
}

int EventCheckEffectScopes(const EventRecord* event) {
  if (!event) return 0;
  int shown = 0;
  // The second set of effects counts only when the event is a question.
  const int sets = event->message_mode == kMessageQuestion ? 2 : 1;
  for (int set = 0; set < sets; ++set) {
    for (int code = 0; code < kEffectCodeCount; ++code) {
      // Zero means the effect is not in use; the value is signed, so negative ones are checked
      // too.
      const int8_t value = event->effects[set][code];
      if (!value) continue;
      const EffectDescriptor& d = g_EffectDescriptors[code];
      char number[32], line[256], message[512];
      EventEffectValueText(number, sizeof number, code, value);
      FormatText(line, sizeof line, "%1  %2", EventEffectName(code), number);
      // The three needs are tested independently, so one effect can bring up three boxes.
      const struct {
        bool missing;
        int32_t text;
      } checks[] = {{d.needsCompany && !event->scope_companies, kNeedsCompanyText},
                    {d.needsPlayer && !event->scope_players, kNeedsPlayerText},
                    {d.needsTerritory && !event->scope_territories, kNeedsTerritoryText}};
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
    // A button that is not there, or a null caption, is passed over and the other button is still
    // handled.
    if (!button || !g_EventAnswerCaptions[i]) continue;
    UiMessage msg{};
    msg.code = kSetTextMessage;
    msg.a = 102 + i;
    msg.b = reinterpret_cast<uintptr_t>(g_EventAnswerCaptions[i]);
    button->HandleMessage(&msg);
  }
}
