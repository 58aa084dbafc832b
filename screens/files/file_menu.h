// The in-game file menu: the options box, and loading and saving a game.
#pragma once

// The file options box of the main screen's toolbar.
void OpenFileOptions();
// Ctrl+L and Ctrl+S on the main screen.
void MenuLoadGame();
void MenuSaveGame();
