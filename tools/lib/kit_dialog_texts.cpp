/*
 * Supplies the texts of the general dialogs: box buttons, display messages, high scores, merger
 * offers, tips and tutorial hints. A fixed list is filled first, then the tips and the hints are
 * appended in two loops that number them from 2440 and 2420. The campaign texts depend on this
 * list as well, because KitCampaignTitle searches it for the scenarios whose title is null in its
 * own table.
 */
#include "tools/lib/kit_dialog_texts.h"

#include <string>

// Makes a new vector on each call, so KitCampaignTitle builds the whole list again for every title
// it has to look up here. That search goes by id and takes the first match.
std::vector<LngEntry> KitDialogTexts() {
  // Three high score texts double as scenario titles: 2797 is 2765 + 4 * 8, the ninth scenario of
  // the first campaign, 2809 is its twelfth, and 3104 is 3100 + 4 * 1, the second of the other
  // campaign. KitCampaignTexts leaves these numbers out, so dropping one here would make
  // KitCampaignTitle return an empty title, and rewording one renames the scenario too.
  std::vector<LngEntry> t = {
      // Box buttons.
      {451, "OK"},
      {452, "Yes"},
      {453, "No"},
      {454, "Cancel"},
      {3414, "Retry"},
      // Game keys.
      {343, "There is no news to read."},
      {2246, "There is no game message to repeat."},
      {2247, "This display cannot show thousands of colours in the current size."},
      {2248, "Thousands of colours"},
      {2249, "This display cannot show 256 colours in the current size."},
      {2250, "256 colours"},
      {2251, "The display cannot switch to full screen."},
      {2252, "The display cannot show the game in a window."},
      {2901, "Autosave"},
      // Small dialogs.
      {455, "Where it is on the map"},
      {2404, "Show tips when the game starts"},
      {2405, "Uncheck to stop the tips"},
      {2406, "Next tip"},
      {2407, "Tip of the day"},
      {2408, "Show tutorial hints"},
      {2409, "Uncheck to stop the hints"},
      {2410, "Hint"},
      // High scores.
      {2711, "Campaign"},
      {2749, "Scenarios"},
      {2750, "Name"},
      {2751, "Played"},
      {2752, "Difficulty"},
      {2753, "Medals"},
      {2754, "Result"},
      {2755, "Score"},
      {2756, "Easy"},
      {2757, "Medium"},
      {2758, "Hard"},
      {2759, "Gold"},
      {2760, "Silver"},
      {2761, "Bronze"},
      {2762, "A new high score! Your name:"},
      {2763, "Grand tour"},
      {2764, "%1 / %2 / %3"},
      {2797, "Northern lines"},
      {2809, "River valley"},
      {3104, "Coal country"},
      // Merger offer.
      {23, "The rules of this game do not allow that."},
      {4360, "Your order could not be carried out: the game had moved on before it ran."},
      {159, "Price per share"},
      {160, "Shares outstanding"},
      {161, "Total cost"},
      {163, "Cash on hand: %1"},
      {386, "Your company has not enough cash for this offer."},
      {387, "There is no other company to merge with."},
      {388, "Your last merger offer was rejected less than a year ago."},
      {529, "Choose the company to buy:"},
      {530, "Offered price per share:"},
      {2864, "The shareholders of the company vote on the offer."},
      {4330, "The share price of %1 has moved: the offer now stands at %2 a share."},
  };
  // The tips are plain words and follow nothing in the game: the last one names the n key, so it
  // has to be edited if that key changes.
  static const char* const kTips[9] = {
      "Stations near industries take their goods; a station in a town takes passengers and mail.",
      "A train earns more for cargo that travels far and fast.",
      "Press the pause key to stop the clock while you plan.",
      "Keep the grades of your track gentle: trains climb hills slowly.",
      "Issue stock when your share price is high, buy it back when it is low.",
      "Check the station lists for cargo that waits too long.",
      "Double track lets trains pass one another.",
      "Bonds cost interest every year until they are repaid.",
      "Press n to read the newspaper.",
  };
  // Nine tips fill 2440 to 2448. The room above is small: a thirteenth tip would get 2452, which
  // KitCompanyTexts already uses for "Train rights".
  for (int i = 0; i < 9; ++i) t.push_back({2440 + i, kTips[i]});
  // The tutorial hints, by the moment each is shown.
  static const char* const kHints[19] = {
      "Welcome to Cindervale! Single player starts a game.",
      "This is your world. Click the overview map at the lower right to go anywhere; the buttons by the compass "
      "zoom and turn the view.",
      "You need a company to build. Choose Start a new company in the panel below the map.",
      "Put in some of your own money and raise the rest from investors: the more of your own, the more of the "
      "shares you hold.",
      "Lay track with the RL button: press on one town and drag to the next.",
      "Track over hills and rivers costs far more. Follow level ground, and cross water where it is narrow.",
      "Build a station with the ST button at each end of your line, close to the town's houses.",
      "The station screen shows what the station supplies and what it takes. A bigger station reaches more of "
      "the town.",
      "You have two stations: buy a train with the EN button and send it between them.",
      "The train screen sets the train's stops and the cars it carries from each. Choose cars for the cargo that "
      "waits.",
      "Keep an eye on the Trains list: a train that earns little may need other cars or another route.",
      "The stock market: buy shares of the companies you expect to grow, and sell before they fall.",
      "The company screen shows income, the balance sheet and bonds. Bonds raise cash but cost interest every "
      "year.",
      "Your own fortune: your cash and the shares you hold. Your companies' dividends add to it.",
      "Your company is short of cash. Issue bonds or stock from the company screen before the money runs out.",
      "New here? Single player, then Tutorial, shows the way.",
      "Free edit: you build without paying, to try out ideas. The money does not count here.",
      "At this difficulty the game forgives less: watch your cash and your trains closely.",
      "The map editor: shape the land, paint terrain, plant trees, place towns and industries, then save the map "
      "to play it.",
  };
  // A hint's place in the array decides the moment it belongs to, so a new one goes at the end.
  // Nineteen hints fill 2420 to 2438; a twentieth would take 2439, and a twenty-first would run
  // into the first tip at 2440. Many hints span two literals, so a comma lost between two hints
  // joins them without an error, moves the later ones down a number and leaves the last pointer
  // null.
  for (int i = 0; i < 19; ++i) t.push_back({2420 + i, kHints[i]});
  return t;
}
