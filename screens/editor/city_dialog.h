// The map editor's settings dialog of one place (town, area or map label).
#pragma once

struct City;

// Runs the dialog on the place; false when it was cancelled (the place is
// then as it was before). For now the dialog has no window: it keeps the
// place unchanged and reports it kept; its pages (kind, name, choices and
// the building weights) will replace this body.
bool CityDialogOpen(City* city);
