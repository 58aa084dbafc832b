// The game view: a control carrying the data of one isometric map view and
// asking the game, through the UI hooks, to create, paint, scroll and release
// it. Hot spots at the window edges scroll it.
#pragma once
#include <cstdint>

#include "ui/controls/control_base.h"

struct MapView;

// Words of the view data block the toolkit itself reads or sets.
constexpr int kViewWordZoom = 1, kViewWordOriginX = 2, kViewWordOriginY = 3, kViewWordWidth = 4,
              kViewWordHeight = 5, kViewWordRotation = 6, kViewWordCreated = 7;
// Room for the map view record, which the game fills.
constexpr int kGameViewDataWords = 96;

struct GameView : Control {
  GameView();
  void Destroy(int flags) override;
  int HandleMessage(UiMessage* msg) override;
  void Draw() override;
  void OnStateChange() override;
  void RepeatAction(int action, int direction, int count) override;

  MapView* View() { return reinterpret_cast<MapView*>(data); }
  alignas(8) int32_t data[kGameViewDataWords];
  uint32_t created = 0;
};

Control* GameViewLoad(const uint8_t* record, uint32_t size, const char* trailing);
GameView* GameViewCreate(GameView* view, const ControlDesc* desc);
// The scroll steps of the eight edge directions, clockwise from up.
extern const int8_t kEdgeStepX[8];
extern const int8_t kEdgeStepY[8];
// Whether the game's settings let the pointer at the edges scroll the map.
bool EdgeScrollingAllowed();
