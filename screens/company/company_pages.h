// The book's report pages: tab 0 (overview, scenario goals, yearly
// operating statistics), tab 1 (income statement), tab 2 (balance sheet)
// and tab 4 (finance with its links and the bond table). Each composes one
// rich text of the selected company's figures and draws it in font 7.
#pragma once
#include <cstdint>
#include <string>

struct Bitmap;
struct Font;
struct ManagerRow;

#include "economy/company_accounts.h"  // kLifetimeYear, the income statement's lifetime "year"

// A manager's bonuses as rich text, a line each: the name left, the value
// right, the value on a line of its own when both would not fit in width.
std::string ManagerBonusText(const ManagerRow& m, Font* font, int width);

void DrawOverviewPage(Bitmap* page, int originX, int originY, int p, int x, int y, int w, int h);
void DrawGoalsPage(Bitmap* page, int originX, int originY, int k, int x, int y, int w, int h);
void DrawYearStatsPage(Bitmap* page, int originX, int originY, int year, int x, int y, int w, int h);
void DrawIncomeStatementPage(Bitmap* page, int originX, int originY, int year, int x, int y, int w, int h);
void DrawBalanceSheetPage(Bitmap* page, int originX, int originY, int year, int x, int y, int w, int h);
void DrawFinancePage(Bitmap* page, int originX, int originY, int p, int x, int y, int w, int h);
// Bonds first..last of the selected company from page row top.
void DrawBondList(Bitmap* page, int originX, int originY, int x, int y, int w, int h, int first, int last, int top);
// A figure per unit of a statistic; below one unit the figure itself (no
// division by a fraction or by nothing).
double CompanyPerUnit(double value, double units);
