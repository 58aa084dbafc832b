#include "screens/files/file_menu.h"

// The file requester and the options box are not built yet: the toolbar
// button and the keys do nothing until they are.
void OpenFileOptions() {}
void MenuLoadGame() {}
void MenuSaveGame() {}
