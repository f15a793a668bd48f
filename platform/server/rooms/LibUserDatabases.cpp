// The database life cycle and the browser's questions of the administration library:
//   vdl.DBOp('db open', PATH, PASSWORD)  opens a database file read/write for attaching:
//                                        log "PASSWORD" when its password is missing or
//                                        wrong; else three blocks: its name (String),
//                                        the number of its objects whose names other user
//                                        databases hold (Long), "OK" or "NOK" (String;
//                                        NOK: last upgraded by an earlier server version)
//   vdl.DBOp('DB CLOSE', NAME|PATH)      closes (detaches) it; changes not updated are lost;
//                                        a database that is not open is no error
//   vdl.DBOp('db save')                  commits every database attached read/write
//   vdl.DBOp('db new', PATH)             makes a new database file and attaches it first in
//                                        the search order (rooms/LibNewDatabase.cpp)
//   vdl.DBOp('DB RO'), ('DB EXIT')       the library's own steps; nothing to do here
//   VDL.DBATTACH(NAME)                   makes an opened database a user database (an old
//                                        one is upgraded to the current server version)
//   vdl.UserDBList                       attaches the databases of the server's home that
//                                        have no password (read/write; one that another
//                                        session holds is left out) and lists every user
//                                        database: one row per name
//   VDL.AddSysDtDB(DIR), VDL.AddDUzuzDBS(DIR)
//                                        attach the system databases TVSYSDT and TVDDDATA
//                                        read-only from DIR ("" = the server's home, where
//                                        they are made empty at first use); see README
//   vdl.CloseZVDBs                       detaches the system databases
//   vdl.view                             the browser's view option: USER, ALL or SEARCH
//   vdl.Obj('TYPE', NAME)                one block holding the object's type (String);
//                                        refused for no object
//   vdl.Obj('dims', NAME)                list reply: the object's dimensions in their order
//                                        (no rows for none); refused for no object
//   ifcopy                               an option, kept per session
//   upd NAME                             commits one database (a read-only one: nothing)
//   Obj(dtb 'NAME'), Obj(database 'NAME'), Obj(type 'NAME')
//                                        String: the database holding the object, or its
//                                        type; NA when no attached database holds it
//   Obj(data 'NAME'), Obj(data, TEXT)    String: a variable's, formula's or dimension's data
//                                        type, the dimension of a relation's or valueset's
//                                        values; NA when no attached database holds it
//   Obj(hasproperty 'KEY' 'NAME')        Boolean: the object has the property
//   Obj(property 'KEY' 'NAME')           String: the property's value; NA when it has none
//   Obj(stripped 'NAME')                 Boolean: the program's text has been stripped
//                                        (its STRIPPED property is YES)
#include "LibUserDatabases.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "Attachments.h"
#include "DatabaseContent.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "ServerPaths.h"
#include "ServerState.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

namespace fs = std::filesystem;

constexpr const char* kClientDatabases = "TVDDDATA";
constexpr const char* kSystemDatabases = "TVSYSDT";

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); });
}

void Forget(UserDatabases& u, std::string_view name) {
  u.attached.erase(std::remove_if(u.attached.begin(), u.attached.end(),
                                  [&](const std::string& n) { return SameName(n, name); }),
                   u.attached.end());
  for (auto it = u.opened.begin(); it != u.opened.end();) {
    it = SameName(*it, name) ? u.opened.erase(it) : std::next(it);
  }
}

// A client's text names a path (rather than a database) when it holds a separator or an
// extension.
bool LooksLikePath(std::string_view text) {
  return text.find('/') != std::string_view::npos || text.find('\\') != std::string_view::npos ||
         text.find('.') != std::string_view::npos;
}

// The number of the database's objects whose names another user database holds. Each
// other database is compared by one read of the smaller side's names, looked up in the
// larger side's name index, so the work follows the smaller database, not the product of
// the two.
int Clashes(Exec& x, Database& db) {
  std::vector<Database*> others;
  for (const std::string& name : UserDbs(x.session()).attached) {
    if (SameName(name, db.name())) continue;
    if (Database* o = x.session().databases().Find(name)) others.push_back(o);
  }
  if (others.empty()) return 0;
  store::Store& own = db.store();
  const std::int64_t ownSize = own.ObjectCountBound();
  std::optional<std::vector<std::string>> ownKeys;  // read once, when an other is the larger
  auto heldByOther = [&](Database& o) {
    store::Store& theirs = o.store();
    if (theirs.ObjectCountBound() <= ownSize) return own.HeldNameKeys(theirs.ObjectNameKeys());
    if (!ownKeys) ownKeys = own.ObjectNameKeys();
    return theirs.HeldNameKeys(*ownKeys);
  };
  // A database names each object once, so one other's names are counted as they come; with
  // more, an object two of them hold counts once.
  if (others.size() == 1) return static_cast<int>(heldByOther(*others[0]).size());
  std::unordered_set<std::string> clashing;
  for (Database* o : others) {
    for (std::string& key : heldByOther(*o)) clashing.insert(std::move(key));
  }
  return static_cast<int>(clashing.size());
}

wire::Value Open(Exec& x, Args& a) {
  a.Expect(2, 3);
  const std::string path = a.Text(1);
  std::string password = a.size() > 2 && !a.Value(2).na ? a.Text(2) : std::string();
  const fs::path file = LocalPath(x.server(), x.session().currentDir, path);
  std::error_code ec;
  if (!fs::exists(file, ec)) Refuse("database file " + path + " does not exist");
  {
    // The password is checked before anything is held.
    std::unique_ptr<Database> probe = Database::Open(file, true);
    const bool ok = CheckDatabasePassword(*probe, password);
    std::fill(password.begin(), password.end(), '\0');
    if (!ok) {
      x.Log("PASSWORD");
      return NA();
    }
  }
  const std::string name = Database::NameOf(file);
  if (x.session().databases().Find(name)) Refuse("database " + name + " is already attached");
  Database& db = x.session().databases().Attach(file, false);
  UserDbs(x.session()).opened.insert(db.name());
  x.AddBlock(wire::DataBlock::Scalar(Text(db.name())));
  x.AddBlock(wire::DataBlock::Scalar(wire::Value::Long(Clashes(x, db))));
  x.AddBlock(wire::DataBlock::Scalar(Text(DatabaseServerVersion(db) < kCurrentServerVersion ? "NOK" : "OK")));
  return NA();
}

wire::Value Close(Exec& x, Args& a) {
  a.Expect(2, 2);
  const std::string text = a.Text(1);
  std::string name = text;
  if (LooksLikePath(text)) name = Database::NameOf(LocalPath(x.server(), x.session().currentDir, text));
  if (IsSystemDatabase(name)) Refuse("database " + name + " is not closed by the browser");
  if (x.session().databases().Find(name)) x.session().databases().Detach(name);
  Forget(UserDbs(x.session()), name);
  return NA();
}

wire::Value DbOp(Exec& x, Args& a) {
  a.Expect(1, 3);
  const std::string op = a.Text(0);
  if (SameName(op, "db open")) return Open(x, a);
  if (SameName(op, "db close")) return Close(x, a);
  if (SameName(op, "db new")) {
    a.Expect(2, 2);
    return NewDatabase(x, a.Text(1));
  }
  if (SameName(op, "db save")) {
    a.Expect(1, 1);
    x.session().databases().UpdateAll();
    return NA();
  }
  if (SameName(op, "DB RO") || SameName(op, "DB EXIT")) {
    a.Expect(1, 1);
    return NA();
  }
  Refuse("vdl.DBOp knows no operation " + op);
}

wire::Value DbAttach(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string name = a.Text(0);
  UserDatabases& u = UserDbs(x.session());
  Database& db = AttachedDatabase(x, name);
  if (IsSystemDatabase(db.name())) Refuse("database " + db.name() + " is no user database");
  for (auto it = u.opened.begin(); it != u.opened.end(); ++it) {
    if (SameName(*it, name)) {
      u.opened.erase(it);
      break;
    }
  }
  if (!db.readOnly() && DatabaseServerVersion(db) < kCurrentServerVersion) {
    SetDatabaseServerVersion(db, kCurrentServerVersion);
  }
  if (!Contains(u.attached, db.name())) u.attached.push_back(db.name());
  return NA();
}

wire::Value UserDbList(Exec& x, Args& a) {
  a.Expect(0, 0);
  UserDatabases& u = UserDbs(x.session());
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(x.server().config().home, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (!SameName(entry.path().extension().string(), ".db")) continue;
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = Database::NameOf(file);
    if (IsSystemDatabase(name) || x.session().databases().Find(name)) continue;
    try {
      std::unique_ptr<Database> probe = Database::Open(file, true);
      if (HasDatabasePassword(*probe)) continue;
      probe.reset();
      x.session().databases().Attach(file, false);
      u.attached.push_back(name);
    } catch (const CommandError&) {
      // Not a database, or another session holds it: it is not listed.
    }
  }
  x.AddBlock(wire::DataBlock::List("DATABASE", u.attached));
  return NA();
}

// The system database of that name in dir ("" = the server's home, made there when
// missing), attached read-only.
void AttachSystemDatabase(Exec& x, const std::string& dir, const char* name) {
  fs::path folder = x.server().config().home;
  if (!dir.empty()) {
    folder = LocalPath(x.server(), x.session().currentDir, dir);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) Refuse("directory " + dir + " does not exist");
  }
  const fs::path file = folder / (std::string(name) + ".DB");
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    if (!dir.empty()) Refuse(std::string("System database ") + name + " not found in " + dir);
    Database::Create(file);
  }
  // The client products hold their system databases for writing while they use them.
  WriteClaims::Key key;
  if (x.server().claims().Claim(file, &x.session(), key) == WriteClaims::Outcome::HeldElsewhere)
    Refuse(std::string("Another user has Read/Write access to database ") + name);
  x.server().claims().Release(key, &x.session());
  if (x.session().databases().Find(name)) return;
  x.session().databases().Attach(file, true);
}

wire::Value AddSysDtDb(Exec& x, Args& a) {
  a.Expect(1, 1);
  AttachSystemDatabase(x, a.Text(0), kSystemDatabases);
  return NA();
}

wire::Value AddDuzuzDbs(Exec& x, Args& a) {
  a.Expect(1, 1);
  AttachSystemDatabase(x, a.Text(0), kClientDatabases);
  return NA();
}

wire::Value CloseZvDbs(Exec& x, Args& a) {
  a.Expect(0, 0);
  for (const char* name : {kClientDatabases, kSystemDatabases}) {
    if (x.session().databases().Find(name)) x.session().databases().Detach(name);
  }
  return NA();
}

wire::Value GetView(Exec& x, Args& a) {
  a.Expect(0, 0);
  return Text(UserDbs(x.session()).view);
}

void SetView(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  const std::string view = UpperCase(ValueText(v));
  if (view != "USER" && view != "ALL" && view != "SEARCH") CannotRun("vdl.view takes USER, ALL or SEARCH");
  UserDbs(x.session()).view = view;
}

wire::Value GetIfcopy(Exec& x, Args& a) {
  a.Expect(0, 0);
  return Text(UserDbs(x.session()).ifcopy);
}

void SetIfcopy(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  UserDbs(x.session()).ifcopy = UpperCase(ValueText(v));
}

wire::Value VdlObj(Exec& x, Args& a) {
  a.Expect(2, 2);
  const std::string what = a.Text(0);
  const std::string name = a.Text(1);
  if (!SameName(what, "TYPE") && !SameName(what, "DIMS")) Refuse("vdl.Obj knows no request " + what);
  Database* db = ObjectHolder(x, name);
  if (!db) Refuse(name + " is not an object of any attached database");
  // The type is the reply's current value; the dimensions one row each, in their order.
  if (SameName(what, "DIMS")) x.AddBlock(wire::DataBlock::List("DIMENSION", db->store().Object(name)->dimensionNames));
  else x.AddBlock(wire::DataBlock::Scalar(Text(*db->ObjectType(name))));
  return NA();
}

wire::Value ObjFunction(Exec& x, Args& a) {
  const std::optional<std::string> what = a.Keyword(0);
  if (!what) CannotRun("Obj takes a keyword and an object name");
  if (SameName(*what, "hasproperty") || SameName(*what, "property")) {
    a.Expect(3, 3);
    const std::string key = a.Text(1);
    const std::string name = a.Text(2);
    Database* db = ObjectHolder(x, name);
    const std::optional<std::string> value = db ? ObjectProperty(*db, name, key) : std::nullopt;
    if (SameName(*what, "hasproperty")) return wire::Value::Bool(value.has_value());
    return value ? Text(*value) : NA();
  }
  a.Expect(2, 2);
  const std::string name = a.Text(1);
  Database* db = ObjectHolder(x, name);
  if (SameName(*what, "dtb") || SameName(*what, "database")) return db ? Text(db->name()) : NA();
  if (SameName(*what, "type")) return db ? Text(*db->ObjectType(name)) : NA();
  // A variable's or dimension's data type; the dimension a relation's values come from.
  if (SameName(*what, "data")) return db ? Text(db->store().Object(name)->definition.dataType) : NA();
  if (SameName(*what, "stripped")) {
    const std::optional<std::string> flag = db ? ObjectProperty(*db, name, "STRIPPED") : std::nullopt;
    return wire::Value::Bool(flag && AsBoolean(Text(*flag)).value_or(false));
  }
  CannotRun("Obj knows no keyword " + *what);
}

void RunUpd(Exec& x, const std::vector<Word>& words) {
  if (words.size() != 1) CannotRun("upd takes the name of one database");
  Database& db = AttachedDatabase(x, words[0].text);
  if (!db.readOnly()) db.Commit();
}

}  // namespace

UserDatabases& UserDbs(Session& s) { return s.Local<UserDatabases>(); }

void ForgetUserDatabase(Session& s, std::string_view name) { Forget(UserDbs(s), name); }

bool IsSystemDatabase(std::string_view name) {
  return SameName(name, "TVADMIN") || SameName(name, kClientDatabases) || SameName(name, kSystemDatabases);
}

Database* ObjectHolder(Exec& x, std::string_view object) {
  const std::vector<std::unique_ptr<Database>>& dbs = x.session().databases().all();
  const std::vector<std::string>& user = UserDbs(x.session()).attached;
  for (const bool userPass : {true, false}) {
    for (const auto& db : dbs) {
      if (Contains(user, db->name()) != userPass) continue;
      if (db->ObjectType(object)) return db.get();
    }
  }
  return nullptr;
}

Database& NeedObjectHolder(Exec& x, std::string_view object) {
  Database* db = ObjectHolder(x, object);
  if (!db) Refuse(std::string(object) + " is not an object of any attached database");
  return *db;
}

Database& AttachedDatabase(Exec& x, std::string_view name) {
  Database* db = x.session().databases().Find(name);
  if (!db) Refuse("database " + std::string(name) + " is not attached");
  return *db;
}

void RegisterUserDatabasesRoom(Library& lib) {
  lib.AddProgram("vdl.DBOp", DbOp);
  lib.AddProgram("VDL.DBATTACH", DbAttach);
  lib.AddProgram("vdl.UserDBList", UserDbList);
  lib.AddProgram("VDL.AddSysDtDB", AddSysDtDb);
  lib.AddProgram("VDL.AddDUzuzDBS", AddDuzuzDbs);
  lib.AddProgram("vdl.CloseZVDBs", CloseZvDbs);
  lib.AddProgram("vdl.view", GetView, SetView);
  lib.AddProgram("vdl.Obj", VdlObj);
  lib.AddProgram("ifcopy", GetIfcopy, SetIfcopy);
  lib.AddProgram("Obj", ObjFunction);
  lib.AddStatement("upd", RunUpd);
}

}  // namespace divoze
