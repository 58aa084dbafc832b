// Trains of the companies that the computer runs: buying trains while the
// company's stations offer more than its trains carry, re-planning old routes
// and replacing old engines. All act on the planning company (g_AiCompanyId).
#pragma once
#include <cstdint>

struct Train;

// The load ratio of the company being planned: what its trains carry against
// what its stations offer. Set during a planning pass and 0 outside it; the
// stop planner raises it while no station offers value.
extern float g_AiLoadRatio;

// One planning turn of the planning company: estimates, train purchases
// (while game option flag 12 is set), one route re-planned per pass, and the
// yearly engine replacement. Nothing without a planning company.
void AiPlanTrains();
// Buys a train of the planning company between two planned stops, route B, A
// with A current. 1 when a train was created.
int AiCreateTrain();
// Gives the train a new route of two stops chosen by the planner (for its
// owner when no planning company is set); nothing for a train off the map.
void AiReplanTrainRoute(uint32_t trainId);
// Chooses the car list of a computer train at its current stop: cars wanting
// a kind that no longer waits take the waiting kind the next station pays
// most for.
void AiAdjustStopConsist(Train* train);
