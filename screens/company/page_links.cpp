/*
 * Draws text links on off-screen pages and lays an invisible hot spot over each one in the window
 * that shows the page. PageLinkOwner picks a row of the owner table, which gives that window and
 * the hover callback, so it must be set before links are added. Hovering changes HoveredPageLink
 * and invalidates the pages; their redraw then styles the link with that id differently.
 */
#include "screens/company/page_links.h"

#include <cstdio>

#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "screens/manager/screen_manager.h"
#include "ui/controls/hot_spot.h"
#include "ui/windows/window.h"

int32_t PageLinkOwner = -1;
int32_t HoveredPageLink = -1;

namespace {

constexpr int32_t kLeftPage = 1601, kRightPage = 1602;
constexpr int kLinkLayer = 20;

Window* CompanyWindow() { return ScreenWindow(4); }
Window* PlayerWindow() { return ScreenWindow(5); }
Window* StockWindow() { return ScreenWindow(10); }
Window* CampaignWindow() { return ScreenWindow(12); }

// The year-end report is a window of its own; it names itself when it opens.
PageLinkOwnerRow g_Owners[kPageLinkOwners] = {
    {CompanyWindow, PageTextLinkHover}, {CompanyWindow, PageTextLinkHover}, {PlayerWindow, nullptr},
    {PlayerWindow, nullptr},            {StockWindow, nullptr},             {nullptr, nullptr},
    {CampaignWindow, nullptr},
};

void InvalidateControl(Window* w, int32_t id) {
  if (Control* c = w ? WindowFindControl(w, static_cast<uint32_t>(id)) : nullptr) c->Invalidate();
}

}  // namespace

// True only when the hovered link changes, so callers repaint no more than needed. A leave for a
// link that is no longer the hovered one is ignored: if B is entered before A is left, B stays
// marked.
bool PageLinkTrackHover(int id, int entering) {
  if (entering) {
    if (HoveredPageLink == id) return false;
    HoveredPageLink = id;
    return true;
  }
  if (HoveredPageLink != id) return false;
  HoveredPageLink = -1;
  return true;
}

void PageBitmapCreate(Bitmap* page, int w, int h) {
  *page = Bitmap{};
  const bool eight = BitmapIs8Bit(&ScreenBitmap);
  BitmapCreate(page, kEncodingPlain, static_cast<uint32_t>(w), static_cast<uint32_t>(h), eight ? 1 : 0);
  FillBox(page, 0, 0, w, h, eight ? Rgb5ToPixel(31, 31, 31) : 0xFFFF, 0, 0, 0, 0, 0);
}

void PageLinkOwnerSet(int owner, PageLinkOwnerRow row) {
  if (owner >= 0 && owner < kPageLinkOwners) g_Owners[owner] = row;
}

Window* PageLinkWindow() {
  if (PageLinkOwner < 0 || PageLinkOwner >= kPageLinkOwners || !g_Owners[PageLinkOwner].window) return nullptr;
  return g_Owners[PageLinkOwner].window();
}

Control* AddPageTextLink(Font* font, Bitmap* page, const char* text, int originX, int originY, int x, int y, int w,
                         int h, int hJustify, int vJustify, const char* toolTip, int32_t id) {
  if (!text) text = "";
  char styled[1024];
  std::snprintf(styled, sizeof styled, "{%s%s}", HoveredPageLink == id ? "[C8][U1]" : "[C7][U1]", text);
  if (font && page) DrawText(font, page, styled, x, y, w, h, 0, hJustify, vJustify, 1, x, y, x + w - 1, y + h - 1, 0);

  Window* window = PageLinkWindow();
  if (!window || id < 0 || id > 0xFFFF) return nullptr;
  // Pages are redrawn often, on hover for one, so a link already there is reused, place and tip
  // unchanged. New ones need the old control deleted first.
  if (Control* made = WindowFindControl(window, static_cast<uint32_t>(id))) return made;

  int widest = 0;
  const int th = font ? TextHeight(font, styled, w, &widest) : 0;
  // DrawText justified the text inside the box, so the hot spot must follow it. With w 200 and
  // text 80 wide, 3 moves x by 120 and 0 by 60; other values leave it at the left.
  if (hJustify == 3)
    x += w - widest;
  else if (hJustify == 0)
    x += (w - widest) / 2;
  if (vJustify == 4)
    y += h - th;
  else if (vJustify == 0)
    y += (h - th) / 2;

  HotSpotDesc d{};
  // Page coordinates become window coordinates by way of the page's screen origin. A margin of 4
  // pixels on each side makes the 80 wide text an 88 wide target.
  ControlDescPlace(&d, id, kControlHotSpot, kLinkLayer, originX + x - 4 - window->x, originY + y - 4 - window->y,
                   widest + 8, th + 8);
  d.style = kStyleRectHit;
  char tip[512];
  std::snprintf(tip, sizeof tip, "%s", toolTip ? toolTip : "");
  d.statusText = tip[0] ? tip : nullptr;
  HotSpot* spot = HotSpotCreate(nullptr, &d);
  WindowAddControl(window, spot);
  const ControlHoverCallback hover = g_Owners[PageLinkOwner].hover ? g_Owners[PageLinkOwner].hover : PageTextLinkHoverAny;
  spot->hoverCallback = hover;
  return spot;
}

void PageTextLinkHover(int id, int, int entering, int, int, int, int) {
  if (!PageLinkTrackHover(id, entering)) return;
  Window* w = CompanyWindow();
  InvalidateControl(w, kLeftPage);
  InvalidateControl(w, kRightPage);
}

void PageTextLinkHoverAny(int id, int, int entering, int, int, int, int) {
  if (!PageLinkTrackHover(id, entering)) return;
  // The window that holds the link redraws its pages.
  for (const PageLinkOwnerRow& row : g_Owners)
    if (Window* w = row.window ? row.window() : nullptr)
      if (WindowFindControl(w, static_cast<uint32_t>(id))) WindowInvalidate(w);
}
