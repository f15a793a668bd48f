/*
 * Turns the raw arguments of a define into a NewObject, checking them against each other and
 * against the database, and stores nothing. ReadDfnObjArgs drives the helpers in a fixed order,
 * because later checks rest on earlier results: the kind decides which data types are allowed, the
 * type and kind decide whether dimensions and a width are, and the sparsity is checked against the
 * dimensions already read. The first check that fails ends the reading through Refuse or
 * CannotRun, so a returned object has passed them all.
 */
#include "DfnObjArgs.h"

#include <algorithm>
#include <set>

#include "Database.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "SparseDims.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// A text argument that may also arrive empty (NA).
std::string OptionalText(Args& a, std::size_t i) {
  const wire::Value v = a.Value(i);
  return v.na ? std::string() : ValueText(v);
}

bool Flag(Args& a, std::size_t i, const char* what) {
  const std::optional<bool> b = AsBoolean(a.Value(i));
  if (!b) CannotRun(std::string("the ") + what + " argument of VDL.DfnObj is -1 or 0");
  return *b;
}

// The comparison is exact, so callers turn the word to upper case first.
bool OneOf(const std::string& word, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

const std::initializer_list<const char*> kValueTypes = {"BOOLEAN", "DATE", "DECIMAL", "ID",
                                                         "INTEGER", "SHORTDECIMAL", "SHORTINTEGER", "TEXT"};
const std::initializer_list<const char*> kDimensionTypes = {"TEXT", "ID",      "INTEGER", "DAY",
                                                             "WEEK", "MONTH", "QUARTER", "YEAR"};

// The dimension's name as the database holds it, when it is one of its dimensions.
std::optional<std::string> DimensionOf(Database& db, const std::string& name) {
  const std::optional<store::ObjectInfo> o = db.store().Object(name);
  if (!o || o->definition.kind != "DIMENSION") return std::nullopt;
  return o->name;
}

std::vector<std::string> ReadDimensionList(Database& db, const std::string& text) {
  std::vector<std::string> dims;
  const std::string list = Trim(text);
  if (list.empty()) return dims;
  // Passing both tests takes at least two characters, since one character can't be both brackets;
  // the size minus 2 below therefore can't wrap around. "<>" passes and gives no dimensions.
  if (list.front() != '<' || list.back() != '>') Refuse("the dimension list is not written <DIM DIM ...>");
  std::set<std::string> seen;
  std::string word;
  // Ends the word gathered so far. An empty word is ignored, so runs of blanks or a comma followed
  // by a blank add nothing: "<A,  B>" gives two dimensions.
  const auto take = [&] {
    if (word.empty()) return;
    if (!IsName(word)) Refuse("the dimension list holds a word that is no name");
    const std::optional<std::string> dim = DimensionOf(db, word);
    if (!dim) Refuse(word + " is not a dimension of database " + db.name());
    // The set holds upper-case words, so the same dimension in another letter case still counts as
    // a repeat.
    if (!seen.insert(UpperCase(word)).second) Refuse("dimension " + *dim + " is listed twice");
    dims.push_back(*dim);
    word.clear();
  };
  for (char c : std::string_view(list).substr(1, list.size() - 2)) {
    if (IsBlank(c) || c == ',') take();
    else word += c;
  }
  // The last word may stand right before the closing bracket with no separator after it, so it is
  // taken here.
  take();
  if (dims.size() > kMaxDimensions)
    Refuse("an object has at most " + std::to_string(kMaxDimensions) + " dimensions, not " +
           std::to_string(dims.size()));
  return dims;
}

// '<TEXT>' with line breaks after its inner '>'s, as the window writes it: the text alone.
std::string ReadSparsity(const std::string& text) {
  // Only the outer brackets and the line breaks go; inner brackets stay. "<SPARSE <A B>\r\n>"
  // becomes "SPARSE <A B>", and a lone blank becomes empty, meaning no sparsity.
  const std::string s = Trim(text);
  if (s.empty()) return s;
  if (s.front() != '<' || s.back() != '>') Refuse("the sparsity is not written <...>");
  std::string out;
  for (char c : std::string_view(s).substr(1, s.size() - 2))
    if (c != '\r' && c != '\n') out += c;
  return Trim(out);
}

// The data type by the kind; a relation's, valueset's or program's dimension comes back as
// the database holds its name.
std::string CheckType(Database& db, const std::string& kind, const std::string& typed, bool conjointMark) {
  // The upper-case form is matched against the fixed type words, while the text as typed is used
  // to look up a dimension. A branch that accepts the type returns at once; whatever is left
  // reaches the refusals at the end.
  const std::string type = UpperCase(typed);
  if (kind == "DIMENSION") {
    if (conjointMark) return "CONJOINT";
    if (OneOf(type, kDimensionTypes)) return type;
  } else if (kind == "VARIABLE" || kind == "FORMULA") {
    if (OneOf(type, kValueTypes)) return type;
  } else if (kind == "MODEL") {
    // A model accepts only an empty type, so any word given for one is refused below.
    if (type.empty()) return type;
  } else if (kind == "PROGRAM") {
    if (type.empty() || OneOf(type, kValueTypes)) return type;
    if (std::optional<std::string> dim = DimensionOf(db, typed)) return *dim;
  } else if (std::optional<std::string> dim = DimensionOf(db, typed)) {  // RELATION, VALUESET
    return *dim;
  }
  if (type.empty()) Refuse("a " + kind + " needs a data type");
  Refuse(typed + " is no data type of a " + kind);
}

// An empty result means no width was given. TEXT dimensions and TEXT variables take any positive
// width, BOOLEAN and INTEGER variables only 1, and everything else refuses one.
std::optional<int> ReadWidth(Args& a, const std::string& kind, const std::string& type) {
  const wire::Value v = a.Value(12);
  if (v.na || (IsText(v) && Trim(v.text).empty())) return std::nullopt;
  const std::optional<std::int32_t> width = AsLong(v);
  if (!width || *width < 1) Refuse("the width " + ValueText(v) + " is not a positive whole number");
  const bool text = (kind == "DIMENSION" || kind == "VARIABLE") && type == "TEXT";
  const bool one = kind == "VARIABLE" && (type == "BOOLEAN" || type == "INTEGER");
  if (!text && !one) Refuse("a " + kind + " of type " + (type.empty() ? std::string("NONE") : type) + " takes no width");
  if (one && *width != 1) Refuse("the width of a " + type + " variable can only be 1");
  return *width;
}

}  // namespace

NewObject ReadDfnObjArgs(Args& a, Database& db) {
  // Positions count from 0 here, so the width, the thirteenth argument, is read at 12. Position 0,
  // the database, is not read because the caller passes it in as db.
  a.Expect(13, 13);
  NewObject o;
  o.name = a.Text(1);
  if (!IsName(o.name)) Refuse("\"" + o.name + "\" is not a name: a letter or _ first, then letters, digits, _ and .");
  store::ObjectDefinition& d = o.definition;
  d.kind = UpperCase(Trim(a.Text(2)));
  if (!store::IsObjectKind(d.kind)) Refuse(d.kind + " is no kind of object");
  const std::string typed = OptionalText(a, 3);
  // This must look at the text before trimming: '' means no type, while ' ' marks a conjoint
  // dimension, and both are empty once trimmed.
  const bool conjointMark = !typed.empty() && Trim(typed).empty();
  d.dataType = CheckType(db, d.kind, Trim(typed), conjointMark);
  d.ld = OptionalText(a, 4);
  if (d.ld.find(">>>") != std::string::npos) Refuse("an LD cannot hold >>>");
  o.userVisible = Flag(a, 5, "user visible");
  d.installed = Flag(a, 6, "install");
  o.dimensions = ReadDimensionList(db, OptionalText(a, 7));
  // Among dimensions only a conjoint one is built on others; programs and models never take any.
  const bool takesDimensions = d.kind != "PROGRAM" && d.kind != "MODEL" && (d.kind != "DIMENSION" || conjointMark);
  if (!o.dimensions.empty() && !takesDimensions)
    Refuse("a " + d.kind + (d.kind == "DIMENSION" ? " of type " + d.dataType : std::string()) + " has no dimensions");
  if (conjointMark && o.dimensions.empty()) Refuse("a conjoint dimension needs its base dimensions");
  d.sparsity = ReadSparsity(OptionalText(a, 8));
  if (!d.sparsity.empty() && d.kind != "VARIABLE") Refuse("only a variable has sparse dimensions");
  // The dimensions must be read by now, as the sparsity is checked against them; the checked text
  // replaces the one given.
  d.sparsity = CheckedSparsity(d.sparsity, o.name, o.dimensions);
  const std::string storage = UpperCase(Trim(OptionalText(a, 9)));
  // Read out of turn, ahead of the hierarchical flag, because this and the storage word together
  // decide one storage class and exclude each other.
  const std::string inPlace = UpperCase(Trim(OptionalText(a, 11)));
  if (!storage.empty() && storage != "TEMP") Refuse("the storage " + storage + " is neither TEMP nor permanent");
  if (!inPlace.empty() && inPlace != "INPLACE") Refuse("the storage " + inPlace + " is neither INPLACE nor permanent");
  if (storage == "TEMP" && !OneOf(d.kind, {"VARIABLE", "RELATION", "VALUESET"}))
    Refuse("a " + d.kind + " cannot be temporary");
  if (inPlace == "INPLACE" && d.kind != "VARIABLE") Refuse("only a variable can be stored in place");
  if (storage == "TEMP" && inPlace == "INPLACE") Refuse("a temporary variable cannot be stored in place");
  // The class ends up as TEMPORARY, INPLACE or, for permanent storage, empty.
  d.storageClass = storage == "TEMP" ? "TEMPORARY" : inPlace;
  o.hierarchical = Flag(a, 10, "hierarchical");
  if (d.installed && !OneOf(d.kind, {"DIMENSION", "FORMULA", "RELATION", "VARIABLE"}))
    Refuse("a " + d.kind + " is not installed");
  // A plain dimension that is not installed can't be hierarchical, so the install flag has to be
  // read before this.
  if (o.hierarchical && (d.kind != "DIMENSION" || !d.installed)) Refuse("only an installed dimension is hierarchical");
  // The width comes last because its rules need the final kind and data type, for instance to
  // refuse 8 for an INTEGER variable but allow it for a TEXT one.
  d.width = ReadWidth(a, d.kind, d.dataType);
  return o;
}

}  // namespace divoze
