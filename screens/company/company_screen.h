// The company detail screen (mode 4): one company as an open ledger book of
// two facing pages with five tabs (general, income statement, balance
// sheet, territories, finance). Pages are drawn off screen, bent by the
// book's curl and copied on; text links drawn on them are its buttons.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

struct Bitmap;
struct Window;

// The open tab 0-4 (-1 makes CompanyScreenSetTab rebuild) and the left
// page's index within it (even; the right page shows the next).
extern int32_t CompanyScreenTab;
extern int32_t CompanyScreenPage;
// Set while the manager box is open over the screen: the model's refreshes
// then leave the pages alone.
extern int32_t CompanyScreenManagerBoxOpen;

// Page procedures: (page, originX, originY, arg, x, y, w, h), the page's
// screen origin for hot spots, the page number or year, the text area.
using CompanyPageProc = void (*)(Bitmap* page, int originX, int originY, int arg, int x, int y, int w, int h);

void CompanyScreenBuild();
int CompanyScreenProc(UiMessage* msg);
// Run when the screen is left: the territory map picture goes with it.
void CompanyScreenLeave();
void CompanyScreenSetTab(int32_t tab, int withSound);
void CompanyScreenSetPage(int32_t page, int force);
// Deletes the territory map's hot spot 1621 and the page links 2700-2799.
void CompanyScreenClearControls();
void CompanyScreenRefreshPages(int repaint);
void CompanyScreenSelect(int32_t companyId);
int32_t CompanyScreenPageCount();
bool CompanyScreenCanPageForward();
bool CompanyScreenCanPageBack();

// The model's notice that a company changed (shares, bonds, dividend,
// chairman, manager): when the screen shows that company its pages are
// rebuilt, their dynamic controls first removed when clearControls is set.
void CompanyScreenFinanceChanged(uint32_t companyId, int clearControls);

// Draw callbacks of the pages (1601, 1602) and the tab labels (1609-1613).
void CompanyScreenLeftPageDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void CompanyScreenRightPageDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void CompanyScreenTab1Draw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void CompanyScreenTab2Draw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void CompanyScreenTab3Draw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void CompanyScreenTab4Draw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void CompanyScreenTab5Draw(int id, int a, int b, int c, int x, int y, int w, int h, int d);

// The information pop-up the territory map's hot spot offers now: kind 8
// with a territory id over a territory, kind 0 elsewhere.
void CompanyScreenMapPopup(int32_t* kind, int32_t* id);

