// The relational reach-through of formulas (ReachThrough.h):
//   vdl.SQLInst('NAME' 'DSN' 'DBMS' 'DATABASE' 'TABLE' 'DATACOLUMN' 'KEY1<LF>KEY2...' 'SCRIPT')
//       blank-separated, as the definition window sends it after defining the formula NAME
//       with its placeholder equation: checks the mapping over the session's connection to
//       DSN and keeps it with the script. An empty log is success; the reply holds no rows.
//       The DBMS and database names are those TV_SQLCNCT was given; they are not kept.
#include "Database.h"
#include "Interpreter.h"
#include "LibUserDatabases.h"
#include "LibVb.h"
#include "ReachThrough.h"
#include "Rooms.h"
#include "Values.h"

namespace divoze {

namespace {

// The key columns, one a line; empty lines name none.
std::vector<std::string> KeyLines(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text);
  std::erase(lines, std::string());
  return lines;
}

wire::Value SqlInst(Exec& x, Args& a) {
  if (a.size() == 7) Refuse("vdl.SQLInst needs the data column: no column is mapped to the data");
  a.Expect(8, 8);
  const std::string name = a.Text(0);
  Database* db = ObjectHolder(x, name);
  if (!db) Refuse(name + " is not an object of any attached database");
  ReachThroughMapping m;
  m.dsn = a.Text(1);
  m.table = a.Text(4);
  m.dataColumn = a.Text(5);
  m.keyColumns = KeyLines(a.Text(6));
  InstallReachThrough(x, *db, name, std::move(m), a.Text(7));
  return NA();
}

}  // namespace

void RegisterReachThroughRoom(Library& lib) { lib.AddProgram("vdl.SQLInst", SqlInst); }

}  // namespace divoze
