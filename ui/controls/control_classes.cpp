/*
 * Picks, from the class number in a layout record, the function that builds that control from its
 * bytes.
 */
#include "ui/controls/control_classes.h"

#include "ui/controls/button.h"
#include "ui/controls/game_view.h"
#include "ui/controls/hot_spot.h"
#include "ui/controls/list_box.h"
#include "ui/controls/mini_map.h"
#include "ui/controls/picture.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"

ControlLayoutConstructor ControlClassLoader(uint32_t type) {
  switch (type) {
    case kControlButton: return ButtonLoad;
    case kControlTextEdit: return EditLoad;
    case kControlPicture: return PictureLoad;
    case kControlListBox: return ListBoxLoad;
    case kControlGameView: return GameViewLoad;
    case kControlMiniMap: return MiniMapLoad;
    case kControlHotSpot: return HotSpotLoad;
    case kControlToggleButton: return ToggleLoad;
    case kControlScrollBar: return ScrollBarLoad;
    // The number is matched whole, not as a mask: 64 (the movie) and a sum such as 3 both end
    // here, so test the result before calling it.
    default: return nullptr;
  }
}
