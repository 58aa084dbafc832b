// The frame tick: runs on every idle message.
#pragma once

void GameTick();
