// The number formats of formulas and variables beside the server's default
// (TV_MSDEFNUMFMT, DefaultNumberFormat.h). An object's own format is the number-format
// keys it holds as properties (vdl.SetProperty); every other key of it follows the default.
// The effective format is not kept as a copy: every read (vdl.GetProperty's EDIT, NUMFORMAT
// and NUMFMT shapes) takes the object's own keys over the default as they stand, so a new
// default reaches every object at once. The programs that recompute it check and answer:
//   TV_MsNumFmtCalc('NAME')   list reply: the effective format of the formula or variable
//                             NAME (of the default for TV_MSDEFNUMFMT), rows as the
//                             NUMFORMAT shape's
//   TV_MSNFMTCALCALL          Long: the number of formulas and variables of the attached
//                             user databases whose effective format it computed
//   vdl.DelProperty('NAME', 'NUMFMT')
//                             removes the object's own format: the default applies to it
//                             again. A database attached read-only refuses.
//   vdl.NumFmtWarn            a warning in the log, one line per formula or variable of the
//                             attached user databases whose own format holds one of the
//                             keys that Set Default sets (so the default does not reach it
//                             there), naming the keys; an empty log when there is none
#include "Database.h"
#include "DefaultNumberFormat.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "PropertyEdit.h"
#include "Rooms.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

bool Formatted(const std::string& kind) { return kind == "FORMULA" || kind == "VARIABLE"; }

Database& FormattedHolder(Exec& x, const std::string& name) {
  Database* db = ObjectHolder(x, name);
  if (!db) Refuse(name + " is not an object of any attached database");
  const std::string kind = db->ObjectType(name).value_or("");
  if (!Formatted(kind)) Refuse(name + " is a " + kind + ": only formulas and variables have a number format");
  return *db;
}

// Each formula and variable of the session's user databases.
template <class F>
void ForEachFormatted(Exec& x, F&& each) {
  for (const auto& db : x.session().databases().all()) {
    if (IsSystemDatabase(db->name())) continue;
    for (const char* kind : {"FORMULA", "VARIABLE"})
      for (const std::string& name : db->store().ObjectNames(kind, false)) each(*db, *db->store().Object(name));
  }
}

wire::Value NumFmtCalc(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string name = a.Text(0);
  Database* db = SameName(name, kDefaultNumberFormatObject) ? nullptr : &FormattedHolder(x, name);
  x.AddBlock(wire::DataBlock::List("PROPERTY", NumFormatShapeRows(x, db, name)));
  return NA();
}

wire::Value NumFmtCalcAll(Exec& x, Args& a) {
  a.Expect(0, 0);
  std::int32_t computed = 0;
  ForEachFormatted(x, [&](Database&, const store::ObjectInfo&) { ++computed; });
  return wire::Value::Long(computed);
}

wire::Value DelProperty(Exec& x, Args& a) {
  a.Expect(2, 2);
  const std::string name = a.Text(0);
  const std::string group = a.Text(1);
  if (!SameName(group, "NUMFMT")) Refuse("vdl.DelProperty deletes the number format (NUMFMT), not " + group);
  Database& db = FormattedHolder(x, name);
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only");
  store::Store& s = db.store();
  store::Store::Batch batch(s);
  for (const char* key : NumberFormatKeys()) s.RemoveProperty(name, key);
  batch.Keep();
  return NA();
}

wire::Value NumFmtWarn(Exec& x, Args& a) {
  a.Expect(0, 0);
  static const char* const kDefaultKeys[] = {"DECIMALDIGITS", "FORMATNEGCURR", "FORMATNEGNUM",
                                             "FORMATPOSCURR", "FORMATPOSNUM",  "ISCURRENCY",
                                             "SHOWLEADZERO",  "USETHOUSANDSEP", "USEDECIMALSEP"};
  std::vector<std::string> lines;
  ForEachFormatted(x, [&](Database& db, const store::ObjectInfo& o) {
    const std::map<std::string, std::string> own = OwnNumberFormat(db.store(), o.id);
    std::string keys;
    for (const char* key : kDefaultKeys)
      if (own.count(key)) keys += (keys.empty() ? "" : ", ") + std::string(key);
    if (!keys.empty()) lines.push_back(UpperCase(o.name) + " in database " + db.name() + ": " + keys);
  });
  if (lines.empty()) return NA();
  x.Log("The new default number format does not reach these objects, whose own number format sets:");
  for (const std::string& l : lines) x.Log(l);
  return NA();
}

}  // namespace

void RegisterNumberFormatsRoom(Library& lib) {
  lib.AddProgram("TV_MsNumFmtCalc", NumFmtCalc);
  lib.AddProgram("TV_MSNFMTCALCALL", NumFmtCalcAll);
  lib.AddProgram("vdl.DelProperty", DelProperty);
  lib.AddProgram("vdl.NumFmtWarn", NumFmtWarn);
}

}  // namespace divoze
