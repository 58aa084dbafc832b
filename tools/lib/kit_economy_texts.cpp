#include "tools/lib/kit_economy_texts.h"

std::vector<LngEntry> KitEconomyTexts() {
  return {
      // The shareholders' questions: a merger offer and a chairman's election.
      {164, "%1 offers to buy %2 at %3 a share. You hold %4 shares of %5, %6 of the company. Do you vote for the "
            "merger?"},
      {165, "%1 stands for the chair of %2, now held by %3. You hold %4 shares of %5, %6 of the company. Do you "
            "vote for %7?"},
      {531, "no one"},
      // A merger's note on track rights that do not pass to the buyer: the
      // opening, the territories named one by one, and the close.
      {2714, "%1 holds track rights that your company lacks in "},
      {2715, " and %1"},
      {2716, ", %1 and others"},
      {2717, ". Track rights do not pass in a merger: your company gains no access to the %1 named."},
      {2718, "territory"},
      {2719, "territories"},
      // A vote's report: the title, then the votes for and against, each
      // section followed by its holders (text 1 and text 2 break the lines).
      {24, "The shareholders accept the merger offer."},
      {25, "The shareholders reject the merger offer."},
      {26, "The shareholders elect a new chairman."},
      {28, "The motion for a new chairman is defeated."},
      {63, "\n\nVotes for"},
      {64, "Votes against"},
      // Newspaper stories: a headline (with its names) and a body.
      {27, "%1 takes the chair of %2"},
      {522, "The board welcomes its new chairman, and the shareholders hope for better years ahead."},
      {168, "%1 takes over %2"},
      {523, "The shareholders have accepted the offer: the two railways now run as one company."},
      {169, "%1 splits its stock %2 for 1"},
      {524, "Each shareholder now holds more shares at a lower price; the holdings are worth as much as before."},
      {2275, "%1 dismissed by the board of %2"},
      {2276, "After years of losses and a falling share price, the directors have called for a new chairman."},
      {2279, "%1 fails"},
      {2280, "After three hopeless years the company could not pay its debts and has been wound up; its shares are "
              "worthless."},
      // The economy's change of state, by the new state: when it fell, then when it rose (headline, body).
      {1189, "Depression grips the country"},
      {1190, "Trade has all but stopped and money is dear: lenders ask the highest rates and share prices sink."},
      {1191, "The economy slides into recession"},
      {1192, "Orders fall off and lenders grow careful: interest rates rise and investors sell."},
      {1193, "Good times give way to steady trade"},
      {1194, "Business slows to an even pace, and interest rates rise a little."},
      {1195, "The boom cools"},
      {1196, "Trade is still brisk, but the heady days are over: interest rates rise a little."},
      {1197, "Markets waver at the top of the boom"},
      {1198, "Traders grow uneasy, but money stays cheap and business good."},
      {1202, "The depression lingers"},
      {1203, "Trade stirs a little, but hard times go on."},
      {1204, "The worst of the depression is over"},
      {1205, "Trade picks up slowly and interest rates fall, though the country is still in recession."},
      {1206, "The recession ends"},
      {1207, "Business returns to a steady pace and lenders ease their rates."},
      {1208, "Prosperity returns"},
      {1209, "Trade is brisk, money is cheap and investors buy shares with confidence."},
      {1210, "The economy booms"},
      {1211, "Money has never been cheaper, and share prices soar."},
      // Game messages.
      {2270, "Margin call: your cash no longer covers your debts on shares. Raise cash by the end of %1, or your "
             "shares will be sold to cover them."},
      {2271, "Margin call: %1 of your shares in %2 were sold to cover your debt."},
      {2272, "Margin call: %1 shares of %2 were bought back to cover your short sale."},
      {2273, "Short squeeze: too few shares of %1 are left to borrow, and %2 were bought back to close your short "
             "sale."},
      {2274, "The company cannot afford its dividend: the board has suspended it."},
      {2713, "The company's earnings cannot carry its dividend: the board has cut it to %1 a share."},
      {2277, "The board is unhappy with the company's results. Another poor year may cost you the chair."},
      {2278, "The company is close to bankruptcy. Unless its fortunes turn, it will fail at the end of next year."},
      // An industry purchase refused.
      {2288, "Your company needs the track rights of this territory to buy its industries."},
      {2289, "Your company has not the cash to buy this industry."},
  };
}
