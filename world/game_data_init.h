// One-time set-up of the static game tables, before any world exists.
#pragma once

void GameDataInit();
