// Databases of a session:
//   dtb attach PATH [ro|rw] [first]
//                             attach a database file (PATH quoted or as written); first puts
//                             it at the front of the search order
//   dtb attach NAME first     puts an attached database at the front of the search order
//   dtb detach [noq] NAME     detach; changes not updated are rolled back
//   dtb create PATH           make a new, empty database file (never over an existing one)
//   update                    commit the changes of every database attached read/write
#include "AdminDatabase.h"
#include "Attachments.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "Rooms.h"
#include "ServerPaths.h"
#include "ServerState.h"
#include "ServerLog.h"
#include "Session.h"

namespace divoze {

namespace {

constexpr const char* kUsage = "dtb takes attach PATH [ro] [first], detach [noq] NAME or create PATH";

std::filesystem::path FileOf(Exec& x, const Word& w) {
  if (w.text.empty()) CannotRun("dtb needs a file path");
  return LocalPath(x.server(), x.session().currentDir, w.text);
}

// TVADMIN gets what the administration library keeps in it before a session reads it. A
// file that cannot take them is attached all the same, for what a session can read.
void PrepareAdmin(Exec& x, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;  // the attach says why
  try {
    PrepareAdminDatabase(x.server(), file);
  } catch (const CommandError& e) {
    LogLine("TVADMIN " + Printable(file.string()) + " lacks the system's structures: " + Printable(e.what()));
  }
}

void Attach(Exec& x, const std::vector<Word>& w) {
  if (w.size() < 2 || w.size() > 4) CannotRun(kUsage);
  bool readOnly = false;
  bool first = false;
  for (std::size_t i = 2; i < w.size(); ++i) {
    if (!w[i].quoted && SameName(w[i].text, "first") && !first) {
      first = true;
    } else if (!w[i].quoted && (SameName(w[i].text, "ro") || SameName(w[i].text, "rw")) && i == 2) {
      readOnly = SameName(w[i].text, "ro");
    } else {
      CannotRun("dtb attach knows no option " + w[i].text);
    }
  }
  Attachments& dbs = x.session().databases();
  // An attached database named as it is known moves to the front of the search order.
  if (first && IsName(w[1].text) && dbs.Find(w[1].text)) {
    dbs.MoveFirst(w[1].text);
    return;
  }
  const std::filesystem::path file = FileOf(x, w[1]);
  if (IsAdminDatabase(Database::NameOf(file))) PrepareAdmin(x, file);
  Database& db = dbs.Attach(file, readOnly);
  if (first) dbs.MoveFirst(db.name());
}

void Detach(Exec& x, const std::vector<Word>& w) {
  std::size_t i = 1;
  if (i < w.size() && !w[i].quoted && SameName(w[i].text, "noq")) ++i;
  if (w.size() != i + 1) CannotRun(kUsage);
  x.session().databases().Detach(w[i].text);
  // Attached again, it is a user database only as the browser makes it one anew.
  ForgetUserDatabase(x.session(), w[i].text);
}

void Create(Exec& x, const std::vector<Word>& w) {
  if (w.size() != 2) CannotRun(kUsage);
  Database::Create(FileOf(x, w[1]));
}

void RunDtb(Exec& x, const std::vector<Word>& words) {
  if (words.empty() || words[0].quoted) CannotRun(kUsage);
  const std::string& verb = words[0].text;
  if (SameName(verb, "attach")) return Attach(x, words);
  if (SameName(verb, "detach")) return Detach(x, words);
  if (SameName(verb, "create")) return Create(x, words);
  CannotRun(kUsage);
}

void RunUpdate(Exec& x, const std::vector<Word>& words) {
  if (!words.empty()) CannotRun("update takes no words");
  x.session().databases().UpdateAll();
}

}  // namespace

void RegisterDtbRoom(Library& lib) {
  lib.AddStatement("dtb", RunDtb);
  lib.AddStatement("update", RunUpdate);
}

}  // namespace divoze
