// The map editor's territory properties dialog: what each control does to the
// record, and the copy that cancelling restores.
#pragma once
#include <cstdint>

struct Territory;

// Controls of the dialog body.
enum TerritoryDialogControl : int32_t {
  kTerritoryName = 4401,
  kTerritoryMainToggle = 4402,
  kTerritoryOptionToggle = 4403,
  kTerritoryOpenToggle = 4404,  // + access kind 0..3
  kTerritoryRestrictedToggle = 4408,
  kTerritoryPriceEdit = 4418,  // + access kind 0..3
  kTerritoryForSaleToggle = 4424,  // + access kind 0..3
  kTerritoryParentEdit = 4429,
  kTerritoryStandingEdit = 4432,
};

// Applies a press of the control (text: what an edit holds) to the record.
// The result is the language text of the refusal shown, or 0.
int32_t TerritoryDialogPress(Territory* territory, int32_t control, const char* text);
// Whether the body is built again after a press of the control.
bool TerritoryDialogRebuildsAfter(int32_t control);

// The dialog's copy of the record: taken when it opens, put back when it
// ends with anything but OK (102).
void TerritoryDialogBegin(const Territory* territory);
void TerritoryDialogEnd(Territory* territory, int result);

// Runs the dialog (a box of the territory properties kind, whose body the
// screens build over TerritoryDialogRecord); true when it was closed with OK.
bool EditTerritoryDialog(Territory* territory);
// The record the open dialog edits; null when none is open.
Territory* TerritoryDialogRecord();
