// The current object of a session and the changes of an existing object's definition that
// the definition window sends as statements:
//   cns NAME            makes NAME (found by the search order) the session's current object
//   ld 'TEXT'           the current object's LD (the words of an unquoted text are joined
//                       by one blank); it cannot hold >>>
//   eq EQUATION         the current formula's equation, as it stands; only a substitution
//                       runs it (&inschars('eq ' vb.Text)), so the equation's line breaks
//                       stay in it. It is stored as given, not compiled: cmp compiles it.
//   cmp NAME            compiles the stored equation of the formula NAME over its
//                       dimensions and for its data type; a failure is refused with the
//                       compiler's message
//   chgdfn NAME INPLACE|PERMANENT
//                       a variable's storage class; a temporary variable is not stored in
//                       place
// A database attached read-only refuses every change.
#include "Database.h"
#include "FormulaCompile.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "Rooms.h"
#include "Session.h"
#include "Store.h"

namespace divoze {

namespace {

struct CurrentObject {
  std::string database;
  std::string name;
};

CurrentObject& Current(Session& s) { return s.Local<CurrentObject>(); }

std::string Joined(const std::vector<Word>& words) {
  std::string text;
  for (const Word& w : words) text += (text.empty() ? "" : " ") + w.text;
  return text;
}

// The object and its database, for a change of its definition.
struct Held {
  Database& db;
  store::ObjectInfo info;
};

Held Writable(Database& db, const std::string& name) {
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only: " + name + " cannot be changed");
  std::optional<store::ObjectInfo> o = db.store().Object(name);
  if (!o) Refuse(name + " is not an object of database " + db.name());
  return Held{db, *o};
}

Held CurrentHeld(Exec& x, const char* statement) {
  const CurrentObject& c = Current(x.session());
  if (c.name.empty()) Refuse(std::string(statement) + " needs a current object: cns NAME first");
  Database* db = x.session().databases().Find(c.database);
  if (!db) Refuse("database " + c.database + " of the current object " + c.name + " is no longer attached");
  return Writable(*db, c.name);
}

Held Named(Exec& x, const std::string& name) { return Writable(NeedObjectHolder(x, name), name); }

void RunCns(Exec& x, const std::vector<Word>& words) {
  if (words.size() != 1) CannotRun("cns takes the name of one object");
  Database& db = NeedObjectHolder(x, words[0].text);
  Current(x.session()) = CurrentObject{db.name(), db.store().Object(words[0].text)->name};
}

void RunLd(Exec& x, const std::vector<Word>& words) {
  Held h = CurrentHeld(x, "ld");
  const std::string ld = Joined(words);
  if (ld.find(">>>") != std::string::npos) Refuse("an LD cannot hold >>>");
  h.info.definition.ld = ld;
  h.db.store().Redefine(h.info.name, h.info.definition);
}

void RunEq(Exec& x, std::string_view equation) {
  Held h = CurrentHeld(x, "eq");
  if (h.info.definition.kind != "FORMULA")
    Refuse(h.info.name + " is a " + h.info.definition.kind + ": only a formula has an equation");
  if (equation.find(">>>") != std::string_view::npos) Refuse("an equation cannot hold >>>");
  h.info.definition.equation = std::string(equation);
  h.db.store().Redefine(h.info.name, h.info.definition);
}

void RunCmp(Exec& x, const std::vector<Word>& words) {
  if (words.size() != 1) CannotRun("cmp takes the name of one formula");
  const std::string name = words[0].text;
  const store::ObjectInfo o = *NeedObjectHolder(x, name).store().Object(name);
  if (o.definition.kind != "FORMULA") Refuse(o.name + " is a " + o.definition.kind + ": cmp compiles formulas");
  if (const std::optional<std::string> error =
          FormulaEquationError(x.session(), o.name, o.dimensionNames, o.definition.dataType, o.definition.equation))
    Refuse("the equation of " + o.name + " does not compile: " + *error);
}

void RunChgdfn(Exec& x, const std::vector<Word>& words) {
  if (words.size() != 2) CannotRun("chgdfn takes a variable's name and INPLACE or PERMANENT");
  Held h = Named(x, words[0].text);
  const std::string storage = UpperCase(words[1].text);
  if (storage != "INPLACE" && storage != "PERMANENT") Refuse("chgdfn knows INPLACE and PERMANENT, not " + words[1].text);
  store::ObjectDefinition& d = h.info.definition;
  if (d.kind != "VARIABLE") Refuse(h.info.name + " is a " + d.kind + ": only a variable is stored in place");
  if (storage == "INPLACE" && d.storageClass == "TEMPORARY")
    Refuse(h.info.name + " is temporary: a temporary variable cannot be stored in place");
  d.storageClass = storage == "INPLACE" ? "INPLACE" : "";
  h.db.store().Redefine(h.info.name, d);
}

}  // namespace

void RegisterCurrentObjectRoom(Library& lib) {
  lib.AddStatement("cns", RunCns);
  lib.AddStatement("ld", RunLd);
  lib.AddTextStatement("eq", RunEq);
  lib.AddStatement("cmp", RunCmp);
  lib.AddStatement("chgdfn", RunChgdfn);
}

}  // namespace divoze
