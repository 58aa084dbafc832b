/*
 * Paints the info panel's delivery and message pages onto ScreenBitmap. Both callbacks draw the
 * shared background first, then a frame or picture, then the text, so each layer covers the one
 * before. The delivery page builds its whole report as one marked-up string before drawing it; the
 * message page takes its picture and words from the globals that the panel and the ticker keep.
 */
#include "screens/panels/info_panel_paint.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/draw/bitmap.h"
#include "engine/images/image_blit.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/end/scenario_end.h"
#include "screens/panels/info_panel.h"
#include "screens/panels/ticker.h"
#include "sim/stations/cargo_type.h"
#include "ui/controls/control_base.h"
#include "world/state/shared_images.h"

namespace {

constexpr int kSetBackground = 48, kSetLogoFrame = 23;
constexpr int kTextTitle = 130, kTextFrom = 131, kTextTo = 132, kTextRevenue = 133, kTextFactor = 134,
              kTextFees = 135, kTextNet = 136, kTextNoCars = 110;

// Draws image 0 of a set, clipped to the box with inclusive corners. A missing set or image is
// skipped, so a page still shows its other layers.
void Frame0(ImageList* set, int x, int y, int w, int h) {
  Image* image = set ? ImageListGet(set, 0) : nullptr;
  if (!image) return;
  DrawImageFrame(image, &ScreenBitmap, x, y, 1, x, y, x + w - 1, y + h - 1, 16, 0, 3, kNoTint);
}

std::string Money(double value) {
  char buf[48];
  FormatMoney(buf, sizeof buf, 1, 15, value);
  return buf;
}

// Mark-up in names from peers is shown, never obeyed.
std::string Plain(const char* name, size_t size) {
  // The name is bounded by its field because it may lack a terminator, and the mark-up is then
  // disarmed in place in the copy, leaving the report untouched.
  std::string s(name, strnlen(name, size));
  TextMakePlain(s.data(), s.size());
  return s;
}

// The range test comes before the table lookup; an unknown kind yields an empty name.
std::string CargoName(int kind) {
  std::string s = kind >= 0 && kind < kCargoTypeCount ? GetText(g_CargoNameTexts[kind]) : "";
  if (!s.empty()) s[0] = static_cast<char>(ToUpperLatin1(static_cast<unsigned char>(s[0])));
  return s;
}

void Row(std::string& t, const std::string& left, const std::string& right, const char* mark = "") {
  t += "{[HJL]" + left + "}{[HJR][N1]" + mark + right + "}\n";
}

void DrawInBox(int font, const char* text, int x, int y, int w, int h, int valign, int justify) {
  // The font is loaded and released on each call, so the two must stay paired. The early return
  // comes before there is anything to release.
  Font* f = ControlLoadFont(font);
  if (!f) return;
  DrawText(f, &ScreenBitmap, text, x, y, w, h, 0, justify, valign, 0, 0, 0, 0, 0, 0);
  ResRelease(f);
}

}  // namespace

void InfoPanelDeliveryText(const DeliveryReport& r, char* out, size_t size) {
  std::string t;
  char buf[64], title[160];
  // The ordinal counts from 0, so the first train is titled 1.
  std::snprintf(buf, sizeof buf, "%u", r.ordinal + 1u);
  FormatText(title, sizeof title, GetText(kTextTitle), buf);
  // A blank line under the title: the kit's text 1 is the bridge mark.
  t += "{[HJC]" + std::string(title) + "}\n\n";
  t += "{[HJL]" + std::string(GetText(kTextFrom)) + "}{[HJR]" + Plain(r.previous, sizeof r.previous) + "}\n";
  t += "{[HJL]" + std::string(GetText(kTextTo)) + "}{[HJR]" + Plain(r.station, sizeof r.station) + "}\n\n";
  if (!HideMoneyMapOption()) {
    // The count is capped at the size of the report's arrays, which the loop below indexes.
    const int n = r.count < kDeliveryReportCars ? r.count : kDeliveryReportCars;
    if (n == 0) t += "{[HJL]" + std::string(GetText(kTextNoCars)) + "}\n";
    for (int i = 0; i < n; ++i) Row(t, CargoName(r.kinds[i]), Money(r.revenues[i]), i == n - 1 ? "[U1]" : "");
    t += "\n";
    Row(t, GetText(kTextRevenue), Money(r.total));
    t += "\n";
    const float factor = r.own_share;
    // The margin of 0.99 keeps a share that is only a rounding error short of 1 from showing a
    // deduction.
    if (factor < 0.99f || r.station_fees != 0) {
      const double cut = static_cast<double>(1.0f - factor) * r.total;
      if (factor < 0.99f) {
        char pct[32], label[160];
        FormatNumber(pct, sizeof pct, 4, 15, 0, 1.0 - factor);
        FormatText(label, sizeof label, GetText(kTextFactor), pct);
        Row(t, label, Money(-cut), "[C6]");
      }
      if (r.station_fees != 0) Row(t, GetText(kTextFees), Money(-static_cast<double>(r.station_fees)), "[C6]");
      // The cut loses its fraction before it is subtracted: a total of 1,001 at a share of 0.5
      // with fees of 100 has a cut of 500.5, taken as 500, and a net of 401.
      const double net = static_cast<double>(r.total) - static_cast<double>(static_cast<int64_t>(cut)) -
                         static_cast<double>(r.station_fees);
      Row(t, GetText(kTextNet), Money(net), net < 0 ? "[C6]" : "");
    }
  }
  std::snprintf(out, size, "%s", t.c_str());
}

void InfoPanelDrawDelivery(int, int, int, int, int x, int y, int w, int h, int) {
  Frame0(g_SharedImages[kSetBackground].images, x, y, w, h);
  Frame0(g_SharedImages[kSetLogoFrame].images, x, y, w, h);
  // With no report to show, the page keeps its background and frame and draws no text.
  const DeliveryReport* r = TickerDeliveryCopy();
  if (!r) return;
  static char text[2048];
  InfoPanelDeliveryText(*r, text, sizeof text);
  DrawInBox(kInfoPanelDeliveryFont, text, x + 15, y + 10, w - 30, h - 20, 0, 2);
}

void InfoPanelDrawMessage(int, int, int, int, int x, int y, int w, int h, int) {
  Frame0(g_SharedImages[kSetBackground].images, x, y, w, h);
  Frame0(InfoPanelMessagePicture, x, y, w, h);
  const TickerMessage& m = TickerShownMessage;
  // Works on a copy whose last byte is forced to zero, so a message that fills its field still
  // ends.
  char text[sizeof m.text];
  std::memcpy(text, m.text, sizeof text);
  text[sizeof text - 1] = '\0';
  // A message about a player alone starts 4 pixels lower and uses another vertical alignment than
  // one that names a company or nobody.
  if (m.player > 0 && m.company == 0)
    DrawInBox(2, text, x + 15, y + 14, w - 30, h - 20, 4, 0);
  else
    DrawInBox(2, text, x + 15, y + 10, w - 30, h - 20, 0, 0);
}
