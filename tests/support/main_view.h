// The main map view as the game has it: a game view control in a window of
// the window list, named by CurrentViewId, so that FindGameView and
// FindGameViewData find it. Its view data starts as a new view's (zoom 5,
// rotation word 1, not created); tests set the words or the MapView fields
// they need. One at a time; the window goes with the object.
#pragma once
#include <cstdint>

#include "ui/controls/game_view.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"

namespace cdv_test {

class MainView {
 public:
  static constexpr uint16_t kId = 253;

  // A w x h view at the screen's top-left corner.
  explicit MainView(int w = 640, int h = 480) : savedId_(CurrentViewId) {
    window_ = new Window;
    WindowInit(window_);
    window_->w = w;
    window_->h = h;
    WindowSaveRect(window_);
    ControlDesc d{};
    d.id = kId;
    d.type = kControlGameView;
    d.w = static_cast<int16_t>(w);
    d.h = static_cast<int16_t>(h);
    d.imageColour = kImageColourNone;
    control_ = GameViewCreate(nullptr, &d);
    WindowAddControl(window_, control_);
    UiAddWindow(window_, 1, 1, 0);
    CurrentViewId = kId;
    CachedGameView = nullptr;
  }
  ~MainView() {
    UiRemoveWindow(window_);
    WindowDestroy(window_, 1);
    CachedGameView = nullptr;
    CurrentViewId = savedId_;
  }
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;

  // Sets the first seven words of the view data (flag, zoom, origin x and
  // y, width, height, rotation).
  void SetWords(const int32_t (&words)[7]) {
    for (int i = 0; i < 7; ++i) control_->data[i] = words[i];
  }
  GameView* control() { return control_; }
  // The data block FindGameViewData answers, and the same as a map view.
  int32_t* data() { return control_->data; }
  MapView* view() { return control_->View(); }

 private:
  Window* window_ = nullptr;
  GameView* control_ = nullptr;
  int savedId_;
};

}  // namespace cdv_test
