// The financial application's library and its messages:
//   App.Type                      the application type (GENERAL at first); settable
//   App.Browser('ORV')            list reply for the browser: rows of (text, level), the
//                                 edge values being the texts: the database that holds the
//                                 object ORV.VERSION (attached from <home>/ORV.DB when no
//                                 attached database holds it and that file exists) at level
//                                 1, its seven folders at level 2 and their objects at
//                                 level 3; no rows without such a database
//   limit lc.msg to 'V' ...       the status of the application's message dimension
//   lc.msg                        String: that status, blank-separated
//   lc.message                    the message flag (NA at first); settable
#include "LibApp.h"

#include <filesystem>

#include "Attachments.h"
#include "DatabaseContent.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "Rooms.h"
#include "ServerState.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

struct AppSession {
  std::string type = "GENERAL";
  std::vector<std::string> msgStatus;
  wire::Value message = NA();
};

AppSession& App(Exec& x) { return x.session().Local<AppSession>(); }

wire::Value GetType(Exec& x, Args& a) {
  a.Expect(0, 0);
  return Text(App(x).type);
}

void SetType(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  App(x).type = UpperCase(ValueText(v));
}

Database* OrvDatabase(Exec& x) {
  for (const auto& db : x.session().databases().all()) {
    if (db->ObjectType("ORV.VERSION")) return db.get();
  }
  const std::filesystem::path file = x.server().config().home / "ORV.DB";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) || x.session().databases().Find("ORV")) return nullptr;
  Database& db = x.session().databases().Attach(file, false);
  UserDatabases& u = UserDbs(x.session());
  u.attached.push_back(db.name());
  return db.ObjectType("ORV.VERSION") ? &db : nullptr;
}

wire::Value Browser(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string app = a.Text(0);
  if (!SameName(app, "ORV")) Refuse("App.Browser knows no application " + app);
  std::vector<std::pair<std::string, int>> items;
  if (Database* db = OrvDatabase(x)) {
    items.emplace_back(db->name(), 1);
    for (const char* folder : {"Dimension", "Formula", "Model", "Program", "Relation", "Valueset", "Variable"}) {
      items.emplace_back(folder, 2);
      for (const std::string& object : ObjectsOfType(*db, UpperCase(folder), false)) items.emplace_back(object, 3);
    }
  }
  wire::DataBlock block;
  block.edges.push_back(wire::Edge{"ITEM", {}});
  block.fields = {wire::Field{"TEXT", wire::FieldType::String}, wire::Field{"LEVEL", wire::FieldType::Long}};
  for (const auto& [text, level] : items) {
    block.edges[0].values.push_back(text);
    block.rows.push_back(wire::Row{{Text(text), wire::Value::Long(level)}, {}});
  }
  x.AddBlock(std::move(block));
  return NA();
}

void RunLimit(Exec& x, const std::vector<Word>& words) {
  if (words.size() < 2 || words[0].quoted || words[1].quoted || !SameName(words[1].text, "to"))
    CannotRun("limit takes a dimension, TO and its values");
  if (!SameName(words[0].text, "lc.msg")) Refuse("limit knows no dimension " + words[0].text);
  std::vector<std::string> values;
  for (std::size_t i = 2; i < words.size(); ++i) values.push_back(UpperCase(words[i].text));
  App(x).msgStatus = values;
}

wire::Value GetMsg(Exec& x, Args& a) {
  a.Expect(0, 0);
  std::string text;
  for (const std::string& v : App(x).msgStatus) text += (text.empty() ? "" : " ") + v;
  return Text(text);
}

wire::Value GetMessage(Exec& x, Args& a) {
  a.Expect(0, 0);
  return App(x).message;
}

void SetMessage(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  App(x).message = v;
}

}  // namespace

void RegisterAppRoom(Library& lib) {
  lib.AddProgram("App.Type", GetType, SetType);
  lib.AddProgram("App.Browser", Browser);
  lib.AddProgram("lc.msg", GetMsg);
  lib.AddProgram("lc.message", GetMessage, SetMessage);
  lib.AddStatement("limit", RunLimit);
}

}  // namespace divoze
