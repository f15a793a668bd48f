// Copying, renaming and deleting objects, as the dictionary commands ask for them:
//   vdl.DictCheck('RENAME'|'DELETE', DB, NAME)
//       an empty log when NAME may be renamed or deleted; else the reason as a refusal
//   vdl.DictChange('COPY'|'RENAME', DB, NAME, NEWNAME)
//       COPY makes NEWNAME in DB with everything DB keeps for NAME (definition, properties,
//       values, cells, program lines); RENAME gives NAME the new name, which every cell,
//       property and line of it keeps
//   vdl.DictChange('DELETE', DB, NAME)
//       removes NAME with everything that is its
// Refused, with nothing changed: a database that is not attached or is attached
// read-only, an object DB does not hold, a new name that is not a valid name or is the
// name of an object of an attached database, and renaming or deleting an object that the
// definition of another object of DB names (a dimension of a variable, a formula's operand,
// ...; ObjectReferences.h).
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

// "units", "units and price", "units, price and revenue".
std::string NameList(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

Database& ChangeableDatabase(Exec& x, const std::string& database) {
  Database& db = AttachedDatabase(x, database);
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only");
  return db;
}

// The object as the database spells it.
std::string NeedObject(Database& db, const std::string& name) {
  std::optional<store::ObjectInfo> o = db.store().Object(name);
  if (!o) Refuse(name + " is not an object of database " + db.name());
  return o->name;
}

void CheckNotNamed(Database& db, const std::string& name, const char* verb) {
  const std::vector<std::string> users = ObjectsNaming(db, name);
  if (users.empty()) return;
  Refuse(name + " cannot be " + verb + ": " + NameList(users) + (users.size() == 1 ? " uses" : " use") + " it");
}

void CheckNewName(Exec& x, Database& db, const std::string& name, const std::string& newName) {
  if (!IsName(newName) || SameName(newName, "NA") || AsBoolean(Text(newName)))
    Refuse(newName + " is not a valid object name");
  for (const auto& other : x.session().databases().all()) {
    std::optional<store::ObjectInfo> o = other->store().Object(newName);
    if (!o || (other.get() == &db && SameName(o->name, name))) continue;
    Refuse(newName + " is the name of an object of database " + other->name() + " already");
  }
}

// Checks one operation; the object's name as the database spells it.
std::string Check(const std::string& op, Database& db, const std::string& name) {
  const std::string object = NeedObject(db, name);
  if (SameName(op, "RENAME")) CheckNotNamed(db, object, "renamed");
  else if (SameName(op, "DELETE")) CheckNotNamed(db, object, "deleted");
  else if (!SameName(op, "COPY")) Refuse("the dictionary knows no operation " + op);
  return object;
}

wire::Value DictCheck(Exec& x, Args& a) {
  a.Expect(3, 3);
  const std::string op = a.Text(0);
  if (!SameName(op, "RENAME") && !SameName(op, "DELETE")) Refuse("vdl.DictCheck knows no operation " + op);
  Check(op, ChangeableDatabase(x, a.Text(1)), a.Text(2));
  return NA();
}

wire::Value DictChange(Exec& x, Args& a) {
  const std::string op = a.Text(0);
  if (SameName(op, "DELETE")) {
    a.Expect(3, 3);
  } else if (SameName(op, "COPY") || SameName(op, "RENAME")) {
    a.Expect(4, 4);
  } else {
    Refuse("vdl.DictChange knows no operation " + op);
  }
  Database& db = ChangeableDatabase(x, a.Text(1));
  const std::string object = Check(op, db, a.Text(2));
  store::Store& s = db.store();
  if (SameName(op, "DELETE")) {
    s.DeleteObject(object);
    return NA();
  }
  const std::string newName = a.Text(3);
  CheckNewName(x, db, object, newName);
  if (SameName(op, "COPY")) s.CopyObject(object, newName);
  else s.RenameObject(object, newName);
  return NA();
}

}  // namespace

void RegisterDictionaryRoom(Library& lib) {
  lib.AddProgram("vdl.DictCheck", DictCheck);
  lib.AddProgram("vdl.DictChange", DictChange);
}

}  // namespace divoze
