// The checks of the text loader's data-property dialogs:
//   dl.testlimit('DIM', 'VALUES')   Long: how many values of dimension DIM the series values
//                                   name (texts, words and numbers separated by blanks or
//                                   commas, 'A' to 'B' for a range in the dimension's order,
//                                   as a loader's ACROSS clause reads them); 0 when DIM is no
//                                   dimension, a value is not one of its values, a range runs
//                                   backwards, or the text cannot be read
//   parse 'TEXT'                    (a plain statement) compiles TEXT as an equation in the
//                                   free scope (it parses, its names are objects of the
//                                   attached databases, its types agree); writes nothing
//   info(parse, parseable)          Boolean: whether the session's last parse compiled
#include "Compiler.h"
#include "AttachedStores.h"
#include "DescriptionTokens.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "LoaderRooms.h"
#include "Rooms.h"
#include "SeriesValues.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

struct LastParse {
  bool parseable = false;
};

wire::Value TestLimit(Exec& x, Args& a) {
  a.Expect(2, 2);
  const std::string name = a.Text(0);
  const std::string values = a.Text(1);
  const wire::Value none = wire::Value::Long(0);
  Database* db = ObjectHolder(x, name);
  if (!db) return none;
  const std::optional<store::ObjectInfo> dim = db->store().Object(name);
  if (!dim || dim->definition.kind != "DIMENSION") return none;
  std::string error;
  const std::vector<loader::Token> words = loader::Tokenize(values, &error);
  if (!error.empty()) return none;
  std::string why;
  const std::optional<loader::SeriesEntries> picked = loader::PickSeriesValues(words, db->store(), *dim, why);
  return picked ? wire::Value::Long(static_cast<std::int32_t>(picked->size())) : none;
}

void RunParse(Exec& x, const std::vector<Word>& words) {
  if (words.empty()) CannotRun("parse needs the text to parse");
  std::string text;
  for (const Word& w : words) text += (text.empty() ? "" : " ") + w.text;
  expr::Scope scope;
  scope.free = true;
  const expr::AttachedStores names(AttachedStoreList(x.session()));
  x.session().Local<LastParse>().parseable = !expr::Compile(text, scope, names).error;
}

wire::Value Info(Exec& x, Args& a) {
  a.Expect(2, 2);
  const std::optional<std::string> what = a.Keyword(0), item = a.Keyword(1);
  if (!what || !item || !SameName(*what, "parse") || !SameName(*item, "parseable"))
    CannotRun("info answers info(parse, parseable) only");
  return wire::Value::Bool(x.session().Local<LastParse>().parseable);
}

}  // namespace

void RegisterDlChecksRoom(Library& lib) {
  lib.AddProgram("dl.testlimit", TestLimit);
  lib.AddStatement("parse", RunParse);
  lib.AddProgram("info", Info);
}

}  // namespace divoze
