// Programs and models stored in the databases: compiled, and programs run.
//
// vdl.Compile('NAME')   compiles vb.Text as NAME's kind would be compiled, without
//                       saving it: as the model VDL.TEMPMODEL when NAME is a model, else
//                       as the program VB.TEMPPRG. The log holds one line per problem
//                       (ProgramCompiler.h), naming the temporary name; "" = it compiles.
// compile NAME          (a plain statement) compiles the stored text of the program or
//                       model NAME the same way; the problems name NAME.
// call NAME             runs the stored program NAME: its statements, as one script.
//                       A model, called or written bare, is refused: this server compiles
//                       models but does not solve them.
#include "Interpreter.h"
#include "LibUserDatabases.h"
#include "LibVb.h"
#include "Lexer.h"
#include "ProgramCompiler.h"
#include "PropertyRow.h"
#include "Rooms.h"
#include "Session.h"

namespace divoze {

namespace {

[[noreturn]] void RefuseModelRun(const std::string& name) {
  Refuse(name + " is a model: this server compiles models (compile " + name + ") but does not solve them");
}

// The stored text of a program or model, its lines joined by LF.
std::string StoredText(Database& db, const std::string& name) {
  return JoinedNames(StoredLines(db, name).value_or(std::vector<std::string>{}), '\n');
}

void LogAll(Exec& x, const std::vector<std::string>& problems) {
  for (const std::string& p : problems) x.Log(p);
}

wire::Value Compile(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string name = a.Text(0);
  if (name.empty()) CannotRun("vdl.Compile needs the name of the program or model");
  const wire::Value& text = VbText(x.session());
  if (text.na) Refuse("vb.Text holds no text to compile as " + name);
  std::string kind = "PROGRAM";
  if (Database* db = ObjectHolder(x, name)) kind = db->ObjectType(name).value_or(kind);
  if (kind == "MODEL")
    LogAll(x, CompileModelText(x, text.text, "VDL.TEMPMODEL"));
  else if (kind == "PROGRAM")
    LogAll(x, CompileProgramText(x, text.text, "VB.TEMPPRG"));
  else
    Refuse(name + " is a " + kind + ", not a program or model");
  return NA();
}

void RunCompile(Exec& x, const std::vector<Word>& words) {
  if (words.size() != 1) CannotRun("compile takes the name of one program or model");
  const std::string name = UpperCase(words[0].text);
  Database* db = ObjectHolder(x, name);
  if (!db) Refuse("no attached database holds a program or model " + name);
  const std::string kind = db->ObjectType(name).value_or(std::string());
  if (kind == "MODEL")
    LogAll(x, CompileModelText(x, StoredText(*db, name), name));
  else if (kind == "PROGRAM")
    LogAll(x, CompileProgramText(x, StoredText(*db, name), name));
  else
    Refuse(name + " is a " + kind + ", not a program or model");
}

bool RunStored(Exec& x, const Statement& st) {
  const bool call = st.kind == Statement::Kind::Call;
  if (!call && !(st.kind == Statement::Kind::Command && st.words.empty())) return false;
  const std::string name = UpperCase(call ? st.expr.text : st.command);
  Database* db = ObjectHolder(x, name);
  if (!db) return false;
  const std::string kind = db->ObjectType(name).value_or(std::string());
  if (kind == "MODEL") RefuseModelRun(name);
  if (!call || kind != "PROGRAM") return false;
  if (!st.expr.args.empty()) CannotRun("program " + name + " takes no arguments");
  x.RunProgram(name, StoredText(*db, name));
  return true;
}

}  // namespace

void RegisterProgramsRoom(Library& lib) {
  lib.AddProgram("vdl.Compile", Compile);
  lib.AddStatement("compile", RunCompile);
  lib.AddObjectStatements(RunStored);
}

}  // namespace divoze
