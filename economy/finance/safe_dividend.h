// The dividend a company can pay without straining its cash or earnings.
#pragma once

struct Company;

// Dollars per share a year, at least 0: no more than the cash per share, a
// quarter over the best recent earnings per share (for a company in its first
// two years at least 5 percent of its launch value) and 35 percent of last
// year's price (the launch price in the first year).
float CompanySafeDividend(const Company* company);
