#pragma once
// A text loader's description: its layout, delimiters, run-local text variables, the
// dimensions it appends to, and its fields. dl.genload reads it from its arguments (the
// fields, declarations and APPEND list as the administrator writes them: words and quoted
// texts, lines continued with " - -"); a loader program keeps it as its text, one line per
// item, and the run reads it back from there.
//
// A field:   PLACE ATTRIBUTES TARGET= EXPRESSION
//   PLACE       Field <n> [ACROSS <dim> <values>:]           (delimited)
//               Col <s> [ACROSS <dim> <values>:] Width <w> [Sp <n>]   (fixed width)
//   ATTRIBUTES  APPEND, STRIP, LSET '<text>', RSET '<text>', NASPELL, ZSPELL, YESSPELL,
//               NOSPELL '<spellings joined by \n>', in any order
//   TARGET      a dimension, variable or relation, or a declared text variable
//   EXPRESSION  value, upcase(...), lowcase(...), changechars(..., 'from', 'with'[, UPCASE]),
//               joinchars(..., ...) for texts; an equation over Value for numbers
// A loader program's text:
//   LOADER STRUCTURED | RULED
//   DELIMITERS '<start>' '<end>' '<general>'
//   VRB <name> TEXT                 (one per declaration)
//   APPEND <dimension>              (one per APPEND dimension)
//   FIELD <field>                   (one per field, in order)
#include <optional>
#include <string>
#include <vector>

#include "DescriptionTokens.h"
#include "TextRecords.h"

namespace divoze::loader {

enum class Layout { Structured, Ruled };

struct Place {
  int field = 0;                             // Field <n>, from 1
  int column = 0, width = 0, spacing = 0;    // Col <s> Width <w> Sp <n>
  bool ruled() const { return column > 0; }
};

// The values of a series, as written after ACROSS <dimension>: texts, words and numbers,
// "A to B" for the dimension's values from A to B.
struct Series {
  std::string dimension;
  std::vector<Token> values;
};

struct Attributes {
  bool append = false, strip = false;
  bool sum = false;  // a number variable's cell sums the run's values at its coordinates (relational loaders)
  std::optional<std::string> prefix, suffix;  // LSET, RSET
  std::vector<std::string> naSpell, zeroSpell, yesSpell, noSpell;
};

struct FieldSpec {
  Place place;
  std::optional<Series> series;
  Attributes attributes;
  std::string target;
  std::vector<Token> expression;  // its words, End last
  std::string source;             // how messages name where it is read from; "" = its place
  // How a message names the field: "Field 2 (sales)", or "column 'amount' (sales)".
  std::string Name() const;
};

struct LoaderSpec {
  Layout layout = Layout::Structured;
  Delimiters delimiters;
  std::vector<std::string> declarations;  // run-local text variables
  std::vector<std::string> appends;
  std::vector<FieldSpec> fields;
};

// The description dl.genload is given. Refuses (naming the field) what it cannot read.
LoaderSpec ReadDescription(const std::string& kind, const std::string& fields, const std::string& declarations,
                           const std::string& appends, const Delimiters& delimiters);
// A loader program's text, and the description read back from it (refused when the text
// is not a loader's). IsLoaderText tells a loader's text by its first line.
std::vector<std::string> WriteProgramText(const LoaderSpec& spec);
LoaderSpec ReadProgramText(const std::vector<std::string>& lines);
bool IsLoaderText(const std::vector<std::string>& lines);

// The place as a description writes it ("Field 2", "Col 10 Width 6").
std::string PlaceText(const Place& place);

}  // namespace divoze::loader
