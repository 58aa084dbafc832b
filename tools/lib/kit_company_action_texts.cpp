/*
 * Returns one fixed list of numbered texts: the questions, refusals and labels for a company's
 * shares, bonds, dividend, manager and chair. Nothing is computed here. The limits the texts
 * mention, such as $5 a share, a year's wait or a tenth of the shares, are plain words, so they
 * have to be changed by hand when the rules they describe change.
 */
#include "tools/lib/kit_company_action_texts.h"

std::vector<LngEntry> KitCompanyActionTexts() {
  // %1 and %2 name an argument, not its place in the sentence: text 288 mentions the bond, %2,
  // before the fee, %1, so a rewording must keep each number with its meaning. Long texts are
  // split into adjacent literals, which are joined without a space, so the one that ends the first
  // part is needed. By their wording, 4353 to 4355 divide by the share held: 30 percent fits 4353,
  // 5 percent 4354 and 60 percent 4355.
  return {
      // Share issues and buy-backs.
      {119, "Sell the new shares?"},
      {120, "Buy the shares back?"},
      {276, "New shares would sell at only %1: the market takes none below $5."},
      {278, "The company sold new shares less than a year ago."},
      {279, "The company offers new shares to the market."},
      {280, "Shares"},
      {281, "Price a share"},
      {282, "Fee"},
      {283, "The company receives"},
      {284, "There are no shares to buy back."},
      {285, "The company buys its shares back from the market."},
      {286, "Brokerage fee"},
      {287, "The company pays"},
      {360, "The company has not enough cash to buy these shares back."},
      {2705, "The company cannot buy back all of its %1 shares."},
      // Bonds.
      {121, "Sell the bond?"},
      {288, "Repay this bond of %2? The lenders ask a fee of %1."},
      {289, "A company may owe no more than %1 bonds."},
      {290, "Lenders buy no bonds from a company rated %1; they ask for %2 or better."},
      {291, "The company sells a bond to the lenders."},
      {292, "Amount"},
      {361, "The company has not enough cash to repay this bond and its fee."},
      // The dividend box.
      {294, "Dividend a share"},
      {295, "Paid out a year"},
      {296, "The dividend the company pays on each share:"},
      {2370, "The company's earnings cannot carry a higher dividend."},
      // The manager box.
      {224, "Hiring costs %1"},
      {293, "The company has not enough cash to hire this manager."},
      {458, "Hire"},
      // The chair and bankruptcy.
      {297, "The company went bankrupt in %1; it cannot do so again before %2."},
      {362, "Do you want to resign as chairman of this company?"},
      {363, "The chair of this company is yours to take. Take it?"},
      {364, "The shareholders turned you down less than a year ago. Wait before you ask them again."},
      {365, "Ask the shareholders to vote you into the chair?"},
      {366, "Declare the company bankrupt? Its lenders will take their losses and its name will suffer."},
      {3412, "Only a company at least two years old that lost money in each of the last two years may declare "
             "bankruptcy."},
      // A chair or bankruptcy question overtaken by the game.
      {4350, "The company is no longer in business."},
      {4351, "You are no longer the chairman of this company."},
      {4352, "You already chair this company."},
      {4353, "You now hold %1 of this company: the chair goes only with more than half of its shares. You may ask "
             "the shareholders for it."},
      {4354, "You now hold %1 of this company: too little to take the chair, or to ask the shareholders for it, "
             "which needs a tenth of its shares."},
      {4355, "You now hold more than half of this company: take the chair from its page."},
      // Editor edits.
      {230, "Type the new figure:"},
  };
}
