/*
 * Loads image sets when their first user arrives and releases them when the last one leaves, so
 * that screens can share one copy. Users name a set by its index in the table, and each acquire
 * needs one matching release. The current company's logo is kept apart from the table: it has a
 * single handle and no count, and is replaced whenever the logo is loaded again.
 */
#include "world/state/shared_images.h"

#include "economy/company.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "world/state/selections.h"

// The position is the index callers pass, so entries must not be reordered. tdmisc.imb stands at
// both 3 and 16, and the two entries are counted separately.
SharedImage g_SharedImages[kSharedImageCount] = {
    {"ground.imb", nullptr, 0},   {"SMOKE.imb", nullptr, 0},    {"mainmisc.imb", nullptr, 0},
    {"tdmisc.imb", nullptr, 0},   {"side05_0.imb", nullptr, 0}, {"side06_5.imb", nullptr, 0},
    {"side08_2.imb", nullptr, 0}, {"side10_7.imb", nullptr, 0}, {"side11_8.imb", nullptr, 0},
    {"side15_1.imb", nullptr, 0}, {"mwlist.imb", nullptr, 0},   {"clogo_56.imb", nullptr, 0},
    {"clogo_14.imb", nullptr, 0}, {"port_56.imb", nullptr, 0},  {"port_14.imb", nullptr, 0},
    {"filltext.imb", nullptr, 0}, {"tdmisc.imb", nullptr, 0},   {"cdmisc.imb", nullptr, 0},
    {"worldsp1.imb", nullptr, 0}, {"worldsp2.imb", nullptr, 0}, {"worldsp3.imb", nullptr, 0},
    {"worldsp4.imb", nullptr, 0}, {"portmang.imb", nullptr, 0}, {"brlogo00.imb", nullptr, 0},
    {"smoke2.imb", nullptr, 0},   {"speed.imb", nullptr, 0},    {"statnsym.imb", nullptr, 0},
    {"eagled.imb", nullptr, 0},   {"electtw1.imb", nullptr, 0}, {"electtw2.imb", nullptr, 0},
    {"electtw3.imb", nullptr, 0}, {"electtw4.imb", nullptr, 0}, {"mwmisc.imb", nullptr, 0},
    {"", nullptr, 0},             {"setupb.imb", nullptr, 0},   {"papern.imb", nullptr, 0},
    {"paperth.imb", nullptr, 0},  {"papertb.imb", nullptr, 0},  {"paperp.imb", nullptr, 0},
    {"bridge01.imb", nullptr, 0}, {"bridge02.imb", nullptr, 0}, {"bridge03.imb", nullptr, 0},
    {"bridge04.imb", nullptr, 0}, {"clogom14.imb", nullptr, 0}, {"playrdtl.imb", nullptr, 0},
    {"campaign.imb", nullptr, 0}, {"campmisc.imb", nullptr, 0}, {"campglas.imb", nullptr, 0},
    {"brbase.imb", nullptr, 0},   {"campaig2.imb", nullptr, 0}, {"arch1.imb", nullptr, 0},
    {"arch2.imb", nullptr, 0},    {"arch3.imb", nullptr, 0},    {"arch4.imb", nullptr, 0},
    {"ends1.imb", nullptr, 0},    {"ends2.imb", nullptr, 0},    {"ends3.imb", nullptr, 0},
    {"ends4.imb", nullptr, 0},
};

// The index is not checked and must lie within 0 to 57.
void AcquireSharedImage(int index) {
  SharedImage& e = g_SharedImages[index];
  if (e.users == 0) e.images = ResLoadImage(e.name);
  ++e.users;
}

void ReleaseSharedImage(int index) {
  SharedImage& e = g_SharedImages[index];
  if (e.users == 0) return;
  // With two users the first release leaves 1 and keeps the images; the second reaches 0 and gives
  // them back to the cache.
  if (--e.users == 0) {
    ResRelease(e.images);
    e.images = nullptr;
  }
}

ImageList* g_CompanyLogoImages = nullptr;

// Gives nothing back to the cache. A late ReleaseSharedImage afterwards finds no users and returns
// without touching the old handle.
void SharedImagesClear() {
  for (SharedImage& e : g_SharedImages) {
    e.images = nullptr;
    e.users = 0;
  }
  g_CompanyLogoImages = nullptr;
}

// Slots below 10 get a zero in front, so slot 12 gives brlogo12.imb without one.
void CompanyLogoImageName(char* out, size_t size, int slot) {
  char number[16];
  FormatNumber(number, sizeof number, 1, 15, 0, slot);
  FormatText(out, size, "brlogo%s%s.imb", slot < 10 ? "0" : "", number);
}

void LoadCompanyLogo() {
  // Released before the company is looked up, so the handle ends up null when there is no current
  // company.
  if (g_CompanyLogoImages) {
    ResRelease(g_CompanyLogoImages);
    g_CompanyLogoImages = nullptr;
  }
  const Company* company = CurrentCompany();
  if (!company) return;
  char name[32];
  CompanyLogoImageName(name, sizeof name, company->logo_slot);
  // A data set without that logo shows none rather than stopping the game.
  if (PackHasItemNamed(name)) g_CompanyLogoImages = ResLoadImage(name);
}
