// The value of a company's shares: the fundamental value drawn from its
// accounts, the trading price that traders' pressure moves, and the yearly
// statistics shown on the company screens and kept in its history.
#pragma once
#include <cstdint>

struct Company;

// Whole-dollar share price after traders bought (positive) or sold
// (negative) sharesTraded shares; store writes the price and the trading
// pressure back into the record. Readers that only want the price pass 0
// and no store. 0 for a company out of play.
float CompanyStockPrice(Company* company, int32_t sharesTraded, int store);
// The same price without store, leaving the record exactly as it was (the
// value kept for the minute too): what a check asks before a command runs.
float CompanyStockPriceQuote(const Company* company, int32_t sharesTraded);
float CompanySharePriceStored(const Company* company);
float CompanyMonthEndPrice(const Company* company);
// Statistic n (0..13) of the company as of now; -1 for any other n.
double CompanyStatistic(const Company* company, int n);
// Weighted return of the last five years (price change plus dividends over
// the price a year before), this year by the part of it gone.
float CompanyAnnualReturn(const Company* company);
// Value per share from the accounts, at least 1; 0 for a company out of
// play. Kept for the game minute it was worked out in, until the next
// posting to the accounts.
double CompanyFundamentalValue(Company* company);
// The price multiplier of trading pressure after its soft limits: halved
// beyond 0.6 and 0.45 below, 1.7, 2.5 and 4.0 above, held to 0.3..6.0.
double ShareMultiplierLimited(double m);
// Weights of the value terms (earnings, revenue, dividends, book value) for
// a company of the given age: a young one leans on its book value; the
// largest term weighs a quarter more, the smallest a fifth less (the first
// of equal ones takes both).
void ShareValueTermWeights(const double terms[4], int32_t age, double weights[4]);
// The economy's factor on values and ratings, 0.8 (state 0) to 1.2 (state 4).
double EconomyValueFactor();
