// The maintenance of a dimension's hierarchies, one program whose first argument is the
// operation (a table of operations below):
//   vdl.HierMnt(3, 'DIM', 'HIERARCHY', 'DESCRIPTION')   the hierarchy's description
// DIM is found by the search order; a database attached read-only refuses.
#include "Database.h"
#include "HierarchySettings.h"
#include "Interpreter.h"
#include "LibUserDatabases.h"
#include "Rooms.h"
#include "Values.h"

namespace divoze {

namespace {

Database& WritableHolder(Exec& x, const std::string& dimension) {
  Database* db = ObjectHolder(x, dimension);
  if (!db) Refuse(dimension + " is not an object of any attached database");
  if (db->readOnly()) Refuse("database " + db->name() + " is attached read-only");
  return *db;
}

wire::Value Describe(Exec& x, Args& a) {
  a.Expect(4, 4);
  const std::string dimension = a.Text(1);
  SetHierarchyDescription(WritableHolder(x, dimension), dimension, a.Text(2), a.Text(3));
  return NA();
}

using OperationFn = wire::Value (*)(Exec&, Args&);
struct Operation {
  int number;
  OperationFn run;
};

// One line per operation.
constexpr Operation kOperations[] = {
    {3, Describe},
};

wire::Value HierMnt(Exec& x, Args& a) {
  if (a.size() == 0) CannotRun("vdl.HierMnt needs the number of an operation");
  const std::optional<std::int32_t> op = AsLong(a.Value(0));
  if (op)
    for (const Operation& o : kOperations)
      if (o.number == *op) return o.run(x, a);
  Refuse("vdl.HierMnt knows no operation " + ValueText(a.Value(0)));
}

}  // namespace

void RegisterHierMntRoom(Library& lib) { lib.AddProgram("vdl.HierMnt", HierMnt); }

}  // namespace divoze
