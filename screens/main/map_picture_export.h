// The main screen's picture export: the main map view as it stands, saved
// as a 24-bit PCX file in the preferences directory.
#pragma once

// Copies the shown part of the main map view (control 253) out of the
// screen and writes it under the screenshots' name (text 10 with their
// rolling number). 0 written; 1 when there is no main view on the screen or
// the file cannot be written.
int ExportMapPicture();
