#include "tools/lib/kit_file_texts.h"

std::vector<LngEntry> KitFileTexts() {
  return {
      // The name of whatever is new and not yet named: the title a new world
      // is saved under (the requester's default save name), a place or a
      // territory put on the map in the editor, and the company the
      // free-edit option makes, whose track labels show it.
      {29, "Unnamed"},
      {357, "Leave this game and go back to the start menu?"},
      {358, "Quit Cindervale?"},
      {439, "Load map"},
      {440, "Save map"},
      {2215,
       "The map editor saves its map from the map settings, not from here."},
      {2343, "Map size: %1 x %2"},
      {2344, "\nA large map: %1 MB of memory or more."},
      // Every save asks with it: a game, a campaign's game, a map.
      {2345, "Type a name and press Enter"},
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
      // The settings dialog: its tabs, the detail levels, view sizes and
      // presets, the autosave choices, the two switches of English and
      // German, and the display refusals.
      {390, "The display cannot show 16-bit colour in this mode."},
      {391, "The display cannot show 8-bit colour in this mode."},
      {392, "The display cannot switch to full screen."},
      {393, "The display cannot switch to a window."},
      {1394, "Display"},
      {1395, "Map detail"},
      {1396, "Game"},
      {1399, "Detail"},
      {1400, "Never"},
      {1401, "Closest"},
      {1402, "Close"},
      {1403, "Middle"},
      {1404, "Far"},
      {1405, "Always"},
      {1409, "Full"},
      {1410, "Large"},
      {1411, "Medium"},
      {1412, "Small"},
      {1413, "Smallest"},
      {1417, "Custom"},
      {1418, "Slowest machines"},
      {1419, "Slow machines"},
      {1420, "Average machines"},
      {1421, "Fast machines"},
      {1422, "Fastest machines"},
      // The autosave intervals, in the order of the month's end's setting:
      // every third month, the ends of odd and of even years, every fifth.
      {2903, "Never"},
      {2904, "Every 3 months"},
      {2905, "Every odd year"},
      {2906, "Every even year"},
      {2907, "Every 5 years"},
      {2914, "Bankrupt lines stay on the map"},
      {2915, "Bankrupt lines are removed"},
      {3427, "This display has no 800 x 600 full screen."},
      {3428, "This display has no 1024 x 768 full screen."},
      {3431, "Choose the 800 x 600 screen first."},
      {4000, "Map does not scroll at the edges"},
      {4001, "Map scrolls at the screen edges"},
      {2936, "The game could not be saved to %1"},
      // Undo and redo with nothing kept to go back or forward to.
      {368, "There is nothing to redo."},
      {369, "There is nothing to undo."},
      // The editor's undo button: while it undoes, and while it redoes.
      {49, "Undo the last change"},
      {50, "Redo the change just undone"},
  };
}
