// The graphics engine's part of the resource cache: fonts, and colour tables
// brought up to date for the display in use.
#pragma once

// Installs the cache's hooks; the engine start calls it before the packs open.
void InstallResourceKinds();
