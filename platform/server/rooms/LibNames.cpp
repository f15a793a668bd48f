// Questions the name prompts ask before they accept a name:
//   exists('NAME')            Boolean: an attached database holds an object of that name
//   isvalue(DIM, 'VALUE')     Boolean: the dimension DIM (a bare name, or a text) holds the
//                             value; refused when no attached database holds DIM as a
//                             dimension
// Names and values are compared without regard to case.
#include "Attachments.h"
#include "DatabaseContent.h"
#include "Interpreter.h"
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

wire::Value IsValue(Exec& x, Args& a) {
  a.Expect(2, 2);
  std::optional<std::string> dimension = a.Keyword(0);
  if (!dimension) dimension = a.Text(0);
  const std::string value = a.Text(1);
  for (const auto& db : x.session().databases().all()) {
    std::optional<std::string> type = db->ObjectType(*dimension);
    if (!type) continue;
    if (!SameName(*type, "DIMENSION")) Refuse(*dimension + " is not a dimension");
    for (const std::string& v : DimensionValues(*db, *dimension))
      if (SameName(v, value)) return wire::Value::Bool(true);
    return wire::Value::Bool(false);
  }
  Refuse("dimension " + *dimension + " is not in any attached database");
}

}  // namespace

void RegisterNamesRoom(Library& lib) {
  lib.AddProgram("exists", Exists);
  lib.AddProgram("isvalue", IsValue);
}

}  // namespace divoze
