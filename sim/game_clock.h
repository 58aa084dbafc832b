// The game clock's periodic passes.
#pragma once

// The weekly update of buildings and stations.
void WeeklyPass();
