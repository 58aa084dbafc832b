// The one-shot sounds the main screen and its tools play by file name.
#pragma once

// Plays the named sound once (volume 0-100); nothing when the table has no
// such row.
void PlayScreenSound(const char* name, int volume = 100);
// Stops every voice of the named sound.
void StopScreenSound(const char* name);
