// The fixed parts of the main screen: the status bar's date and money, the
// game-speed gauge, the compass buttons, the main view's size with the
// border strips around it, and the frame and toolbars of a game, a
// free-edit game and the map editor.
#pragma once
#include <cstdint>

// The main screen is in map-editor mode; the editor or the free-edit game
// option is on (the editor flag itself is the world's g_MapEditorFlag).
extern int32_t FreeEditFlag;

void DrawStatusMoney();
void DrawStatusDate();
// Positions the speed gauge for the current game speed.
void UpdateSpeedGauge();
// The gauge's top: 80 in the editor, 222 with free-edit, else 370.
int32_t SpeedGaugeBase();
// The image frames of the view-direction buttons for the view's rotation.
void SetCompassControls(int32_t rotation);
// The main view rectangle (inclusive corners) of a view-size setting 0-4.
struct ViewRect {
  int32_t x0, y0, x1, y1;
};
extern const ViewRect kMainViewRects[5];
// Lays the main map view out for the view-size setting, keeping its centre;
// only on a 1024-pixel-wide screen.
void ApplyMainViewLayout();
// Draw callback of control 268: the border strips around a smaller view.
void DrawScreenBorders(int id, int a, int b, int c, int x, int y, int w, int h, int d);
// Sets the editor and free-edit flags and rebuilds the frame.
void SetMainScreenEditorMode(int32_t editor);
// After a game or map was loaded.
void RefreshMainFrameAfterLoad();
// Debug timing of screen updates (kind 0 blit, 1 redraw, 2 scroll).
void RedrawBenchmark(int32_t kind);
