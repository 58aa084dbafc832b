// The presentation's side of the game model's notifications.
#pragma once

// Fills the model's notification table with the screens', views' and sound's
// handlers; the program calls it once at start-up, before any world exists.
void InstallViewHandlers();

// Points the UI's game-view hooks at the map views: paint, create, destroy,
// scroll and the screen-tile conversions.
void InstallMapViewHooks();

// The display callbacks of the engine: a new display mode, and a repaint.
void OnDisplayModeChanged();
void OnRepaint();
