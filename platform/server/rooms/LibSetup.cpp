// The database setup of the administration library: the install of its structures into a
// user database and the eleven database properties.
//   vdl.DBMntProp('LIST')                 one row per user database the session has
//                                         attached: NAME,STATE (-1 installed, 0 not)
//   vdl.DBMntProp('GETPROP', DB)          one row of eleven String fields, the properties
//                                         in their order (SetupState.h); NA where none is
//                                         set, except PathName, which starts as the file's
//                                         path; refused for a database not installed
//   vdl.DBMntProp('SETPROP', DB, V1, ... V11)
//                                         sets all eleven at once: NA, or Attach Order a
//                                         whole number, AutoAttach and User Data Yes or No,
//                                         ReadOnly 'RO' or 'RW', the others quoted texts; a
//                                         value of another form refuses the whole call
//   vdl.DBInst(DB)                        installs: makes the TEXT dimension TV_LANGUAGE,
//                                         which becomes the Language Dimension, and marks
//                                         the database; one row NAME,TYPE per object made;
//                                         refused when installed already (nothing is made)
//   vdl.DBUnInst(DB)                      removes what the install made, with every saved
//                                         selection, the properties and the hierarchies of
//                                         the database's dimensions; one row per object
//                                         removed
//   VDL.VLDLANGDIM(DIM, DB)               Boolean: DIM is a TEXT or ID dimension of DB
// Everything goes into the database's transaction: `update` makes it last.
#include "Attachments.h"
#include "Database.h"
#include "Interpreter.h"
#include "LibUserDatabases.h"
#include "Lexer.h"
#include "Rooms.h"
#include "ServerPaths.h"
#include "Session.h"
#include "SetupState.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

constexpr const char* kLanguageDimension = "TV_LANGUAGE";

// The properties as the administrator names them, in their order.
constexpr std::array<const char*, 11> kPropertyTitles = {
    "Attach Order",       "AutoAttach",         "Description",         "Language Dimension",
    "PathName",           "Pre-Attach Program", "Pre-Detach Program",  "Post-Attach Program",
    "Post-Detach Program", "ReadOnly",          "User Data"};

enum class Form { WholeNumber, YesNo, Text, ReadOnlyMode };

Form FormOf(std::size_t property) {
  switch (property) {
    case 0: return Form::WholeNumber;
    case 1:
    case 10: return Form::YesNo;
    case 9: return Form::ReadOnlyMode;
    default: return Form::Text;
  }
}

// The text kept for a SETPROP value; nothing for NA. Refuses a value of another form.
std::optional<std::string> PropertyText(std::size_t property, const wire::Value& v) {
  if (v.na) return std::nullopt;
  const std::string title = kPropertyTitles[property];
  switch (FormOf(property)) {
    case Form::WholeNumber:
      if (v.type == wire::FieldType::Long) return std::to_string(v.integer);
      Refuse(title + " takes a whole number or NA");
    case Form::YesNo:
      if (v.type == wire::FieldType::Boolean) return v.boolean ? "YES" : "NO";
      Refuse(title + " takes Yes, No or NA");
    case Form::ReadOnlyMode:
      if (IsText(v) && (SameName(v.text, "RO") || SameName(v.text, "RW"))) return UpperCase(v.text);
      Refuse(title + " takes 'RO', 'RW' or NA");
    case Form::Text:
      if (IsText(v)) return v.text;
      Refuse(title + " takes a quoted text or NA");
  }
  return std::nullopt;
}

wire::Value List(Exec& x, Args& a) {
  a.Expect(1, 1);
  std::vector<std::string> rows;
  for (const std::string& name : UserDbs(x.session()).attached) {
    Database* db = x.session().databases().Find(name);
    if (db) rows.push_back(db->name() + "," + (IsInstalled(*db) ? "-1" : "0"));
  }
  x.AddBlock(wire::DataBlock::List("DATABASE", rows));
  return NA();
}

wire::Value GetProperties(Exec& x, Args& a) {
  a.Expect(2, 2);
  Database& db = InstalledDatabase(x, a.Text(1));
  wire::DataBlock block;
  wire::Row row;
  for (const char* key : kDatabaseProperties) {
    std::optional<std::string> text = DatabaseProperty(db, key);
    if (!text && SameName(key, kPathNameProperty)) text = ClientPath(x.server(), db.file());
    block.fields.push_back(wire::Field{key, wire::FieldType::String});
    row.cells.push_back(text ? wire::Value::String(*text) : wire::Value::NA(wire::FieldType::String));
  }
  block.rows.push_back(std::move(row));
  x.AddBlock(std::move(block));
  return NA();
}

wire::Value SetProperties(Exec& x, Args& a) {
  a.Expect(2 + kDatabaseProperties.size(), 2 + kDatabaseProperties.size());
  Database& db = InstalledDatabase(x, a.Text(1));
  std::vector<std::optional<std::string>> values;
  for (std::size_t i = 0; i < kDatabaseProperties.size(); ++i) values.push_back(PropertyText(i, a.Value(2 + i)));
  store::Store::Batch batch(db.store());
  for (std::size_t i = 0; i < kDatabaseProperties.size(); ++i)
    SetDatabaseProperty(db, kDatabaseProperties[i], values[i]);
  batch.Keep();
  return NA();
}

wire::Value DbMntProp(Exec& x, Args& a) {
  a.Expect(1, 2 + kDatabaseProperties.size());
  const std::string op = a.Text(0);
  if (SameName(op, "LIST")) return List(x, a);
  if (SameName(op, "GETPROP")) return GetProperties(x, a);
  if (SameName(op, "SETPROP")) return SetProperties(x, a);
  Refuse("vdl.DBMntProp knows no operation " + op);
}

wire::Value Install(Exec& x, Args& a) {
  a.Expect(1, 1);
  Database& db = AttachedDatabase(x, a.Text(0));
  if (IsSystemDatabase(db.name())) Refuse("database " + db.name() + " is no user database");
  if (IsInstalled(db)) Refuse("database " + db.name() + " is installed already");
  std::vector<std::string> made;
  store::Store::Batch batch(db.store());
  const store::ObjectId language = db.store().Define(kLanguageDimension, "DIMENSION", "TEXT");
  made.push_back(std::string(kLanguageDimension) + ",DIMENSION");
  MarkInstalled(db, {language});
  SetDatabaseProperty(db, kLanguageDimensionProperty, kLanguageDimension);
  batch.Keep();
  x.AddBlock(wire::DataBlock::List("OBJECT", made));
  return NA();
}

wire::Value Uninstall(Exec& x, Args& a) {
  a.Expect(1, 1);
  Database& db = InstalledDatabase(x, a.Text(0));
  store::Store& s = db.store();
  std::vector<std::string> removed;
  store::Store::Batch batch(s);
  for (const std::string& dimension : s.ObjectNames("DIMENSION", false)) {
    const std::optional<store::ObjectInfo> d = s.Object(dimension);
    for (const store::SelectionInfo& selection : s.Selections(d->id)) s.DeleteSelection(selection.number);
    s.DeleteHierarchies(dimension);
  }
  for (store::ObjectId id : InstalledObjects(db)) {
    const std::optional<store::ObjectInfo> o = s.Object(id);
    if (!o) continue;  // removed since
    s.DeleteObject(o->name);
    removed.push_back(o->name);
  }
  UnmarkInstalled(db);
  batch.Keep();
  x.AddBlock(wire::DataBlock::List("OBJECT", removed));
  return NA();
}

wire::Value ValidLanguageDimension(Exec& x, Args& a) {
  a.Expect(2, 2);
  const wire::Value dim = a.Value(0);
  const wire::Value database = a.Value(1);
  if (!IsText(dim) || !IsText(database) || dim.na || database.na) return wire::Value::Bool(false);
  Database* db = x.session().databases().Find(database.text);
  if (!db) return wire::Value::Bool(false);
  const std::optional<store::ObjectInfo> o = db->store().Object(dim.text);
  const bool valid = o && o->definition.kind == "DIMENSION" &&
                     (o->definition.dataType == "TEXT" || o->definition.dataType == "ID");
  return wire::Value::Bool(valid);
}

}  // namespace

void RegisterSetupRoom(Library& lib) {
  lib.AddProgram("vdl.DBMntProp", DbMntProp);
  lib.AddProgram("vdl.DBInst", Install);
  lib.AddProgram("vdl.DBUnInst", Uninstall);
  lib.AddProgram("VDL.VLDLANGDIM", ValidLanguageDimension);
}

}  // namespace divoze
