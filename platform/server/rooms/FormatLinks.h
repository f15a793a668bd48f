#pragma once
// The data-driven formats of an object: the formatting formulas that name it in their
// FORMATFOR, those of them selected for it (in the order they were selected, kept as the
// object's VDLFMTSEL, one name a line) and its default formatting formula (FORMATFORMULA,
// one of the selected ones, or empty for none). Formulas and object are of one database.
#include <string>
#include <string_view>
#include <vector>

namespace divoze {

class Database;

// The selected formatting formulas of the object, in selection order (those that are still
// formulas of the database).
std::vector<std::string> SelectedFormatFormulas(Database& db, std::string_view object);
// The formulas whose FORMATFOR names the object and that are not selected, by name.
std::vector<std::string> AvailableFormatFormulas(Database& db, std::string_view object);

// Adds the formula to the object's selected ones (kept once), or takes it out (and then
// the default, when it was the default). Refused: the object or the formula is not of db,
// the formula's FORMATFOR does not name the object, a formula taken out that is not
// selected.
void SelectFormatFormula(Database& db, std::string_view object, std::string_view formula, bool add);

// vdl.SetProperty's checks and follow-ups of the two linking keys, for an entry about to be
// set on the object:
//  - FORMATFOR (the object is then a formula): the value must name an object of db. The
//    formula leaves the selection of the object it named before and is selected for the
//    one it names now. An empty value unlinks it.
//  - FORMATFORMULA: empty, or one of the object's selected formulas (any case); kept as the
//    database spells the formula.
// Returns the value to store.
std::string LinkFormatProperty(Database& db, std::string_view object, std::string_view key, std::string_view value);

}  // namespace divoze
