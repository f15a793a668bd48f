// The data-driven formats of objects (FormatLinks.h):
//   vdl.SetFmtFrm(NAME, 'ADD'|'DELETE', FORMULA)
//       selects the formatting formula FORMULA for the object NAME (found by the search
//       order), or takes it out of the selection (and of the default, when it was the
//       default). An empty log is success. Refused: a database attached read-only, a
//       formula that is no formula of the object's database or whose FORMATFOR names
//       another object, a formula taken out that is not selected, another operation.
#include "Database.h"
#include "FormatLinks.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "Rooms.h"
#include "Values.h"

namespace divoze {

namespace {

wire::Value SetFmtFrm(Exec& x, Args& a) {
  a.Expect(3, 3);
  const std::string name = a.Text(0);
  const std::string operation = UpperCase(a.Text(1));
  const std::string formula = a.Text(2);
  if (operation != "ADD" && operation != "DELETE")
    Refuse("vdl.SetFmtFrm takes ADD or DELETE, not " + a.Text(1));
  Database& db = NeedObjectHolder(x, name);
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only");
  SelectFormatFormula(db, name, formula, operation == "ADD");
  return NA();
}

}  // namespace

void RegisterFormatsRoom(Library& lib) { lib.AddProgram("vdl.SetFmtFrm", SetFmtFrm); }

}  // namespace divoze
