// New databases, and what a client reads back of the search order:
//   vdl.DBOp('db new', PATH)       makes the database file PATH (".DB" is added when its
//                                  name has no extension) and attaches it read/write as a
//                                  user database, first in the search order. Refused: an
//                                  existing file, a directory that does not exist, a name
//                                  already attached
//   dtb(pathname)                  String: the files of the attached databases in the search
//                                  order, one per line, as the client writes paths
//   extlines(TEXT, FROM, COUNT)    String: COUNT lines of TEXT from line FROM (from 1)
//   VDL.DBGETNAME(PATH)            String: the name of the database of that file
//   vdl.dosqlbld(PROJECT, RDBMS, SOURCE, USER, PASSWORD, DIRECTORY)
//                                  the relational build: connects to the ODBC data source
//                                  SOURCE ('': the server's source named like the project)
//                                  as USER with PASSWORD, then makes DIRECTORY/PROJECT.DB and
//                                  attaches it like db new. It writes what it did, or why
//                                  it stopped, to DIRECTORY/zadmin.log (never the password).
//                                  Refused: a project that is no database name (a letter or
//                                  _ first, then letters, digits and _, at most 8), a
//                                  directory that does not exist, a source the server does
//                                  not have, a connection the driver refuses, an existing
//                                  database file
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "Attachments.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "OdbcSource.h"
#include "Rooms.h"
#include "ServerPaths.h"
#include "ServerState.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

namespace fs = std::filesystem;

// Makes the file and attaches it read/write, first in the search order, as a user database.
void MakeAndAttach(Exec& x, const fs::path& file, const std::string& shownPath) {
  std::error_code ec;
  if (!fs::is_directory(file.parent_path(), ec))
    Refuse("directory " + ClientPath(x.server(), file.parent_path()) + " does not exist");
  if (fs::exists(file, ec)) Refuse("database file " + shownPath + " exists already");
  const std::string name = Database::NameOf(file);
  Attachments& dbs = x.session().databases();
  if (dbs.Find(name)) Refuse("database " + name + " is already attached");
  Database::Create(file);
  try {
    dbs.Attach(file, false);
  } catch (...) {
    fs::remove(file, ec);
    throw;
  }
  dbs.MoveFirst(name);
  UserDbs(x.session()).attached.push_back(name);
}

bool IsDatabaseName(const std::string& name) {
  if (name.empty() || name.size() > 8 || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

wire::Value DtbFunction(Exec& x, Args& a) {
  a.Expect(1, 1);
  std::optional<std::string> what = a.Keyword(0);
  if (!what) what = a.Text(0);
  if (!SameName(*what, "pathname")) CannotRun("dtb knows no item " + *what);
  std::string lines;
  for (const auto& db : x.session().databases().all()) {
    if (!lines.empty()) lines += '\n';
    lines += ClientPath(x.server(), db->file());
  }
  return Text(lines);
}

wire::Value ExtLines(Exec&, Args& a) {
  a.Expect(3, 3);
  const std::string text = a.Text(0);
  const std::optional<std::int32_t> from = AsLong(a.Value(1));
  const std::optional<std::int32_t> count = AsLong(a.Value(2));
  if (!from || !count || *from < 1 || *count < 0) CannotRun("extlines takes a text, a line from 1 and a count");
  std::string out;
  std::int32_t line = 1;
  std::size_t start = 0;
  while (start <= text.size() && line < *from + *count) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (line >= *from) {
      if (line > *from) out += '\n';
      out.append(text, start, end - start);
    }
    ++line;
    start = end + 1;
  }
  return Text(out);
}

wire::Value DbGetName(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string path = a.Text(0);
  if (path.empty()) Refuse("VDL.DBGETNAME needs the path of a database file");
  const fs::path file = LocalPath(x.server(), x.session().currentDir, path);
  std::error_code ec;
  for (const auto& db : x.session().databases().all()) {
    if (fs::equivalent(db->file(), file, ec)) return Text(db->name());
  }
  return Text(Database::NameOf(file));
}

// Overwrites a secret when the scope ends.
struct WipeOnExit {
  std::string& secret;
  ~WipeOnExit() { std::fill(secret.begin(), secret.end(), '\0'); }
};

// What the relational build writes to zadmin.log in its directory.
class BuildLog {
 public:
  explicit BuildLog(fs::path file) : file_(std::move(file)) {}
  ~BuildLog() {
    std::ofstream out(file_, std::ios::trunc);
    out << text_;
  }
  BuildLog(const BuildLog&) = delete;
  BuildLog& operator=(const BuildLog&) = delete;
  void Line(const std::string& line) { text_ += line + "\n"; }
  // Writes the reason to the log, then refuses with it.
  [[noreturn]] void Stop(const std::string& reason) {
    Line("ERROR: " + reason);
    Line("The build stopped; no database was made.");
    Refuse(reason);
  }

 private:
  fs::path file_;
  std::string text_;
};

wire::Value DoSqlBuild(Exec& x, Args& a) {
  a.Expect(6, 6);
  const std::string project = a.Text(0);
  const std::string rdbms = a.Text(1);
  std::string source = a.Text(2);
  const std::string user = a.Text(3);
  std::string password = a.Text(4);
  const WipeOnExit wipe{password};
  const std::string directory = a.Text(5);
  const fs::path dir = LocalPath(x.server(), x.session().currentDir, directory);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) Refuse("directory " + directory + " does not exist");
  BuildLog log(dir / "zadmin.log");
  log.Line("Relational build of project " + project);
  log.Line("RDBMS: " + rdbms);
  if (!IsDatabaseName(project)) log.Stop(project + " is not a valid database name");
  if (source.empty()) {
    const std::optional<std::string> listed = FindOdbcSource(project);
    if (!listed) log.Stop("the server has no ODBC data source named " + project);
    source = *listed;
  }
  log.Line("ODBC data source: " + source);
  log.Line("User: " + user);
  {
    OdbcSource connection;
    std::string reason;
    const bool connected = connection.Open(source, user, password, &reason);
    if (!connected) log.Stop("cannot connect to data source " + source + (reason.empty() ? "" : ": " + reason));
  }
  log.Line("Connected to the data source.");
  const fs::path file = dir / (UpperCase(project) + ".DB");
  const std::string shown = ClientPath(x.server(), file);
  try {
    MakeAndAttach(x, file, shown);
  } catch (const CommandError& e) {
    log.Stop(e.what());
  }
  log.Line("Database " + shown + " made and attached.");
  return NA();
}

}  // namespace

wire::Value NewDatabase(Exec& x, const std::string& path) {
  if (path.empty()) Refuse("db new needs the path of the database file");
  fs::path file = LocalPath(x.server(), x.session().currentDir, path);
  if (!file.has_extension()) file += ".DB";
  MakeAndAttach(x, file, ClientPath(x.server(), file));
  return NA();
}

void RegisterNewDatabaseRoom(Library& lib) {
  lib.AddProgram("dtb", DtbFunction);
  lib.AddProgram("extlines", ExtLines);
  lib.AddProgram("VDL.DBGETNAME", DbGetName);
  lib.AddProgram("vdl.dosqlbld", DoSqlBuild);
}

}  // namespace divoze
