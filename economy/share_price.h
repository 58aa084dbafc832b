// The share price of a company and the statistics drawn from its accounts.
#pragma once
#include <cstdint>

struct Company;

// Whole-dollar share price after traders bought (positive) or sold
// (negative) sharesTraded shares; store writes the price and the trading
// pressure back into the record.
float CompanyStockPrice(Company* company, int32_t sharesTraded, int store);
float CompanySharePriceStored(const Company* company);
float CompanyMonthEndPrice(const Company* company);
// Statistic n (0..13) of the company as of now.
double CompanyStatistic(const Company* company, int n);
// Value per share from the accounts, at least 1; 0 for a company out of play.
double CompanyFundamentalValue(Company* company);
