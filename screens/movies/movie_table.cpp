/*
 * Holds the fixed list of movies as rows of file name and playing flags, and answers lookups by
 * movie number. The movie windows hand the whole table to the movie controls at start-up and fetch
 * single rows to decide whether a movie runs modally. Nothing here changes at run time, so the row
 * pointers stay good for the whole run.
 */
#include "screens/movies/movie_table.h"

namespace {

// Flags per family: full screen (modal), flag 1, loops, video (the control
// reads this byte as "has video"; the campaign host animations are sound
// only), flag 2.
#define BR(name) {name, 0, 1, 0, 1, 0}
#define END(name) {name, 0, 0, 0, 1, 1}
// These are the only rows with the full-screen flag set, so PlayMovie runs them modally and the
// other families as background movies.
#define CV(name) {name, 1, 0, 0, 1, 0}
#define CA(name) {name, 0, 1, 0, 0, 1}

// A row's position is its movie number, so a row inserted in the middle shifts the later numbers
// and breaks the campaign ranges in the header.
const MovieEntry kTable[kMovieCount] = {
    {nullptr, 0, 0, 0, 0, 0},
    BR("br_01"), BR("br_02"), BR("br_03"), BR("br_04"), BR("br_05"), BR("br_06"), BR("br_07"), BR("br_08"),
    BR("br_09"),
    END("scenwin"), END("scenlose"),
    CV("intro_01"),
    CV("cv01"), CV("cv02"), CV("cv03"), CV("cv04"), CV("cv05"), CV("cv06"), CV("cv07"), CV("cv08"), CV("cv09"),
    CV("cv10"), CV("cv11"), CV("cv12"), CV("cv13"), CV("cv14"), CV("cv15"), CV("cv16"), CV("cv17"), CV("cv18"),
    CV("cvwin"),
    CA("ca01"), CA("ca02"), CA("ca03"), CA("ca04"), CA("ca05"), CA("ca06"), CA("ca07"), CA("ca08"), CA("ca09"),
    CA("ca10"), CA("ca11"), CA("ca12"), CA("ca13"), CA("ca14"), CA("ca15"), CA("ca16"), CA("ca17"), CA("ca18"),
    CA("cabrok01"), CA("cabrok02"), CA("cabrok03"), CA("cabrok04"), CA("cabrok05"), CA("cabrok06"),
    CA("cagetst2"), CA("calookle"), CA("calookri"), CA("caloss_1"), CA("caloss_2"), CA("casnorea"),
    {"casnores", 0, 1, 1, 0, 1},
    CA("caepopto"),
    // 68 and 69 are the sixth and fifth scenarios' movies, in that order.
    CV("cve01"), CV("cve02"), CV("cve03"), CV("cve04"), CV("cve06"), CV("cve05"), CV("cve07"), CV("cve08"),
    CV("cve09"), CV("cve10"), CV("cve11"), CV("cve12"), CV("cve13"), CV("cve14"), CV("cve15"), CV("cve16"),
    CV("cve17"), CV("cve18"),
    CV("cvewin"),
    CA("cae01"), CA("cae02"), CA("cae03"), CA("cae04"), CA("cae05"), CA("cae06"), CA("cae07"), CA("cae08"),
    CA("cae09"), CA("cae10"), CA("cae11"), CA("cae12"), CA("cae13"), CA("cae14"), CA("cae15"), CA("cae16"),
    CA("cae17"), CA("cae18"),
    CA("cawait1"), CA("cawait2"), CA("cawait3"), CA("cawait4"),
};

#undef BR
#undef END
#undef CV
#undef CA

}  // namespace

const MovieEntry* GameMovieTable() { return kTable; }

const MovieEntry* GameMovie(int32_t movie) { return movie >= 0 && movie < kMovieCount ? &kTable[movie] : nullptr; }

bool MovieDropsLastFrame(int32_t movie) {
  // Both ends of each range count: 13 to 31 and 64 to 82 answer true, while 12 (intro_01) and 63
  // do not.
  for (int c = 0; c < 2; ++c)
    if (movie >= kMovieCampaignIntro[c] && movie <= kMovieCampaignWin[c]) return true;
  return false;
}
