// Taking a company's trains, track, stations and industries off the map.
#include "economy/company.h"
#include "world/object_pools.h"
#include "world/rosters.h"

namespace {

template <class Worker>
void ForCompanies(int32_t company, Worker worker) {
  if (company >= 1) {
    if (CompanyIsLive(static_cast<uint32_t>(company))) worker(GetCompany(static_cast<uint32_t>(company)));
    return;
  }
  for (uint32_t i = ActiveCompanyCount(); i-- > 0;) worker(ActiveCompanyNth(i));
}

}  // namespace

void CompaniesRemoveTrains(int32_t company, int32_t territory, int flag) {
  ForCompanies(company, [&](Company* c) { CompanyRemoveTrains(c, territory, flag); });
}
void CompaniesRemoveTrack(int32_t company, int32_t territory, int remove) {
  ForCompanies(company, [&](Company* c) { CompanyRemoveTrack(c, territory, remove); });
}
void CompaniesRemoveStations(int32_t company, int32_t territory, int destroy) {
  ForCompanies(company, [&](Company* c) { CompanyRemoveStations(c, territory, destroy); });
}
void CompaniesRemoveIndustries(int32_t company, int32_t territory, int flag) {
  ForCompanies(company, [&](Company* c) { CompanyReleaseIndustries(c, territory, flag); });
}

// Removes nothing until trains can be deleted.
void CompanyRemoveTrains(Company* company, int32_t territory, int flag) {
  (void)company;
  (void)territory;
  (void)flag;
}

// Removes nothing until track pieces can be cleared.
void CompanyRemoveTrack(Company* company, int32_t territory, int remove) {
  (void)company;
  (void)territory;
  (void)remove;
}

// Removes nothing until stations can be destroyed.
void CompanyRemoveStations(Company* company, int32_t territory, int destroy) {
  (void)company;
  (void)territory;
  (void)destroy;
}

void CompanyReleaseIndustries(Company* company, int32_t territory, int flag) {
  (void)flag;
  if (!g_BuildingPool) return;
  for (uint32_t id = PoolLast(g_BuildingPool); id; id = PoolPrev(g_BuildingPool, id)) {
    Building* b = GetBuilding(id);
    if (b->kind == 0 || b->owner != company->id) continue;
    if (territory != 0 && b->territory != territory) continue;
    b->owner = 0;
  }
}
