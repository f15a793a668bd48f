// The relational loaders' library, over the data sources the session connected with
// TV_SQLCNCT:
//   sq.CheckType('OBJECT', CODE, 'COLUMN')   String OK when a column of the DAO type code
//                                          can load the object; else the refusal names
//                                          both types (see the table in the README)
//   sq.Sum = Yes | No                      the loader-wide option of the save that follows;
//                                          it starts that save afresh
//   DL.SetMore('START', 'END', 'EVERY')    the save's starting row, ending row (EOF: the
//                                          last) and rows between saves
//   SQ.SaveLoader('NAME', 'TABLE', 'COLUMN', 'TARGET', 'DB', 'DSN', INDEX, 'DBMS', 'DATABASE')
//                                          one mapped column of loader NAME, checked
//   SQ.SaveLoader('NAME', 'TABLE', '** END FILEREAD **', '', 'DB', '')
//                                          writes program NAME in DB from the columns
// A refusal is the log. The program's text is SqlLoaderSpec.h's; LibSqRun runs it.
#include <algorithm>
#include <cmath>

#include "DatabaseContent.h"
#include "FieldValues.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "LoadPlan.h"
#include "LoaderRooms.h"
#include "Rooms.h"
#include "Session.h"
#include "SqlLoaderChecks.h"
#include "SqlLoaderSpec.h"
#include "Values.h"

namespace divoze {

namespace {

using loader::SqlTarget;

constexpr const char* kEndMarker = "** END FILEREAD **";

// The save being made: the options given before its columns, and its columns by index.
struct SqSave {
  bool sum = false;
  std::string start = "1", end = "EOF", every = "5000";
  loader::SqlLoaderSpec spec;  // name's columns so far
  std::string name, database;
  std::vector<std::int64_t> indexes;
  void Restart() {
    spec = loader::SqlLoaderSpec{};
    name.clear();
    database.clear();
    indexes.clear();
  }
};

// --- column types

const char* CodeName(int code) {
  static const char* const kNames[] = {"",       "Boolean", "Byte", "Integer", "Long",        "Currency", "Single",
                                       "Double", "Date",    "Binary", "Text",  "Long binary", "Memo"};
  if (code >= 1 && code <= 12) return kNames[code];
  return code == 15 ? "GUID" : nullptr;
}

bool Within(int code, int from, int to) { return code >= from && code <= to; }
bool IsBinaryCode(int code) { return code == 9 || code == 11; }

// Why a column of the code cannot load the object; nothing when it can.
std::optional<std::string> Mismatch(Database& db, const store::ObjectInfo& o, int code, const std::string& column) {
  const std::string kind = o.definition.kind, type = UpperCase(o.definition.dataType);
  const std::string held = "column " + column + " holds " + CodeName(code) + ", which cannot load ";
  auto dimension = [&](const std::string& what, const std::string& dimType) -> std::optional<std::string> {
    if (dimType == "INTEGER") {
      if (Within(code, 2, 4)) return std::nullopt;
      return held + what + " of type INTEGER: INTEGER dimensions load from Byte, Integer and Long columns";
    }
    if (!IsBinaryCode(code)) return std::nullopt;
    return held + what + " of type " + dimType + ": dimensions load from any column but a binary one";
  };
  if (kind == "DIMENSION") return dimension("dimension " + o.name, type);
  if (kind == "RELATION") {
    const std::optional<store::ObjectInfo> related = db.store().Object(o.definition.dataType);
    if (!related || related->definition.kind != "DIMENSION")
      return "the dimension of relation " + o.name + " is not in database " + db.name();
    return dimension("relation " + o.name + " (values of " + related->name + ")", UpperCase(related->definition.dataType));
  }
  if (kind != "VARIABLE") return o.name + " is a " + kind + ": a column loads a dimension, a variable or a relation";
  const std::string what = "variable " + o.name + " of type " + type;
  if (loader::NumberTypeNamed(type)) {
    if (Within(code, 2, 7)) return std::nullopt;
    return held + what + ": number variables load from Byte, Integer, Long, Currency, Single and Double columns";
  }
  if (type == "BOOLEAN") {
    if (Within(code, 1, 4)) return std::nullopt;
    return held + what + ": Boolean variables load from Boolean, Byte, Integer and Long columns";
  }
  if (type == "TEXT" || type == "ID") {
    if (!IsBinaryCode(code)) return std::nullopt;
    return held + what + ": text variables load from any column but a binary one";
  }
  return "variable " + o.name + " is of type " + type + ", which a loader does not load";
}

int TypeCode(Args& a, std::size_t i) {
  const wire::Value v = a.Value(i);
  double n = -1;
  if (v.type == wire::FieldType::Long) n = v.integer;
  else if (v.type == wire::FieldType::Double) n = v.dbl;
  if (v.na || n != std::floor(n) || !CodeName(static_cast<int>(n)) || !*CodeName(static_cast<int>(n)))
    Refuse("'" + ValueText(v) + "' is no column type code: 1 to 12, or 15");
  return static_cast<int>(n);
}

wire::Value CheckType(Exec& x, Args& a) {
  a.Expect(3, 3);
  const std::string name = a.Text(0);
  const int code = TypeCode(a, 1);
  const std::string column = a.Text(2);
  Database* db = ObjectHolder(x, name);
  if (!db) Refuse("no attached database holds " + name);
  if (std::optional<std::string> why = Mismatch(*db, *db->store().Object(name), code, column)) Refuse(*why);
  x.AddBlock(wire::DataBlock::Scalar(wire::Value::String("OK")));
  return NA();
}

// --- the options of a save

wire::Value GetSum(Exec& x, Args& a) {
  a.Expect(0, 0);
  return wire::Value::Bool(x.session().Local<SqSave>().sum);
}

void SetSum(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  bool on = false;
  if (v.type == wire::FieldType::Boolean && !v.na) on = v.boolean;
  else if (v.type == wire::FieldType::Long && !v.na) on = v.integer != 0;
  else CannotRun("sq.Sum takes Yes or No");
  SqSave& save = x.session().Local<SqSave>();
  save.sum = on;
  save.Restart();  // a save starts with its options
}

wire::Value SetMore(Exec& x, Args& a) {
  a.Expect(3, 3);
  SqSave& save = x.session().Local<SqSave>();
  save.start = a.Text(0);
  save.end = a.Text(1);
  save.every = a.Text(2);
  loader::SqlLoaderSpec check;
  loader::ReadRowSettings(save.start, save.end, save.every, check);  // the column calls refuse them too
  return NA();
}

// --- the columns and the program

// The target's object in db, of a kind its form loads.
void CheckTarget(Database& db, const SqlTarget& t) {
  const std::optional<store::ObjectInfo> o = db.store().Object(t.object);
  if (!o) Refuse(t.object + " is not an object of database " + db.name());
  const std::string& kind = o->definition.kind;
  const bool number = loader::NumberTypeNamed(o->definition.dataType).has_value();
  switch (t.form) {
    case SqlTarget::Form::Append:
    case SqlTarget::Form::Match:
      if (kind != "DIMENSION") Refuse(o->name + " is a " + kind + ": only a dimension is loaded with APPEND or MATCH");
      return;
    case SqlTarget::Form::Sum:
      if (kind != "VARIABLE" || !number) Refuse("only a number variable is summed, and " + o->name + " is none");
      return;
    case SqlTarget::Form::Plain:
      if (kind == "DIMENSION") Refuse("dimension " + o->name + " is loaded with APPEND or MATCH");
      if (kind != "VARIABLE" && kind != "RELATION")
        Refuse(o->name + " is a " + kind + ": a column loads a dimension, a variable or a relation");
      return;
  }
}

std::int64_t ColumnIndex(Args& a, std::size_t i) {
  const wire::Value v = a.Value(i);
  const double n = v.type == wire::FieldType::Long ? v.integer : v.type == wire::FieldType::Double ? v.dbl : 0;
  if (v.na || n < 1 || n != std::floor(n) || n > 1e9) Refuse("the column's index must be a whole number above 0");
  return static_cast<std::int64_t>(n);
}

void SaveColumn(Exec& x, Args& a) {
  a.Expect(9, 9);
  const std::string name = a.Text(0), table = a.Text(1), column = a.Text(2), dsn = a.Text(5);
  Database& db = LoaderHome(x, name, a.Text(4));
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only: no loader can be written into it");
  const SqlTarget target = loader::ReadSqlTarget(a.Text(3));
  CheckTarget(db, target);
  const std::int64_t index = ColumnIndex(a, 6);
  const SourceTable source = FindSourceTable(SessionSource(x.session(), dsn), dsn, table);
  const std::string& found = source.Column(column);

  SqSave& save = x.session().Local<SqSave>();
  loader::SqlLoaderSpec rows;
  loader::ReadRowSettings(save.start, save.end, save.every, rows);
  if (!SameName(save.name, name) || !SameName(save.database, db.name())) {
    save.Restart();
    save.name = name;
    save.database = db.name();
    save.spec.dsn = dsn;
    save.spec.table = table;
  } else if (save.spec.dsn != dsn || save.spec.table != table) {
    Refuse("loader " + name + " reads table " + save.spec.table + " of data source " + save.spec.dsn +
           ": a column of another table cannot join it");
  }
  save.spec.dbms = a.Text(7);
  save.spec.database = a.Text(8);
  const auto at = std::find(save.indexes.begin(), save.indexes.end(), index);
  loader::SqlColumnLoad load{found, target};
  if (at != save.indexes.end()) {
    save.spec.columns[static_cast<std::size_t>(at - save.indexes.begin())] = std::move(load);
  } else {
    save.indexes.push_back(index);
    save.spec.columns.push_back(std::move(load));
  }
}

void WriteLoader(Exec& x, Args& a) {
  a.Expect(6, 6);
  const std::string name = a.Text(0), table = a.Text(1);
  Database& db = LoaderHome(x, name, a.Text(4));
  SqSave& save = x.session().Local<SqSave>();
  if (save.name.empty() || !SameName(save.name, name) || !SameName(save.database, db.name()))
    Refuse("no column of loader " + name + " has been saved in database " + db.name());
  if (table != save.spec.table) Refuse("loader " + name + " reads table " + save.spec.table + ", not " + table);
  loader::SqlLoaderSpec spec = save.spec;
  spec.sum = save.sum;
  loader::ReadRowSettings(save.start, save.end, save.every, spec);
  // In the order of their indexes.
  std::vector<std::size_t> order(spec.columns.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return save.indexes[l] < save.indexes[r]; });
  spec.columns.clear();
  for (std::size_t k : order) spec.columns.push_back(save.spec.columns[k]);

  const std::vector<std::string> text = loader::WriteSqlProgramText(spec);
  // The run reads the text back: the check is made on what it will read.
  loader::PlanLoad(loader::AsRecordSpec(loader::ReadSqlProgramText(text)), db, AttachedStoreList(x.session()));
  db.SaveProgram(name, "PROGRAM", text);
  SetObjectProperty(db, name, "USERDATA", "NO");  // a loader is not among the user-visible objects
  save.Restart();
}

wire::Value SaveLoader(Exec& x, Args& a) {
  if (a.size() == 6 && a.Text(2) == kEndMarker) WriteLoader(x, a);
  else SaveColumn(x, a);
  return NA();
}

}  // namespace

void RegisterSqRoom(Library& lib) {
  lib.AddProgram("sq.CheckType", CheckType);
  lib.AddProgram("sq.Sum", GetSum, SetSum);
  lib.AddProgram("DL.SetMore", SetMore);
  lib.AddProgram("SQ.SaveLoader", SaveLoader);
}

}  // namespace divoze
