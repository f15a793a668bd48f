// The languages of the system and of each installed database:
//   vdl.LangMnt(SCOPE, OP, NAME, LANGUAGE, DB)
// SCOPE 'SYSTEM' (DB '') works on the dimension TV_SYSLANG of TVADMIN, written at once
// and kept for the whole system; 'DATABASE' on the Language Dimension property of the
// installed database DB, in that database's transaction. OP:
//   'LIST'     block 1: a list whose edge is named after the language dimension, its
//              values the languages; block 2: the current language (String, NA for the
//              workstation's own)
//   'CURLANG'  LANGUAGE (a language of the dimension, or NA) becomes the current one
//   'DELETE'   removes the language NAME; the current language, when it was NAME,
//              becomes NA; block 1: the current language after the delete
//   'ADD'      appends the language NAME; refused for one the dimension holds (any case)
// Languages are matched without regard to case.
#include "AdminDatabase.h"
#include "Database.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "Session.h"
#include "SetupState.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

constexpr const char* kCurrentSystemLanguage = "LANGUAGE";

struct Scope {
  bool system = false;
  Database* db = nullptr;  // TVADMIN, or the installed database
  std::string dimension;

  std::optional<std::string> Current() const {
    return system ? db->store().SystemValue(kCurrentSystemLanguage) : DatabaseLanguage(*db);
  }
  std::vector<std::string> Languages() const { return db->store().Values(dimension); }
  // The language as the dimension spells it; nothing when it holds none such.
  std::optional<std::string> Find(std::string_view language) const {
    for (const std::string& v : Languages())
      if (SameName(v, language)) return v;
    return std::nullopt;
  }
};

Scope ScopeOf(Exec& x, Args& a) {
  Scope s;
  const std::string scope = a.Text(0);
  if (SameName(scope, "SYSTEM")) {
    s.system = true;
    s.db = &AdminDatabase(x.session());
    s.dimension = kSystemLanguageDimension;
  } else if (SameName(scope, "DATABASE")) {
    s.db = &InstalledDatabase(x, a.Text(4));
    const std::optional<std::string> dimension = DatabaseProperty(*s.db, kLanguageDimensionProperty);
    if (!dimension) Refuse("database " + s.db->name() + " has no language dimension");
    s.dimension = *dimension;
  } else {
    Refuse("vdl.LangMnt knows no scope " + scope);
  }
  const std::optional<std::string> kind = s.db->store().KindOf(s.dimension);
  if (!kind || *kind != "DIMENSION")
    Refuse("the language dimension " + s.dimension + " is not a dimension of database " + s.db->name());
  return s;
}

wire::Value LanguageValue(const std::optional<std::string>& language) {
  return language ? Text(*language) : NA();
}

// Runs write where the scope keeps its languages: TVADMIN's own short write, or the
// database's transaction.
void WriteScope(Exec& x, const Scope& s, const std::function<void(store::Store&)>& write) {
  if (s.system) {
    WriteAdminDatabase(x.session(), write);
  } else {
    store::Store::Batch batch(s.db->store());
    write(s.db->store());
    batch.Keep();
  }
}

void SetCurrent(const Scope& s, store::Store& where, const std::optional<std::string>& language) {
  if (s.system) where.SetSystemValue(kCurrentSystemLanguage, language);
  else SetDatabaseLanguage(*s.db, language);
}

wire::Value LangMnt(Exec& x, Args& a) {
  a.Expect(5, 5);
  const std::string op = a.Text(1);
  const Scope s = ScopeOf(x, a);
  if (SameName(op, "LIST")) {
    x.AddBlock(wire::DataBlock::List(s.dimension, s.Languages()));
    x.AddBlock(wire::DataBlock::Scalar(LanguageValue(s.Current())));
    return NA();
  }
  if (SameName(op, "CURLANG")) {
    const wire::Value chosen = a.Value(3);
    std::optional<std::string> language;
    if (!chosen.na) {
      language = s.Find(a.Text(3));
      if (!language) Refuse(a.Text(3) + " is not a language of dimension " + s.dimension);
    }
    WriteScope(x, s, [&](store::Store& where) { SetCurrent(s, where, language); });
    return NA();
  }
  if (SameName(op, "DELETE")) {
    const std::optional<std::string> language = s.Find(a.Text(2));
    if (!language) Refuse(a.Text(2) + " is not a language of dimension " + s.dimension);
    const std::optional<std::string> current = s.Current();
    const bool wasCurrent = current && SameName(*current, *language);
    WriteScope(x, s, [&](store::Store& where) {
      where.DeleteValue(s.dimension, *language);
      if (wasCurrent) SetCurrent(s, where, std::nullopt);
    });
    x.AddBlock(wire::DataBlock::Scalar(LanguageValue(wasCurrent ? std::nullopt : current)));
    return NA();
  }
  if (SameName(op, "ADD")) {
    const std::string language = a.Text(2);
    if (language.empty()) Refuse("a language needs a name");
    if (s.Find(language)) Refuse(language + " is a language of dimension " + s.dimension + " already");
    WriteScope(x, s, [&](store::Store& where) { where.AddValues(s.dimension, {language}); });
    return NA();
  }
  Refuse("vdl.LangMnt knows no operation " + op);
}

}  // namespace

void RegisterLanguagesRoom(Library& lib) { lib.AddProgram("vdl.LangMnt", LangMnt); }

}  // namespace divoze
