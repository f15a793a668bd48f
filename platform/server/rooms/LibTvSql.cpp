// The relational data sources a session connects through ODBC, by data-source name:
//
//   TV_SQLCNCT(dsn, dbms, database, user, password)
//       Long 1: the session holds a connection to the source (a source already connected
//       stays as it is); Long 0 and the reason in the log when the driver refuses. The
//       DBMS and database names are kept with the connection. The user and password are never
//       logged.
//   TV_SQLDISCNCT(dsn)
//       Long 1: the connection is closed; Long 0 and a message when the session holds none.
//   VDL.SQLGETDBMS(dbms)
//       String: the DBMS name the server uses for a DBMS name an ODBC driver reports (the
//       name in upper case, blanks trimmed).
//
// A session's connections end with the session.
#include <map>
#include <memory>

#include "Interpreter.h"
#include "Lexer.h"
#include "OdbcSource.h"
#include "Rooms.h"
#include "Session.h"
#include "SessionSources.h"
#include "Values.h"

namespace divoze {

namespace {

// One open connection, with the names the client gave for it.
struct Source : OdbcSource {
  std::string dbms;
  std::string database;
};

struct SqlSession {
  std::map<std::string, std::unique_ptr<Source>> sources;  // by data-source name, exactly
};

wire::Value Connect(Exec& x, Args& a) {
  a.Expect(5, 5);
  const std::string dsn = a.Text(0);
  auto& sources = x.session().Local<SqlSession>().sources;
  if (sources.count(dsn)) return wire::Value::Long(1);
  if (dsn.empty()) {
    x.Log("ERROR: TV_SQLCNCT needs a data source name");
    return wire::Value::Long(0);
  }
  auto source = std::make_unique<Source>();
  source->dbms = a.Text(1);
  source->database = a.Text(2);
  std::string reason;
  if (!source->Open(dsn, a.Text(3), a.Text(4), &reason)) {
    x.Log("ERROR: cannot connect to data source " + dsn + (reason.empty() ? "" : ": " + reason));
    return wire::Value::Long(0);
  }
  sources[dsn] = std::move(source);
  return wire::Value::Long(1);
}

wire::Value Disconnect(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string dsn = a.Text(0);
  auto& sources = x.session().Local<SqlSession>().sources;
  if (sources.erase(dsn) == 0) {
    x.Log("ERROR: no connection to data source " + dsn);
    return wire::Value::Long(0);
  }
  return wire::Value::Long(1);
}

wire::Value GetDbms(Exec&, Args& a) {
  a.Expect(1, 1);
  std::string name = a.Text(0);
  const auto first = name.find_first_not_of(' ');
  const auto last = name.find_last_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  return Text(UpperCase(name));
}

}  // namespace

OdbcSource* ConnectedSource(Session& session, std::string_view dsn) {
  auto& sources = session.Local<SqlSession>().sources;
  if (const auto it = sources.find(std::string(dsn)); it != sources.end()) return it->second.get();
  for (auto& [name, source] : sources)
    if (SameName(name, dsn)) return source.get();
  return nullptr;
}

void RegisterTvSqlRoom(Library& lib) {
  lib.AddProgram("TV_SQLCNCT", Connect);
  lib.AddProgram("TV_SQLDISCNCT", Disconnect);
  lib.AddProgram("VDL.SQLGETDBMS", GetDbms);
}

}  // namespace divoze
