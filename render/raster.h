// Start and stop of the map renderer.
#pragma once

void RasterInit();
void RasterShutdown();
