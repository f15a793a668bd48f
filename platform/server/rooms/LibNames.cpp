// Questions the name prompts ask before they accept a name:
//   exists('NAME')            Boolean: an attached database holds an object of that name
//   isvalue(DIM, 'VALUE')     Boolean: the dimension DIM (a bare name, or a text) holds the
//                             value; DIM is the first attached database's, in the search
//                             order, that holds an object of that name; refused when none
//                             holds one, or it is no dimension
//   isvalue(DIM, 'VALUE', 'DB')
//                             the same for the dimension DIM of the attached database DB,
//                             whatever the databases before it hold: each installed database
//                             has a language dimension TV_LANGUAGE of its own
// Names and values are compared without regard to case.
#include "Attachments.h"
#include "DatabaseContent.h"
#include "Interpreter.h"
#include "LibUserDatabases.h"
#include "Lexer.h"
#include "Rooms.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

wire::Value Exists(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string name = a.Text(0);
  for (const auto& db : x.session().databases().all())
    if (db->ObjectType(name)) return wire::Value::Bool(true);
  return wire::Value::Bool(false);
}

// Whether the dimension of db holds the value; nothing when db holds no object of that name.
std::optional<bool> HoldsValue(Database& db, const std::string& dimension, const std::string& value) {
  std::optional<std::string> type = db.ObjectType(dimension);
  if (!type) return std::nullopt;
  if (!SameName(*type, "DIMENSION")) Refuse(dimension + " is not a dimension");
  for (const std::string& v : DimensionValues(db, dimension))
    if (SameName(v, value)) return true;
  return false;
}

wire::Value IsValue(Exec& x, Args& a) {
  a.Expect(2, 3);
  std::optional<std::string> dimension = a.Keyword(0);
  if (!dimension) dimension = a.Text(0);
  const std::string value = a.Text(1);
  if (a.size() == 3) {
    Database& db = AttachedDatabase(x, a.Text(2));
    const std::optional<bool> holds = HoldsValue(db, *dimension, value);
    if (!holds) Refuse("dimension " + *dimension + " is not in database " + db.name());
    return wire::Value::Bool(*holds);
  }
  for (const auto& db : x.session().databases().all())
    if (const std::optional<bool> holds = HoldsValue(*db, *dimension, value)) return wire::Value::Bool(*holds);
  Refuse("dimension " + *dimension + " is not in any attached database");
}

}  // namespace

void RegisterNamesRoom(Library& lib) {
  lib.AddProgram("exists", Exists);
  lib.AddProgram("isvalue", IsValue);
}

}  // namespace divoze
