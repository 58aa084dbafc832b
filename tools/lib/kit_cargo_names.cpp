/*
 * Looks up a cargo kind's name in a fixed table of full and short forms, indexed directly by kind.
 * Callers get pointers to string literals, which last for the whole run and must not be freed.
 */
#include "tools/lib/kit_cargo_names.h"

#include "sim/stations/cargo_type.h"

namespace {

// By kind; the kinds of one freight group (36-42) repeat their pairs, as the
// stations fold them.
const char* const kNames[kCargoTypeCount][2] = {
    {"passengers", "pass"}, {"mail", "mail"},     {"lumber", "lumb"},   {"logs", "logs"},
    {"milk", "milk"},       {"cattle", "catl"},   {"steel", "steel"},   {"goods", "gds"},
    {"autos", "auto"},      {"cement", "cem"},    {"food", "food"},     {"cotton", "cotn"},
    {"wool", "wool"},       {"paper", "papr"},    {"oil", "oil"},       {"chemicals", "chem"},
    {"fertilizer", "fert"}, {"hazardous", "haz"}, {"coal", "coal"},     {"grain", "grn"},
    {"aluminum", "alum"},   {"coffee", "cof"},    {"tires", "tire"},    {"sugar", "sugr"},
    {"uranium", "uran"},    {"pulpwood", "pulp"}, {"gravel", "grav"},   {"ore", "ore"},
    {"produce", "prod"},    {"bauxite", "baux"},  {"diesel", "dsl"},    {"rubber", "rubb"},
    {"troops", "trp"},      {"munitions", "mun"}, {"weapons", "weap"},  {"alcohol", "alc"},
    {"gold", "gold"},       {"copper", "copr"},   {"zinc", "zinc"},     {"iron", "iron"},
    {"iron", "iron"},       {"gold", "gold"},     {"zinc", "zinc"},     {"hides", "hide"},
    {"dining", "dine"},     {"caboose", "cab"},
};

}  // namespace

const char* KitCargoName(int kind, bool shortName) {
  // Out of range gives null and not an empty string, so a caller must test the result before
  // making a std::string of it.
  if (kind < 0 || kind >= kCargoTypeCount) return nullptr;
  // The flag picks the column: kind 5 gives "cattle", or "catl" when short. Kinds 36 and 41 both
  // give "gold", so a name does not identify its kind.
  return kNames[kind][shortName ? 1 : 0];
}
