// Taking a company's trains, track, stations and industries off the map.
#include <vector>

#include "economy/company.h"
#include "sim/trains/train_life.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/track/track.h"
#include "world/state/view_notify.h"

namespace {

// A company of 1 or more names a single company, skipped when it is not live; 0 or below means the
// whole active list. That list is walked from the end, so an entry dropping out during the work
// does not shift those still to come.
template <class Worker>
void ForCompanies(int32_t company, Worker worker) {
  if (company >= 1) {
    if (CompanyIsLive(static_cast<uint32_t>(company))) worker(GetCompany(static_cast<uint32_t>(company)));
    return;
  }
  for (uint32_t i = ActiveCompanyCount(); i-- > 0;) worker(ActiveCompanyNth(i));
}

// Deletes every train listed on the piece. The ids are taken first: deleting
// a train may take its entries off the list. A damaged list ends at the
// pool's size.
void DeleteTrainsOnPiece(const TrackPiece& piece) {
  std::vector<uint16_t> trains;
  uint32_t left = PoolUsedCount(g_TrackTrainEntryPool);
  // The count of used entries bounds the walk, so a list that loops back on itself still ends.
  for (uint32_t e = piece.train_list; e && left-- > 0 && TrackTrainEntryIsLive(e); e = GetTrackTrainEntry(e)->next)
    trains.push_back(GetTrackTrainEntry(e)->train);
  for (uint16_t id : trains) TrainDelete(id);
}

}  // namespace

// In this and the three functions below, a territory of 0 means no limit by territory.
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

void CompanyRemoveTrains(Company* company, int32_t territory, int flag) {
  (void)flag;
  if (!g_TrainPool) return;
  for (uint32_t id = PoolLast(g_TrainPool); id;) {
    // The neighbour is read before the train can be deleted, because the walk could not step on
    // from a deleted record.
    uint32_t prev = PoolPrev(g_TrainPool, id);
    const Train* t = GetTrain(id);
    bool take = t->owner == company->id;
    if (take && territory != 0) {
      // Only trains on the map whose lead unit stands in the territory.
      const MapCell* cell = nullptr;
      // A train that is off the map or has no live lead unit leaves the cell null, so it is kept
      // when a territory is given. With territory 0 this test is not reached and such trains are
      // deleted too.
      if (t->on_map && TrainUnitIsLive(t->lead_unit)) {
        const TrainUnit* u = GetTrainUnit(t->lead_unit);
        cell = MapCellOnMap(u->x, u->y);
      }
      take = cell && cell->territory == territory;
    }
    if (take) TrainDelete(id);
    id = prev;
  }
  // Done once after the loop, and only when the company is the current one, whose trains the side
  // panel lists.
  if (g_CurrentCompanyId == static_cast<int32_t>(company->id)) g_ViewNotify.SidePanelFillTrains();
}

// Hands the company's track to nobody, or clears it from the map with the
// trains standing on it (remove set).
void CompanyRemoveTrack(Company* company, int32_t territory, int remove) {
  if (!g_MapCells || !g_TrackPiecePool) return;
  uint8_t owner = static_cast<uint8_t>(company->id);
  for (int32_t i = g_MapWidth * g_MapHeight; i-- > 0;) {
    MapCell& cell = g_MapCells[i];
    // A cell may hold no track or an id that is no longer live; the piece must not be fetched in
    // either case.
    if (!cell.track_piece || !TrackPieceIsLive(cell.track_piece)) continue;
    if (territory != 0 && cell.territory != territory) continue;
    TrackPiece* piece = GetTrackPiece(cell.track_piece);
    if (piece->owner != owner) continue;
    if (remove) {
      // The trains go first, while the piece and its train list still exist. Their owner is not
      // tested, so another company's trains standing on this track are deleted as well.
      DeleteTrainsOnPiece(*piece);
      SetTrackDirections(&cell, 0, owner, 1);
    } else {
      // Only ownership changes here; the track and the trains on it stay.
      piece->owner = 0;
    }
  }
}

void CompanyRemoveStations(Company* company, int32_t territory, int destroy) {
  if (!g_StationPool) return;
  for (uint32_t id = PoolLast(g_StationPool); id; id = PoolPrev(g_StationPool, id)) {
    Station* s = GetStation(id);
    if (s->owner != company->id) continue;
    if (territory != 0 && s->territory != static_cast<uint32_t>(territory)) continue;
    // The link may be 0 or point to a building that is gone; both give null, and the steps below
    // leave the building out.
    Building* b = s->building && BuildingIsLive(s->building) ? GetBuilding(s->building) : nullptr;
    if (destroy) {
      if (b) DestroyBuilding(b, 1);
    } else {
      // Station and building each carry an owner, so both are cleared; otherwise the building
      // would still count as the company's.
      if (b) b->owner = 0;
      s->owner = 0;
    }
  }
  if (g_CurrentCompanyId == static_cast<int32_t>(company->id)) g_ViewNotify.SidePanelFillStations();
}

void CompanyReleaseIndustries(Company* company, int32_t territory, int flag) {
  (void)flag;
  if (!g_BuildingPool) return;
  for (uint32_t id = PoolLast(g_BuildingPool); id; id = PoolPrev(g_BuildingPool, id)) {
    Building* b = GetBuilding(id);
    // Buildings of kind 0 are passed over and keep their owner.
    if (b->kind == 0 || b->owner != company->id) continue;
    if (territory != 0 && b->territory != territory) continue;
    // The building itself stays on the map; only its owner is cleared.
    b->owner = 0;
  }
}
