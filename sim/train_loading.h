// Consist change and loading at a stop.
#pragma once
#include <cstdint>

struct Train;

// 1 when another stop of the route wants cargo of the kind delivered.
int32_t TrainWantsCargo(Train* train, int32_t kind);
