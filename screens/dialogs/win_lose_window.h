// The window that tells how a scenario ended: the result's picture and
// movie, the end text and one button that closes it.
#pragma once
#include <cstdint>

constexpr int kWinLoseButton = 4801;
constexpr int kWinLoseMovie = 4802;
constexpr int kWinLoseText = 4803;
constexpr int kWinLosePicture = 4804;

// Shows "winlose.win" with the text and result (1-3 won, 4 lost) until its
// button is clicked; the game goes on ticking under it.
void WinLoseWindowShow(const char* text, int32_t result);
