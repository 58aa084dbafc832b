/*
 * Holds the fixed vocabulary of the condition language and answers two questions about it: which
 * row a token names, and whether that row's value belongs to a company, a player or a territory.
 * TriggerKeywordFind turns text into a row number, and TriggerKeywordHasClass takes such a number
 * rather than the text. The constant table is the only state the two share. Row positions are tied
 * to the kKind constants of the header, for example row 82 to kKindOpen and row 90 to
 * kKindConstant, so inserting or moving a row means changing those constants as well.
 */
#include "scenario/events/trigger_keywords.h"

#include <strings.h>

// Columns: name, class, level, takes a parameter, needs company, player,
// territory, alias.
const TriggerKeyword g_TriggerKeywords[kKeywordCount] = {
    {"Random1To10000", 0, 1, 0, 0, 0, 0, ""},  // 0
    {"True", 0, 1, 0, 0, 0, 0, ""},  // 1
    {"False", 0, 1, 0, 0, 0, 0, ""},  // 2
    {"GameNumPlayers", 0, 1, 0, 0, 0, 0, ""},  // 3
    {"GameNumCompanies", 0, 1, 0, 0, 0, 0, ""},  // 4
    {"GameExistsCompanyId", 0, 1, 1, 0, 0, 0, ""},  // 5
    {"GameExistsPlayerId", 0, 1, 1, 0, 0, 0, ""},  // 6
    {"GameYearsElapsedSinceStart", 0, 1, 0, 0, 0, 0, ""},  // 7
    {"GameStartYear", 0, 1, 0, 0, 0, 0, ""},  // 8
    {"GameYear", 0, 1, 0, 0, 0, 0, ""},  // 9
    {"GameMonth", 0, 1, 0, 0, 0, 0, ""},  // 10
    {"GameYearMonth", 0, 1, 0, 0, 0, 0, ""},  // 11
    {"GameEconomicState", 0, 1, 0, 0, 0, 0, ""},  // 12
    {"GameLoadsHauledThisYear", 0, 1, 0, 0, 0, 0, ""},  // 13
    {"GameLoadsHauledLifetime", 0, 1, 0, 0, 0, 0, ""},  // 14
    {"GameTrackCells", 0, 1, 0, 0, 0, 0, ""},  // 15
    {"GameSingleTrackCells", 0, 1, 0, 0, 0, 0, ""},  // 16
    {"GameDoubleTrackCells", 0, 1, 0, 0, 0, 0, ""},  // 17
    {"GameElectricTrackCells", 0, 1, 0, 0, 0, 0, ""},  // 18
    {"GameVariable1", 0, 1, 0, 0, 0, 0, ""},  // 19
    {"GameVariable2", 0, 1, 0, 0, 0, 0, ""},  // 20
    {"GameVariable3", 0, 1, 0, 0, 0, 0, ""},  // 21
    {"GameVariable4", 0, 1, 0, 0, 0, 0, ""},  // 22
    {"CompanyCash", 0, 1, 0, 1, 0, 0, ""},  // 23
    {"CompanyDebt", 0, 1, 0, 1, 0, 0, ""},  // 24
    {"CompanyTotalAssets", 0, 1, 0, 1, 0, 0, ""},  // 25
    {"CompanyBookValue", 0, 1, 0, 1, 0, 0, ""},  // 26
    {"CompanyRevenueThisYear", 0, 1, 0, 1, 0, 0, ""},  // 27
    {"CompanyRevenueLifetime", 0, 1, 0, 1, 0, 0, ""},  // 28
    {"CompanyNetIncomeThisYear", 0, 1, 0, 1, 0, 0, ""},  // 29
    {"CompanyNetIncomeLifetime", 0, 1, 0, 1, 0, 0, ""},  // 30
    {"CompanyLoadsHauledThisYear", 0, 1, 0, 1, 0, 0, ""},  // 31
    {"CompanyLoadsHauledLifetime", 0, 1, 0, 1, 0, 0, ""},  // 32
    {"CompanyTrackCells", 0, 1, 0, 1, 0, 0, ""},  // 33
    {"CompanySingleTrackCells", 0, 1, 0, 1, 0, 0, ""},  // 34
    {"CompanyDoubleTrackCells", 0, 1, 0, 1, 0, 0, ""},  // 35
    {"CompanyElectricTrackCells", 0, 1, 0, 1, 0, 0, ""},  // 36
    {"CompanyGoodwill", 0, 1, 0, 1, 0, 0, ""},  // 37
    {"CompanyId", 0, 1, 0, 1, 0, 0, ""},  // 38
    {"CompanyVariable1", 0, 1, 0, 1, 0, 0, ""},  // 39
    {"CompanyVariable2", 0, 1, 0, 1, 0, 0, ""},  // 40
    {"CompanyVariable3", 0, 1, 0, 1, 0, 0, ""},  // 41
    {"CompanyVariable4", 0, 1, 0, 1, 0, 0, ""},  // 42
    {"CompanyTerritoryConnectedToTerritory", 0, 1, 1, 1, 0, 1, ""},  // 43
    {"CompanyTerritoryConnectedToCity", 0, 1, 1, 1, 0, 1, ""},  // 44
    {"CompanyTerritoryGoodwill", 0, 1, 0, 1, 0, 1, ""},  // 45
    {"CompanyTerritoryHasTrainAccess", 0, 1, 0, 1, 0, 1, ""},  // 46
    {"CompanyTerritoryHasTrackAccess", 0, 1, 0, 1, 0, 1, ""},  // 47
    {"CompanyTerritoryHasStationAccess", 0, 1, 0, 1, 0, 1, ""},  // 48
    {"CompanyTerritoryHasBuildingBuyAccess", 0, 1, 0, 1, 0, 1, ""},  // 49
    {"CompanyTerritoryHasAnyAccess", 0, 1, 0, 1, 0, 1, ""},  // 50
    {"CompanyTerritoryTrackCells", 0, 1, 0, 1, 0, 1, ""},  // 51
    {"CompanyTerritoryLoadsHauledThisYear", 0, 1, 0, 1, 0, 1, ""},  // 52
    {"CompanyTerritoryLoadsHauledLifetime", 0, 1, 0, 1, 0, 1, ""},  // 53
    {"PlayerCash", 0, 1, 0, 0, 1, 0, ""},  // 54
    {"PlayerStockValue", 0, 1, 0, 0, 1, 0, ""},  // 55
    {"PlayerNetWorth", 0, 1, 0, 0, 1, 0, ""},  // 56
    {"PlayerControlsAnyCompany", 0, 1, 0, 0, 1, 0, ""},  // 57
    {"PlayerControlledCompanyId", 0, 1, 0, 0, 1, 0, ""},  // 58
    {"PlayerId", 0, 1, 0, 0, 1, 0, ""},  // 59
    {"PlayerVariable1", 0, 1, 0, 0, 1, 0, ""},  // 60
    {"PlayerVariable2", 0, 1, 0, 0, 1, 0, ""},  // 61
    {"PlayerVariable3", 0, 1, 0, 0, 1, 0, ""},  // 62
    {"PlayerVariable4", 0, 1, 0, 0, 1, 0, ""},  // 63
    {"TerritoryTrackCells", 0, 1, 0, 0, 0, 1, ""},  // 64
    {"TerritoryLoadsHauledToThisYear", 0, 1, 0, 0, 0, 1, "TerritoryLoadsHauledThisYear"},  // 65
    {"TerritoryLoadsHauledToLifetime", 0, 1, 0, 0, 0, 1, "TerritoryLoadsHauledLifetime"},  // 66
    {"TerritoryConnectedToTerritory", 0, 1, 1, 0, 0, 1, ""},  // 67
    {"TerritoryConnectedToCity", 0, 1, 1, 0, 0, 1, ""},  // 68
    {"TerritoryId", 0, 1, 0, 0, 0, 1, ""},  // 69
    {"TerritoryVariable1", 0, 1, 0, 0, 0, 1, ""},  // 70
    {"TerritoryVariable2", 0, 1, 0, 0, 0, 1, ""},  // 71
    {"TerritoryVariable3", 0, 1, 0, 0, 0, 1, ""},  // 72
    {"TerritoryVariable4", 0, 1, 0, 0, 0, 1, ""},  // 73
    {"IsHighestInClass", 5, 0, 0, 0, 0, 0, ""},  // 74
    {"IsLowestInClass", 5, 0, 0, 0, 0, 0, ""},  // 75
    {">=", 1, 6, 0, 0, 0, 0, ""},  // 76
    {"<=", 1, 6, 0, 0, 0, 0, ""},  // 77
    {">", 1, 6, 0, 0, 0, 0, ""},  // 78
    {"<", 1, 6, 0, 0, 0, 0, ""},  // 79
    {"=", 1, 6, 0, 0, 0, 0, ""},  // 80
    {"!=", 1, 6, 0, 0, 0, 0, ""},  // 81
    {"(", 2, 2, 0, 0, 0, 0, ""},  // 82
    {")", 3, 2, 0, 0, 0, 0, ""},  // 83
    {"AND", 4, 7, 0, 0, 0, 0, ""},  // 84
    {"OR", 4, 7, 0, 0, 0, 0, ""},  // 85
    {"+", 4, 5, 0, 0, 0, 0, ""},  // 86
    {"-", 4, 5, 0, 0, 0, 0, ""},  // 87
    {"*", 4, 4, 0, 0, 0, 0, ""},  // 88
    {"/", 4, 4, 0, 0, 0, 0, ""},  // 89
    {"constant", 0, 3, 0, 0, 0, 0, ""},  // 90
    {"CompanyTerritoryLoadsHauledToLifetimeFromTerritory", 0, 1, 1, 1, 0, 1, "CompanyTerritoryLoadsHauledLifetimeFromTerritory"},  // 91
    {"CompanyTerritoryLoadsHauledLifetimeBetweenTerritory", 0, 1, 1, 1, 0, 1, ""},  // 92
    {"CampaignChoice1To3", 0, 1, 0, 0, 0, 0, ""},  // 93
    {"CampaignDifficulty1To3", 0, 1, 0, 0, 0, 0, ""},  // 94
    {"StationVisited", 0, 1, 1, 0, 0, 0, ""},  // 95
    {"NumberOfStationsVisited", 0, 1, 0, 0, 0, 0, ""},  // 96
    {"CompanyIndustryProfitsThisYear", 0, 1, 0, 1, 0, 0, ""},  // 97
    {"CompanyIndustryInvestments", 0, 1, 0, 1, 0, 0, ""},  // 98
    {"GameIsMultiPlayer", 0, 1, 0, 0, 0, 0, ""},  // 99
    {"GameIsNotMultiPlayer", 0, 1, 0, 0, 0, 0, ""},  // 100
    {"CompanyIndustryProfitsLastYear", 0, 1, 0, 1, 0, 0, ""},  // 101
    {"CompanyIndustryProfitsLifetime", 0, 1, 0, 1, 0, 0, ""},  // 102
    {"CompanyTerritoryLoadsHauledFromThisYear", 0, 1, 1, 1, 0, 1, ""},  // 103
    {"CompanyTerritoryLoadsHauledFromLifetime", 0, 1, 1, 1, 0, 1, ""},  // 104
    {"CompanyTerritoryLoadsHauledFromLifetimeToTerritory", 0, 1, 1, 1, 0, 1, ""},  // 105
    {"CompanyTerritoryTypeLoadsHauledToThisYear", 0, 1, 1, 1, 0, 1, ""},  // 106
    {"CompanyTerritoryTypeLoadsHauledToLifetime", 0, 1, 1, 1, 0, 1, ""},  // 107
    {"CompanyTerritoryTypeLoadsHauledFromThisYear", 0, 1, 1, 1, 0, 1, ""},  // 108
    {"CompanyTerritoryTypeLoadsHauledFromLifetime", 0, 1, 1, 1, 0, 1, ""},  // 109
    {"CompanyTypeLoadsHauledThisYear", 0, 1, 1, 1, 0, 0, ""},  // 110
    {"CompanyTypeLoadsHauledLifetime", 0, 1, 1, 1, 0, 0, ""},  // 111
    {"CompanyAverageSpeedThisYear", 0, 1, 0, 1, 0, 0, ""},  // 112
    {"CompanyAverageSpeedLifetime", 0, 1, 0, 1, 0, 0, ""},  // 113
    {"GameTrackCellsVisited", 0, 1, 0, 0, 0, 0, ""},  // 114
    {"TerritoryCompletelyFlooded", 0, 1, 0, 0, 0, 1, ""},  // 115
    {"CompanyTrackCellsRemaining", 0, 1, 0, 1, 0, 0, ""},  // 116
    {"CompanyHasAnyAccessTerritoryParameter", 0, 1, 1, 0, 0, 0, ""},  // 117
};

// Scans the table from row 0 and compares whole strings, so the token must already be cut out of
// its surroundings: "gameyear" gives 9, while "GameYear" with a trailing space gives -1. Because
// nothing is matched by prefix, ">" and ">=" cannot be confused, whatever their order in the
// table. The token must be a terminated string, since strcasecmp does not take null.
int32_t TriggerKeywordFind(const char* token) {
  // The loop relies on all kKeywordCount rows being filled in. If the count were raised without
  // adding a row, the last entry would be zeroed and its null name would reach strcasecmp; a row
  // too many does not compile.
  for (uint32_t row = 0; row < kKeywordCount; ++row) {
    const TriggerKeyword& k = g_TriggerKeywords[row];
    // Name and alias are tried together row by row, so the lowest row wins and a new name must not
    // repeat an earlier name or alias. "TerritoryLoadsHauledThisYear" fails against every name but
    // matches the alias of row 65, so both spellings give the same kind. The test of the alias's
    // first character keeps an empty token from matching a row that has no alias.
    if (strcasecmp(k.name, token) == 0 || (k.alias[0] && strcasecmp(k.alias, token) == 0))
      return static_cast<int32_t>(row);
  }
  // Numbers end here too: "500" equals no name or alias, so a caller has to recognise a literal
  // itself and use kKindConstant for it.
  return -1;
}

// Decides from the three owner flags of the row alone, not from the name, the keyword class or the
// parameter flag. GameExistsCompanyId (row 5) takes a parameter but has no owner flag set, so the
// answer is false; PlayerCash (row 54) needs a player, so it is true.
bool TriggerKeywordHasClass(uint32_t kind) {
  // The range check must come before the table is indexed. It also covers a failed search: -1
  // converted to uint32_t is 4294967295, which is not below 118, so the answer is false.
  if (kind >= kKeywordCount) return false;
  const TriggerKeyword& row = g_TriggerKeywords[kind];
  // One flag is enough and several may be set: CompanyTerritoryGoodwill (row 45) needs both a
  // company and a territory. Operators, brackets, comparisons and the constant row have all three
  // at 0 and give false.
  return row.needsCompany || row.needsPlayer || row.needsTerritory;
}
