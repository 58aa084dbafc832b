// The info panel's two text pages: a train's delivery report (page 6) and a
// ticker message beside a company logo or a player portrait (page 7).
#pragma once
#include <cstddef>

struct DeliveryReport;

// The font of the delivery report, which no control of the main window
// uses: the main window holds it while it exists, so that a draw of the
// report finds it loaded rather than reading it from the pack each time.
constexpr int kInfoPanelDeliveryFont = 1;

// Draw callbacks of the panel's drawing area (message 128).
void InfoPanelDrawDelivery(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void InfoPanelDrawMessage(int id, int a, int b, int c, int x, int y, int w, int h, int d);
// The delivery report as rich text: title, the two stations, then (unless
// money is hidden) the cars, the revenue, the deductions and the net.
void InfoPanelDeliveryText(const DeliveryReport& report, char* out, size_t size);
