// Sound effects mixed into the sound device.
#pragma once

void SfxOpen();
void SfxClose();
void SfxHousekeep();
