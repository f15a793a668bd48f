// The db library:
//   db.GetObj('DB', 'FOLDER'[, 'YES'|'NO'])   list reply: the objects of that type (the folder
//                                             name in any case: Dimension, ...), ordered by
//                                             name; YES lists only user-visible objects (not
//                                             USERDATA NO), NO and no third argument all
//   db.Define('DB', 'NAME', 'TYPE'[, 'DEFINITION'])
//                                             makes an object (a user-visible one)
//   db.AddValues('DB', 'DIM', 'VALUE', ...)   appends values to a dimension
//   db.SetData('DB', 'VAR', 'DIM=VALUE;...', VALUE)
//                                             one cell of a variable
//   db.SetProperty('DB', 'NAME', 'KEY', 'VALUE')  e.g. USERDATA NO hides an object
//   db.SetPassword('DB', 'PASSWORD')          the database's password ('' removes it);
//                                             only a salted hash is kept
//   db.SetServerVersion('DB', N)              marks the database as last upgraded by N
// Every change goes into the database's transaction: `update`, `upd DB` or
// vdl.DBOp('db save') make it lasting.
#include "LibDb.h"

#include "DatabaseContent.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "Rooms.h"
#include "Values.h"

namespace divoze {

namespace {

Database& Writable(Exec& x, Args& a) {
  Database& db = AttachedDatabase(x, a.Text(0));
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only");
  return db;
}

wire::Value GetObj(Exec& x, Args& a) {
  a.Expect(2, 3);
  Database& db = AttachedDatabase(x, a.Text(0));
  const std::string folder = a.Text(1);
  if (!IsObjectType(folder)) Refuse(folder + " is no object type");
  bool visibleOnly = false;
  if (a.size() > 2) {
    const std::optional<bool> v = AsBoolean(a.Value(2));
    if (!v) CannotRun("the third argument of db.GetObj is YES or NO");
    visibleOnly = *v;
  }
  x.AddBlock(wire::DataBlock::List("OBJECT", ObjectsOfType(db, UpperCase(folder), visibleOnly)));
  return NA();
}

wire::Value Define(Exec& x, Args& a) {
  a.Expect(3, 4);
  Database& db = Writable(x, a);
  DefineObject(db, a.Text(1), a.Text(2), a.size() > 3 ? a.Text(3) : std::string());
  return NA();
}

wire::Value AddValues(Exec& x, Args& a) {
  a.Expect(3, 1000);
  Database& db = Writable(x, a);
  std::vector<std::string> values;
  for (std::size_t i = 2; i < a.size(); ++i) values.push_back(a.Text(i));
  AddDimensionValues(db, a.Text(1), values);
  return NA();
}

wire::Value SetData(Exec& x, Args& a) {
  a.Expect(4, 4);
  Database& db = Writable(x, a);
  SetCell(db, a.Text(1), a.Text(2), a.Value(3));
  return NA();
}

wire::Value SetProperty(Exec& x, Args& a) {
  a.Expect(4, 4);
  Database& db = Writable(x, a);
  SetObjectProperty(db, a.Text(1), a.Text(2), a.Text(3));
  return NA();
}

wire::Value SetPassword(Exec& x, Args& a) {
  a.Expect(2, 2);
  Database& db = Writable(x, a);
  std::string password = a.Text(1);
  SetDatabasePassword(db, password);
  std::fill(password.begin(), password.end(), '\0');
  return NA();
}

wire::Value SetServerVersion(Exec& x, Args& a) {
  a.Expect(2, 2);
  Database& db = Writable(x, a);
  const std::optional<std::int32_t> v = AsLong(a.Value(1));
  if (!v || *v < 0) CannotRun("db.SetServerVersion takes a version number");
  SetDatabaseServerVersion(db, *v);
  return NA();
}

}  // namespace

void RegisterDbRoom(Library& lib) {
  lib.AddProgram("db.GetObj", GetObj);
  lib.AddProgram("db.Define", Define);
  lib.AddProgram("db.AddValues", AddValues);
  lib.AddProgram("db.SetData", SetData);
  lib.AddProgram("db.SetProperty", SetProperty);
  lib.AddProgram("db.SetPassword", SetPassword);
  lib.AddProgram("db.SetServerVersion", SetServerVersion);
}

}  // namespace divoze
