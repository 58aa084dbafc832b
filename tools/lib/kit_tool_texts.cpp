/*
 * Supplies the sentences the construction tools show for prices, ownership and refusals, together
 * with the placement list's first rows and the track panel's line modes. The function returns a
 * literal list and computes nothing, so a text is known by its number alone. The rows are grouped
 * by subject, not sorted by id, and a reworded text must keep its number.
 */
#include "tools/lib/kit_tool_texts.h"

std::vector<LngEntry> KitToolTexts() {
  // Each %1 marks the place of a value and must survive rewording: 2266 names the place where
  // track is refused, while 2267 says the same without a name. Ids 1120 and 1124 hold one sentence
  // in two entries, so a change to one does not reach the other. LngAppendEntry refuses double
  // quotes, braces and square brackets, so the wording must do without them.
  return {
      {147, "City"},
      {225, "Release to build; the right button cancels"},
      {148, "Area"},
      {149, "Map label"},
      {150, "Clearing costs %1"},
      {158, "Paints a mix of land for the height band"},
      {244, "No owner"},
      {245, "Owned by %1"},
      {2265, "Station"},
      // Tools that need a company, or its cash.
      {337, "You need a company of your own to lay track."},
      {338, "Your company has no cash to lay track."},
      {339, "You need a company of your own to clear land."},
      {340, "You need a company of your own to build stations."},
      {341, "Your company has no cash to build stations."},
      {342, "You need a company of your own to buy trains."},
      // Why a clearing or a track removal is refused.
      {1120, "This cannot be cleared."},
      {1121, "A station stands here: remove the station first."},
      {1122, "This track belongs to another company."},
      {1123, "A train is on this track."},
      {1124, "This cannot be cleared."},
      {1125, "Removing this would leave track that cannot be laid."},
      {1126, "Your company has not enough cash to clear this."},
      {1127, "This building belongs to another company."},
      {1128, "This building serves another company's station."},
      {394, "Your company has not enough cash to build this."},
      {396, "Your company has not enough cash to lay this track."},
      // Why the pointer's track or building is refused.
      {532, "Track cannot be laid here."},
      {3320, "Your company may lay no more new track."},
      {2266, "Your company has no right to lay track in %1."},
      {2267, "Your company has no right to lay track here."},
      {533, "That train belongs to another company."},
      {534, "That cannot be built here."},
      {535, "No station here: it needs straight track, or open land, where your company may build."},
      {395, "A city is here already."},
      // The placement list's first rows, before the building kinds.
      {536, "New city"},
      {537, "New area name"},
      {538, "New map label"},
      {539, "River"},
      {3321, "Ground for track"},
      {540, "Tile marks"},
      // The track panel's line modes, and the overview's cargo grid.
      {2908, "Free route: the track follows the mouse"},
      {2909, "Straight line: the track keeps to straight and diagonal lines"},
      {2910, "One piece at a time in this direction"},
      {153, "%1: show where it is found and wanted"},
  };
}
