// The body of the merger offer box: the offering company's cash, the list
// of companies to buy, the price bar and the summary of the offer. The
// controls drive the model's offer dialog (MergerSelectTarget,
// MergerSetPricePosition); OK stands only when MergerConfirmOffer agrees.
#pragma once

struct UiMessage;
struct Window;

constexpr int kMergerCompanyList = 35500;
constexpr int kMergerCashLine = 35501;
constexpr int kMergerPriceBar = 35504;
constexpr int kMergerSummary = 35505;

void MergerOfferBuild(Window* window, int x, int y, int w, int h);
// OK (203 from 102) first brings the figures up to date (the game may run on
// under the box); it is consumed, keeping the box open, when the target's
// price left the offered range, when the offer is refused or its warning
// declined; everything else passes on.
int MergerOfferFilter(Window* window, UiMessage* msg);
