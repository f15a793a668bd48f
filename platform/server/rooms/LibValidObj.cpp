// vdl.ValidObj('NAME', 'TYPE')   checks NAME for a new object of TYPE (PROGRAM, ...):
//                                refused for a name that is no name, the name of a built-in
//                                program, statement or value, or an object of another type
//                                in an attached database; for an object of TYPE that
//                                exists, a String block with the question whether to
//                                replace it, naming its database; else nothing
#include "LibValidObj.h"

#include <cctype>

#include "DatabaseContent.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

wire::Value ValidObj(Exec& x, Args& a) {
  a.Expect(2, 2);
  const std::string name = a.Text(0);
  const std::string type = UpperCase(a.Text(1));
  if (!IsObjectType(type)) CannotRun(type + " is no object type");
  if (std::optional<std::string> why = InvalidObjectName(x, name)) Refuse(*why);
  for (const auto& db : x.session().databases().all()) {
    std::optional<std::string> kind = db->ObjectType(name);
    if (!kind) continue;
    if (*kind != type) Refuse(name + " is a " + *kind + " in database " + db->name());
    std::string kindWord = type;
    for (char& c : kindWord) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    x.AddBlock(wire::DataBlock::Scalar(wire::Value::String(
        "The " + kindWord + " " + UpperCase(name) + " exists already in database " + db->name() +
        ". Do you want to replace it?")));
    return NA();
  }
  return NA();
}

}  // namespace

std::optional<std::string> InvalidObjectName(Exec& x, const std::string& name) {
  if (!IsName(name)) return name + " is not a valid name: a name starts with a letter or _ and holds letters, digits, _ and .";
  for (const char* word : {"NA", "YES", "NO", "TRUE", "FALSE", "call", "fetch", "show"})
    if (SameName(name, word)) return name + " is a word of the command language";
  if (x.library().FindProgram(name) || x.library().FindStatement(name)) return name + " is the name of a built-in program";
  return std::nullopt;
}

void RegisterValidObjRoom(Library& lib) { lib.AddProgram("vdl.ValidObj", ValidObj); }

}  // namespace divoze
