#include "tools/lib/kit_file_texts.h"

std::vector<LngEntry> KitFileTexts() {
  return {
      {357, "Leave this game and go back to the start menu?"},
      {358, "Quit Cindervale?"},
      {439, "Load map"},
      {440, "Save map"},
      {2215, "The map editor saves its map from the map settings, not from here."},
      {2343, "Map size: %1 x %2"},
      {2344, "\nA large map: %1 MB of memory or more."},
      {2345, "Type a name for the game and press Enter"},
      {2347, "The start year cannot be later than %1."},
      {2348, "The start year cannot be earlier than %1."},
      {2690, "Campaign save "},
      {3312, "Second campaign save "},
      {2738, "Saved games cannot be loaded during a network game."},
      {2739, "Load campaign"},
      {2740, "Save campaign"},
      {2741, "To campaign"},
      {2742, "Back to the campaign screen"},
      {2743, "Give up"},
      {2744, "Give up this scenario and go back to the campaign screen"},
      {2745, "A network game cannot be restarted."},
      {2746, "This game has no scenario map to start again from."},
  };
}
