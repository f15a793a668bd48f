/*
 * Holds the fixed table of property keys and the two functions that work from it. FindPropertyKey
 * turns a name into its entry, and StoredPropertyValue uses that entry's kind to bring a given
 * value into the form to be kept. The locked flag is only carried in the entry: neither function
 * acts on it, so a caller that sets properties has to test it.
 */
#include "PropertyKeys.h"

#include <algorithm>
#include <iterator>

#include "Lexer.h"

namespace divoze {

namespace {

using K = PropertyValueKind;

// The order of the entries matters only if a key is listed twice, since the search stops at the
// first match and a later duplicate would never be reached.
constexpr PropertyKey kKeys[] = {
    // What the object is: shown, never set here.
    {"NAME", K::Text, true},
    {"TYPE", K::Text, true},
    {"DATABASE", K::Text, true},
    {"DEFINITION", K::Text, true},
    {"DIMENSIONS", K::Text, true},
    {"CLASS", K::Text, true},
    {"DATA", K::Text, true},
    {"DIMS", K::Text, true},
    {"FORMULA", K::Text, true},
    {"WIDTH", K::Text, true},
    {"SPARSEDIMS", K::Text, true},
    {"LD", K::Text, true},
    {"DMINSTALLED", K::Text, true},
    {"MSINSTALLED", K::Text, true},
    {"IDCODE", K::Text, true},
    {"HIERDIM", K::Text, true},
    {"LONGLABELVAR", K::Text, true},
    {"SHORTLABELVAR", K::Text, true},
    {"PARENTREL", K::Text, true},
    {"ORDER", K::Text, true},
    {"SQL_ODBC", K::Text, true},
    {"SQL_TABLE", K::Text, true},
    {"SQL_DIM", K::Text, true},
    {"SQL_DATA", K::Text, true},
    {"VDLFMTAVAIL", K::Text, true},
    {"VDLFMTSEL", K::Text, true},
    // Labels and descriptions.
    {"SHORTNAME", K::Text, false},
    {"SHORTPLURNAME", K::Text, false},
    {"LONGNAME", K::Text, false},
    {"LONGPLURNAME", K::Text, false},
    {"DESCRIPTION", K::Text, false},
    {"USERDATA", K::Boolean, false},
    {"REFRESH", K::Boolean, false},
    // Hierarchies and formats.
    {"HIERDEFAULT", K::Text, false},
    {"DRILLDIR", K::Text, false},
    {"FORMATFOR", K::Text, false},
    {"FORMATFORMULA", K::Text, false},
    {"DECIMALDIGITS", K::Text, false},
    {"FORMATNEGCURR", K::Text, false},
    {"FORMATNEGNUM", K::Text, false},
    {"FORMATPOSCURR", K::Text, false},
    {"FORMATPOSNUM", K::Text, false},
    {"CURRSYMBOL", K::Text, false},
    {"SEPDECIMAL", K::Text, false},
    {"SEPTHOUSAND", K::Text, false},
    {"ISCURRENCY", K::Boolean, false},
    {"SHOWLEADZERO", K::Boolean, false},
    {"USETHOUSANDSEP", K::Boolean, false},
    {"USEDECIMALSEP", K::Boolean, false},
    // Relational reach-through and loaders.
    {"SQL_IQSELECT", K::Text, false},
    {"DLFILE", K::Text, false},
};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const PropertyKey* FindPropertyKey(std::string_view key) {
  const auto it = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const PropertyKey& k) { return SameName(k.key, key); });
  return it == std::end(kKeys) ? nullptr : &*it;
}

std::optional<std::string> StoredPropertyValue(const PropertyKey& key, std::string_view value) {
  // A text value returns here untouched, outer spaces and empty text included; the trimming below
  // is for Boolean values alone.
  if (key.kind == K::Text) return std::string(value);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  // For example, " true " is trimmed to "true" and kept as YES, while "1", "Y" or an empty text
  // matches neither pair and yields nothing.
  if (SameName(value, "YES") || SameName(value, "TRUE")) return std::string("YES");
  if (SameName(value, "NO") || SameName(value, "FALSE")) return std::string("NO");
  return std::nullopt;
}

}  // namespace divoze
