// Starting the backend against the tests' X server.
#pragma once

// BackendInit with video, as the game starts it. Xvfb resets itself when its
// last client leaves and refuses connections meanwhile (the previous test's
// exit may have just done that), so a refusal is tried again for up to five
// seconds. 0 on success, else BackendInit's last result.
int BackendInitOnServer();
