// The ticker of the main screen.
#pragma once
#include <cstdint>

struct DeliveryReport;

// Category 7 train incidents, 8 economy changes.
void TickerPost(const char* text, int32_t category, int32_t company, int32_t player, int32_t reference);
// Empties the ticker, the delivery copy too.
void TickerClear();
// A train's delivery of the current company, with its cash chime.
void TickerPostDelivery(const DeliveryReport* report);
// The ticker's copy of the last delivery posted (the info panel shows it);
// null when none was posted since the world began.
const DeliveryReport* TickerDeliveryCopy();
