// VDL.DfnObj(DB, NAME, KIND, TYPE, LD, VISIBLE, INSTALL, '<DIMS> ', SPARSITY, STORAGE,
//            HIERARCHICAL, INPLACE, WIDTH)
// Defines a new object in an attached read/write database (the arguments: DfnObjArgs.h).
// A formula's equation is the text of vb.Text, compiled over the formula's dimensions
// before anything is stored. Installing a dimension makes its supporting objects
// (DfnObjSupport.h). The reply is one list block of the objects made, "name,TYPE", the new
// object first. A refusal stores nothing; its message never speaks of "read/write status",
// which the administrator reads as success, and a successful define writes no log.
#include "Attachments.h"
#include "Database.h"
#include "DfnObjArgs.h"
#include "DfnObjSupport.h"
#include "FormulaCompile.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "LibVb.h"
#include "RefusalText.h"
#include "Rooms.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

std::string CompiledEquation(Session& s, const NewObject& o) {
  const wire::Value& text = VbText(s);
  if (text.na || text.text.find_first_not_of(" \t\r\n") == std::string::npos)
    Refuse("formula " + o.name + " needs an equation in vb.Text");
  if (text.text.find(">>>") != std::string::npos) Refuse("an equation cannot hold >>>");
  if (const std::optional<std::string> error =
          FormulaEquationError(s, o.name, o.dimensions, o.definition.dataType, text.text))
    Refuse("the equation of " + o.name + " does not compile: " + *error);
  return text.text;
}

store::ObjectId Make(store::Store& s, const std::string& name, store::ObjectDefinition d,
                     const std::vector<std::string>& dimensions) {
  for (const std::string& dim : dimensions) d.dimensions.push_back(s.Object(dim)->id);
  return s.Define(name, d);
}

wire::Value DfnObj(Exec& x, Args& a) {
  a.Expect(13, 13);
  Database& db = AttachedDatabase(x, a.Text(0));
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only: nothing can be defined in it");
  NewObject o = ReadDfnObjArgs(a, db);
  Session& session = x.session();
  NeedFreeName(session, o.name);
  const std::vector<SupportObject> support = SupportObjectsOf(o);
  for (const SupportObject& so : support) NeedFreeName(session, so.name);
  if (o.definition.kind == "FORMULA") o.definition.equation = CompiledEquation(session, o);

  store::Store& s = db.store();
  const std::string visible = o.userVisible ? "YES" : "NO";
  std::vector<std::string> made{o.name + "," + o.definition.kind};
  store::Store::Batch batch(s);
  Make(s, o.name, o.definition, o.dimensions);
  s.SetProperty(o.name, "USERDATA", visible);
  for (const SupportObject& so : support) {
    store::ObjectDefinition d;
    d.kind = so.kind;
    d.dataType = so.dataType;
    Make(s, so.name, d, so.dimensions);
    s.SetProperty(so.name, "USERDATA", visible);
    s.SetSupport(o.name, so.role, so.name);
    made.push_back(so.name + "," + so.kind);
  }
  batch.Keep();
  x.AddBlock(wire::DataBlock::List("OBJECT", made));
  return NA();
}

// The administrator counts a define whose log holds "read/write status" as done, so no
// refusal may say it, whatever names or texts it quotes.
wire::Value GuardedDfnObj(Exec& x, Args& a) {
  try {
    return DfnObj(x, a);
  } catch (const CommandError& e) {
    RefuseWithoutMark(e, "READ/WRITE STATUS", 4);
  }
}

}  // namespace

void RegisterDfnObjRoom(Library& lib) { lib.AddProgram("VDL.DfnObj", GuardedDfnObj); }

}  // namespace divoze
