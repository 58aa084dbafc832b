// Stepping through a company's trains and stations in pool order.
#pragma once
#include <cstdint>

struct Company;

// The company's next (previous) train after the given one, wrapping; 0 when
// the search comes back to it or finds none. With exactly one train that
// train is returned whatever is given.
uint32_t CompanyTrainNext(const Company* company, uint32_t train);
uint32_t CompanyTrainPrev(const Company* company, uint32_t train);
uint32_t CompanyStationNext(const Company* company, uint32_t station);
uint32_t CompanyStationPrev(const Company* company, uint32_t station);
// The company's n-th station (n from 1); 0 when it has fewer.
uint32_t CompanyStationNth(const Company* company, int32_t n);
// The n-th station of any owner on the company's home network (n from 1);
// -1 when there are fewer, 0 for a company out of play.
int32_t CompanyHomeNetworkStationNth(const Company* company, int32_t n);
