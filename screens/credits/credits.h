// The credits screen.
#pragma once

// Runs the credits to their end. Now a least form: one box with the
// program's title and version; the credits screen with its pages of
// "credits2.lng" replaces it.
void ShowCredits();
