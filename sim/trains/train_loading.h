// Consist change and loading at a stop, and the departure from it.
#pragma once
#include <cstdint>

struct Train;

// 1 when another stop of the route (from the next one round to the one
// before the current) is a station other than the current stop's that
// demands the kind and pays for it, or pays for every kind alike.
int32_t TrainWantsCargo(Train* train, int32_t kind);
// Rebuilds the cars to the current stop's car list, keeping the lots of the
// cars that stay; an unchanged consist loads at once, a changed one on the
// next tick (halt state 6).
void TrainChangeConsist(Train* train);
// Fills the empty cars from the lots waiting at the current stop's station,
// which costs waiting time (halt state 3).
void TrainLoadCarsAtStop(Train* train);
// The train leaves its stop: stamps and the engine's sound.
void TrainDepart(Train* train);
