/*
 * Describes the tutorial's map and passes that description to KitGameBytes to produce the saved
 * game. The path, the title and the name passed along all come from kTutorialGameName, so they
 * change together. The lesson texts repeat facts set in the description's fields, and nothing
 * checks that the two agree.
 */
#include "tools/lib/kit_tutorial.h"

#include "scenario/events/event_firing.h"
#include "screens/campaign/campaign.h"

namespace {

// A logging camp and, just south of it, a lumber mill: a first line to
// build.
constexpr int32_t kLoggingCamp = 68;
constexpr int32_t kLumberMill = 24;

}  // namespace

std::string KitTutorialGamePath() { return std::string("games/") + kTutorialGameName + ".gm2"; }

KitMapDesc KitTutorialMapDesc() {
  KitMapDesc d;
  d.seed = 1870;
  d.size = 300;
  d.townSpacing = 56;
  d.townNames = {"Tallow Bridge", "Cresswell",    "Dunmore",     "Halverton", "Penrith Cross", "Alderwick",
                 "Grayling",      "Morrow",       "Saltash",     "Whinfell",  "Brookhollow",   "Cinderby",
                 "Foxley",        "Kelmscott",    "Lanthorn",    "Netherby",  "Oakengates",    "Quarrendon",
                 "Rowanby",       "Sheringham",   "Thornaby",    "Upwood",    "Westmarch",     "Yarrowby",
                 "Ashwell",       "Blackmoor",    "Coldharbour", "Elmstead",  "Goldcliff",     "Hartwell",
                 "Ivybridge",     "Juniper Hill", "Kingsmere",   "Longford",  "Marbury",       "Northwold"};
  // The first lesson says January 1870, so a change of start year needs a change there too. The
  // seed has the same number but is set on its own.
  d.startYear = 1870;
  d.title = kTutorialGameName;
  d.description = "Learn the ropes: found a company, lay your first track, build stations and run a train.";
  d.campaign = false;
  d.startPositions = 2;
  // The mill lies five cells south of the camp (209 against 204) and one column over, which the
  // second lesson relies on when it sends the player to this pair.
  d.landmarks = {{138, kLoggingCamp, 228, 204}, {139, kLumberMill, 229, 209}};
  // The lessons, shown once when the tutorial is first opened; the file
  // menu's "Briefing" shows them again.
  d.events.push_back({kTriggerRequest, "True",
                      "Welcome to the tutorial\n\n"
                      "It is January 1870. You start out as a railway builder, with one computer-run rival, on a "
                      "map of small towns and a few industries. Hints on the way tell you what each screen is for; "
                      "switch them off in their boxes when you no longer need them."});
  // The steps follow the order the refusals enforce: text 337 asks for a company before track, and
  // text 352 for two stations before a train.
  d.events.push_back({kTriggerRequest, "True",
                      "First steps\n\n"
                      "1. Found your company: press \"Start a new company\" in the side panel twice and confirm.\n"
                      "2. Lay track: choose the track tool in the toolbar and drag from one town to another.\n"
                      "3. Build a station at each end with the station tool.\n"
                      "4. Buy a train and give it the two stations as its stops.\n\n"
                      "In the south-east a logging camp stands just north of a lumber mill: logs between the two "
                      "make a good first line."});
  return d;
}

bool KitTutorialGameBytes(std::string* bytes, std::string* error) {
  return KitGameBytes(KitTutorialMapDesc(), kTutorialGameName, bytes, error);
}
