#include "economy/share_price.h"

#include "economy/company.h"

// Returns the stored price, and stores nothing, until the trading and value
// model of the share price is built.
float CompanyStockPrice(Company* company, int32_t sharesTraded, int store) {
  (void)sharesTraded;
  (void)store;
  return company->share_price;
}

float CompanySharePriceStored(const Company* company) { return company->share_price; }

float CompanyMonthEndPrice(const Company* company) { return company->month_end_price; }

// Returns 0 until the yearly statistics are computed from the accounts.
double CompanyStatistic(const Company* company, int n) {
  (void)company;
  (void)n;
  return 0.0;
}

// Returns the stored share price (0 out of play) until the value model exists.
double CompanyFundamentalValue(Company* company) {
  if (!company->active) return 0.0;
  return company->share_price < 1.0f ? 1.0 : company->share_price;
}
