/*
 * Joins invented names and biographies to the text numbers held in the character table, giving
 * entries for the language file. The two tables meet only through the row index: the words stand
 * here, the numbers come from g_CharacterTable. Renumbering that table's texts therefore needs no
 * change here, but reordering its rows gives each moved row another person's words unless the list
 * here is reordered in the same way.
 */
#include "tools/lib/kit_character_texts.h"

#include "economy/character_table.h"

// Builds the list afresh on each call and returns it by value. Each row gives two entries, the
// name and then the biography, so row r fills places 2r and 2r + 1: row 2, the mill owner's
// daughter, lands at places 4 and 5. The places follow the rows and not the text numbers, so an
// entry has to be found by its id and not by its place.
std::vector<LngEntry> KitCharacterTexts() {
  // Invented people of the railway age, by row; row 0 is the even-handed
  // investor the map editor gives its extra player.
  static const char* const kCharacters[kCharacterCount][2] = {
      {"Jonas Greaves", "A quiet investor of no strong opinions, who weighs every line on its figures alone."},
      {"Josiah Thorne", "A canal carrier turned railway promoter, who never lets a good route go unbuilt."},
      {"Amelia Hartwell", "A mill owner's daughter who learned the freight trade at her father's desk."},
      {"Silas Crane", "A daring speculator who buys on rumour and sells on the news."},
      {"Cornelia Vance", "A patient financier who builds slowly and borrows little."},
      {"Elias Marsh", "A surveyor who can walk a valley once and draw its grades from memory."},
      {"Bartholomew Quill", "A railway clerk who rose to the board by knowing every ledger by heart."},
      {"Theodora Ashcombe", "A shipping heiress who sees the railway as a harbour on wheels."},
      {"Ambrose Fenwright", "A bridge engineer whose iron spans cross rivers others thought too wide."},
      {"Lavinia Stroud", "A shrewd broker who reads the share lists the way others read the weather."},
      {"Horatio Pellingham", "A retired colonel who runs his lines with parade-ground punctuality."},
      {"Mercy Oakhurst", "A farmer's widow who built a branch line to carry her neighbours' grain."},
      {"Cassius Wren", "A bold contractor who lays track faster than his rivals can survey it."},
      {"Octavia Bramwell", "A banker's partner who lends to railways and watches their books closely."},
      {"Ignatius Holloway", "A locomotive builder who trusts steam pressure more than share prices."},
      {"Prudence Calder", "A careful manager who counts every ton and every penny twice."},
      {"Lucius Harrowby", "A country squire who invests in the line that passes his estate."},
      {"Winifred Stallard", "A coal merchant who follows the seams with track wherever they run."},
      {"Barnaby Cole", "A plain-spoken station master who knows what a town needs from its trains."},
      {"Phineas Larkwood", "A promoter with a golden tongue and a drawer full of prospectuses."},
      {"Adelaide Fairbrook", "A reformer who believes cheap fares will lift the working towns."},
      {"Thaddeus Crowhurst", "A hard bargainer who buys failing lines cheap and makes them pay."},
      {"Rosalind Ditchfield", "An engineer's widow who finished her husband's tunnel and kept going."},
      {"Obadiah Penrose", "A grain dealer who builds toward the markets and never away from them."},
      {"Eudora Winslade", "A newspaper proprietor who knows how a good headline moves a share price."},
      {"Augustus Tillbury", "A steady director who pays a dividend every year, come what may."},
      {"Clementine Hale", "A mapmaker who plans her lines along the gentlest grades she can find."},
      {"Leopold Ravenscar", "A restless financier who moves his money wherever the returns are highest."},
      {"Ophelia Durrant", "A mail contractor who made her name running the night trains on time."},
      {"Septimus Blythe", "A cautious lawyer who reads every charter before a single rail is laid."},
      {"Henrietta Coldwell", "An ironmaster's heir who sells rails to her rivals and builds her own."},
      {"Jasper Underhill", "A mining engineer who first laid track underground, then over the hills."},
      {"Marigold Ainsley", "A hotel keeper who builds lines to bring travellers to her doors."},
      {"Percival Stubbs", "A thrifty builder who reuses every old rail and sleeper he can buy."},
      {"Tabitha Greenhalgh", "A cotton factor who joins the mill towns to the ports by the shortest road."},
      {"Erasmus Tolliver", "A gambler at heart who stakes the company on one grand line."},
      {"Philippa Marchbank", "A trustee of many estates who invests only where the risk is small."},
      {"Reuben Gallantree", "A timber merchant who cuts his own sleepers and builds through the forests."},
      {"Honora Westcott", "A railway surgeon turned director, who runs the safest trains in the land."},
      {"Zebedee Farrow", "A drover who swapped his herds for cattle trains and never looked back."},
      {"Georgiana Pell", "A canny shareholder who gathers votes as others gather shares."},
  };
  std::vector<LngEntry> t;
  // kCharacterCount is both the loop's bound and the declared size of the list above. Too many
  // rows there do not compile, but too few do: the rows left out become null pointers, which this
  // loop would pass on as texts. A larger count therefore needs its new people added in the same
  // change.
  for (int r = 0; r < kCharacterCount; ++r) {
    // Column 0 is the name and column 1 the biography. Both are plain strings, so the compiler
    // would not notice a swapped pair.
    t.push_back({g_CharacterTable[r].name_text, kCharacters[r][0]});
    t.push_back({g_CharacterTable[r].biography_text, kCharacters[r][1]});
  }
  return t;
}
