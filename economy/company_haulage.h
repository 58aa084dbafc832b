// Counting a company's deliveries for itself, its territories and the game.
#pragma once
#include <cstdint>

struct Company;

// loads delivered, loadMiles = loads x average distance x 10, speed of the
// delivery, territories of pick-up and delivery, and one cargo kind per load
// (cargoTypes has loads entries).
void CompanyRecordHaulage(Company* company, uint32_t loads, uint32_t loadMiles, uint32_t speed,
                          int32_t fromTerritory, int32_t toTerritory, const uint8_t* cargoTypes);
