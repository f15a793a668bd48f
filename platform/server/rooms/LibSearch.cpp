// The dictionary search. The session keeps a list of criteria from one INITIALIZE to the
// next, and every EXECUTE runs them again:
//   sch.Build(ANY, 'INITIALIZE')             forgets the criteria
//   sch.Build(DBS, CRITERION, TEXT, JOIN)    adds one criterion: the databases it searches
//                                            (names separated by line breaks, a hyphen
//                                            before a break allowed; '' every attached user
//                                            database), what it asks, its text, and And, Or
//                                            or '' joining it to the next one
//   sch.Build(ANY, 'EXECUTE')                list reply of "text,level" rows: each searched
//                                            database at level 1 (also without hits), the
//                                            folders with hits at 2 (Dimension ... Variable),
//                                            their objects at 3 (lower case, by name)
// The criteria (names without regard to case and to blanks around them):
//   Dimensioned by TEXT   the object has the dimension TEXT
//   Object type TEXT      its type is TEXT (Dimension, Variable, ...)
//   Data type TEXT        its data type: Boolean, Text, ID, Integer, Decimal, Shortinteger,
//                         Short (SHORTDECIMAL), Date (also the time dimensions: DAY, WEEK,
//                         MONTH, QUARTER, YEAR); relations and valuesets have none
//   Name contains TEXT    its name holds TEXT (case does not count)
//   Referenced by TEXT    the object TEXT of the same database names it (ObjectReferences.h:
//                         its definition and its program or model text)
//   User Visible TEXT     Yes: its USERDATA is not NO; No: it is NO
// The criteria are joined left to right: ((c1 JOIN1 c2) JOIN2 c3) ... A criterion matches
// only objects of the databases it searches. Refused when it is added: an unknown criterion
// or join, a database that is not attached, an object type, data type or Yes/No that is
// none of those offered.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "DatabaseContent.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "ObjectReferences.h"
#include "Rooms.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

enum class Ask { DimensionedBy, ObjectType, DataType, NameContains, ReferencedBy, UserVisible };

struct Criterion {
  std::vector<std::string> databases;  // empty: every attached user database
  Ask ask = Ask::NameContains;
  std::string text;
  bool orNext = false;  // joined to the next criterion by Or (else And)
};

struct SearchState {
  std::vector<Criterion> criteria;
};

std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

Ask ReadAsk(const std::string& name) {
  static const std::pair<const char*, Ask> kAsks[] = {
      {"Dimensioned by", Ask::DimensionedBy}, {"Object type", Ask::ObjectType},
      {"Data type", Ask::DataType},           {"Name contains", Ask::NameContains},
      {"Referenced by", Ask::ReferencedBy},   {"User Visible", Ask::UserVisible},
  };
  const std::string trimmed = Trimmed(name);
  for (const auto& [n, ask] : kAsks)
    if (SameName(trimmed, n)) return ask;
  Refuse("the search knows no criterion " + trimmed);
}

// The data types a search text stands for.
std::vector<std::string> DataTypesOf(const std::string& text) {
  static const std::map<std::string, std::vector<std::string>> kTypes = {
      {"BOOLEAN", {"BOOLEAN"}},   {"TEXT", {"TEXT"}},       {"ID", {"ID"}},
      {"INTEGER", {"INTEGER"}},   {"DECIMAL", {"DECIMAL"}}, {"SHORTINTEGER", {"SHORTINTEGER"}},
      {"SHORT", {"SHORTDECIMAL"}}, {"DATE", {"DATE", "DAY", "WEEK", "MONTH", "QUARTER", "YEAR"}},
  };
  const auto it = kTypes.find(UpperCase(Trimmed(text)));
  if (it == kTypes.end()) Refuse(text + " is not a data type the search knows");
  return it->second;
}

std::vector<std::string> DatabaseList(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string name = Trimmed(std::string_view(text).substr(start, end - start));
    while (!name.empty() && name.back() == '-') name.pop_back();
    name = Trimmed(name);
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// One criterion over the objects of one database.
class Matcher {
 public:
  Matcher(Database& db, const Criterion& c) : c_(c), applies_(Searches(db, c)) {
    if (!applies_) return;
    if (c.ask == Ask::DataType) types_ = DataTypesOf(c.text);
    if (c.ask == Ask::ReferencedBy) {
      if (std::optional<store::ObjectInfo> by = db.store().Object(Trimmed(c.text))) {
        for (const std::string& n : NamesUsedBy(db, *by, References::DefinitionAndText)) referenced_.insert(UpperCase(n));
      }
    }
    upperText_ = UpperCase(c.text);
  }

  bool Matches(Database& db, const store::ObjectInfo& o) const {
    if (!applies_) return false;
    const std::string& kind = o.definition.kind;
    switch (c_.ask) {
      case Ask::DimensionedBy:
        return std::any_of(o.dimensionNames.begin(), o.dimensionNames.end(),
                           [&](const std::string& d) { return SameName(d, Trimmed(c_.text)); });
      case Ask::ObjectType: return SameName(kind, Trimmed(c_.text));
      case Ask::DataType:
        if (kind == "RELATION" || kind == "VALUESET") return false;
        return std::find(types_.begin(), types_.end(), o.definition.dataType) != types_.end();
      case Ask::NameContains: return UpperCase(o.name).find(upperText_) != std::string::npos;
      case Ask::ReferencedBy: return referenced_.count(UpperCase(o.name)) > 0;
      case Ask::UserVisible: {
        const bool hidden = SameName(db.store().Property(o.name, "USERDATA").value_or(""), "NO");
        return SameName(Trimmed(c_.text), "NO") ? hidden : !hidden;
      }
    }
    return false;
  }

 private:
  static bool Searches(Database& db, const Criterion& c) {
    if (c.databases.empty()) return true;
    return std::any_of(c.databases.begin(), c.databases.end(), [&](const std::string& n) { return SameName(n, db.name()); });
  }

  const Criterion& c_;
  bool applies_;
  std::vector<std::string> types_;
  std::set<std::string> referenced_;
  std::string upperText_;
};

// The databases an EXECUTE lists, in order.
std::vector<Database*> SearchedDatabases(Exec& x, const std::vector<Criterion>& criteria) {
  Attachments& attached = x.session().databases();
  std::vector<std::string> names;
  bool everyUserDatabase = criteria.empty();
  for (const Criterion& c : criteria) {
    if (c.databases.empty()) everyUserDatabase = true;
    for (const std::string& n : c.databases) names.push_back(n);
  }
  if (everyUserDatabase) {
    for (const std::string& n : UserDbs(x.session()).attached) names.push_back(n);
  }
  std::vector<Database*> dbs;
  for (const std::string& n : names) {
    Database* db = attached.Find(n);
    if (db && std::find(dbs.begin(), dbs.end(), db) == dbs.end()) dbs.push_back(db);
  }
  return dbs;
}

void AddRow(std::vector<std::string>& rows, const std::string& text, int level) {
  rows.push_back(text + "," + std::to_string(level));
}

void Execute(Exec& x, const std::vector<Criterion>& criteria) {
  static const char* const kFolders[] = {"Dimension", "Formula", "Model", "Program", "Relation", "Valueset", "Variable"};
  std::vector<std::string> rows;
  for (Database* db : SearchedDatabases(x, criteria)) {
    AddRow(rows, db->name(), 1);
    if (criteria.empty()) continue;
    std::vector<Matcher> matchers;
    matchers.reserve(criteria.size());
    for (const Criterion& c : criteria) matchers.emplace_back(*db, c);
    std::map<std::string, std::vector<std::string>> hits;  // by kind
    store::Store& s = db->store();
    for (const std::string& name : s.ObjectNames("", false)) {
      const std::optional<store::ObjectInfo> o = s.Object(name);
      if (!o) continue;
      bool match = matchers[0].Matches(*db, *o);
      for (std::size_t i = 1; i < matchers.size(); ++i) {
        if (criteria[i - 1].orNext) match = match || matchers[i].Matches(*db, *o);
        else match = match && matchers[i].Matches(*db, *o);
      }
      if (match) hits[o->definition.kind].push_back(o->name);
    }
    for (const char* folder : kFolders) {
      const auto it = hits.find(UpperCase(folder));
      if (it == hits.end()) continue;
      AddRow(rows, folder, 2);
      for (const std::string& name : it->second) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        AddRow(rows, lower, 3);
      }
    }
  }
  x.AddBlock(wire::DataBlock::List("OBJECT", rows));
}

Criterion ReadCriterion(Exec& x, Args& a) {
  Criterion c;
  c.databases = DatabaseList(a.Value(0).na ? std::string() : a.Text(0));
  for (const std::string& n : c.databases) AttachedDatabase(x, n);
  c.ask = ReadAsk(a.Text(1));
  c.text = a.Value(2).na ? std::string() : a.Text(2);
  const std::string join = Trimmed(a.Value(3).na ? std::string() : a.Text(3));
  if (!join.empty() && !SameName(join, "And") && !SameName(join, "Or"))
    Refuse("the search joins criteria by And or Or, not " + join);
  c.orNext = SameName(join, "Or");
  if (c.ask == Ask::ObjectType && !IsObjectType(Trimmed(c.text))) Refuse(c.text + " is no object type");
  if (c.ask == Ask::DataType) DataTypesOf(c.text);
  if (c.ask == Ask::UserVisible && !SameName(Trimmed(c.text), "YES") && !SameName(Trimmed(c.text), "NO"))
    Refuse("User Visible takes Yes or No, not " + c.text);
  return c;
}

wire::Value Build(Exec& x, Args& a) {
  a.Expect(2, 4);
  SearchState& state = x.session().Local<SearchState>();
  if (a.size() == 4) {
    state.criteria.push_back(ReadCriterion(x, a));
    return NA();
  }
  a.Expect(2, 2);
  const std::string step = a.Text(1);
  if (SameName(step, "INITIALIZE")) state.criteria.clear();
  else if (SameName(step, "EXECUTE")) Execute(x, state.criteria);
  else Refuse("sch.Build knows no step " + step);
  return NA();
}

}  // namespace

void RegisterSearchRoom(Library& lib) { lib.AddProgram("sch.Build", Build); }

}  // namespace divoze
