#include "tools/lib/kit_setup_texts.h"

std::vector<LngEntry> KitSetupTexts() {
  return {
      {98, kKitScenarioMapName},
      // The set-up screen's refusals and questions.
      {187, "%1 other players are in this session. Leave it?"},
      {188, "None"},  // no handicap; shared with the lists and pop-ups that show none
      {373, "You are hosting a session already. Start a new one?"},
      {374, "No sessions were found."},
      {375, "Choose a session to join first."},
      {376, "This connection is not available in this version."},
      {377, "No scenario maps were found. Single player and network games need one in the maps folder."},
      {379, "This map takes no more computer players."},
      {380, "This map needs at least this many computer players."},
      {381, "No network session could be opened."},
      {517, "Name of the session:"},
      {518, "Waiting for another player to join..."},
      {1674, "Single player"},
      {1675, "Play a scenario, a saved game or the campaign"},
      {2210, " (the players do not fit this map)"},
      {2211, "Starting the game..."},
      // The start's progress in the status bar.
      {2692, "Waiting for the other players..."},
      {2693, "Receiving the game file from the host..."},
      {2695, "Finding the game file..."},
      {2696, "Sending the game file to the players..."},
      {2687, "Receiving the game file: %1"},
      {2697, "The game file has arrived."},
      {2212, "You can only mark yourself as ready."},
      {2213, "The set-up is not valid yet: nobody can be ready."},
      {2216, "Not every player is ready."},
      {2217, "Ready"},
      {2218, "Player"},
      {2219, "Memory"},
      {2220, "Round trip"},
      {2221, "Has the file"},
      {2413, "Cindervale"},
      {2698, " (saved game)"},
      {2699, "Portrait"},
      {2700, "Open position"},
      {2860, "in play"},  // after the count: "1 in play", "3 in play"
      {2861, "Opening the network..."},
      {3388, "The first campaign"},  // help of its button (3164)
      {3413, "The first campaign needs the Cindervale disc."},
      // The defaults of a new settings file: the player's name and
      // biography, and the name of a hosted session.
      {51, "Player"},
      {52, "A newcomer to the railway business, with a head for figures and an eye for a good route."},
      {53, "Cindervale game"},
      // The network game's notices.
      {2319, "%1 has left the game."},
      {2320, "The network game is out of step"},
  };
}
