// Start and end of the status text and the overlay messages with the UI.
#pragma once

void UiOverlaysInit();
void UiOverlaysFree();
