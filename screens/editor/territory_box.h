// The body of the map editor's territory properties box: name, starting
// standing, main flag, and either the parent of a sub-territory or the
// access rights of a main one. Presses go to the model's dialog rules
// (TerritoryDialogPress), which edit the record the box was opened on; the
// body is built again after the presses that change what it shows.
#pragma once

struct UiMessage;
struct Window;

void TerritoryBoxBuild(Window* window, int x, int y, int w, int h);
int TerritoryBoxFilter(Window* window, UiMessage* msg);
