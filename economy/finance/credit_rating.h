// A company's credit rating, the interest on its cash and the grade of its
// chairman.
#pragma once
#include <cstdint>

struct Company;

// 0..10 (a whole number) from earnings cover, debt, book value, age and a
// recent bankruptcy; extraBond is a prospective new bond's amount (0 for the
// present rating). 0 for a company out of play.
float CompanyCreditRating(const Company* company, int32_t extraBond);
// Yearly rate on the cash balance: borrowing costs more the worse the rating;
// money in hand earns 4 points below the company's interest rate.
float CompanyCashInterestRate(const Company* company);
// 0..12 from the chairman rating, for the grade texts.
int32_t CompanyRatingGrade(const Company* company);
