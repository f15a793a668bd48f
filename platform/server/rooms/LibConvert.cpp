// The conversion of the packaged applications' database files:
//   VDL.APPCVT(CODE, CHECK, DATA, CATALOG, PERSONAL)
//        CODE is DWQ (Tolvar DWQ: data, catalog and personal database), ORV (Orvanta: a
//        data database) or RV (Brantic: a data database and, if given, a personal one);
//        paths an application does not use are ''. Every file named must be a database.
//        CHECK YES: when a file was last upgraded by an earlier server version, the log is
//        exactly FILEVERSION and nothing is converted. CHECK NO (or no such file): each
//        file is marked as converted for the application, an older one upgraded to this
//        server's version, and committed; the log has one line per file. A file another
//        session holds for writing, or that is attached read-only here, is refused.
#include <filesystem>

#include "Attachments.h"
#include "DatabaseContent.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "ServerPaths.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

namespace fs = std::filesystem;

struct Application {
  const char* code;
  const char* name;
  bool catalog;   // uses a catalog database
  bool personal;  // uses a personal database
  bool personalNeeded;
};

constexpr Application kApplications[] = {
    {"DWQ", "Tolvar DWQ", true, true, true},
    {"ORV", "Orvanta", false, false, false},
    {"RV", "Brantic", false, true, false},
};

struct File {
  const char* role;
  std::string path;
  fs::path local;
};

// The attached database of that file, else null.
Database* AttachedFile(Exec& x, const fs::path& file) {
  std::error_code ec;
  for (const auto& db : x.session().databases().all())
    if (fs::equivalent(db->file(), file, ec)) return db.get();
  return nullptr;
}

int VersionOf(Exec& x, const File& f) {
  if (Database* db = AttachedFile(x, f.local)) return DatabaseServerVersion(*db);
  std::unique_ptr<Database> probe = Database::Open(f.local, true);
  return DatabaseServerVersion(*probe);
}

// The databases of the files, attached for the conversion where this session has not
// attached them; those attached here are detached again when it goes.
class Opened {
 public:
  explicit Opened(Exec& x) : dbs_(x.session().databases()) {}
  ~Opened() {
    for (const std::string& name : attachedHere_) {
      try {
        dbs_.Detach(name);
      } catch (const CommandError&) {
        // It is gone already.
      }
    }
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

  Database& Open(Exec& x, const File& f) {
    if (Database* db = AttachedFile(x, f.local)) {
      if (db->readOnly()) Refuse("database " + db->name() + " is attached read-only and cannot be converted");
      return *db;
    }
    Database& db = dbs_.Attach(f.local, false);
    attachedHere_.push_back(db.name());
    return db;
  }

 private:
  Attachments& dbs_;
  std::vector<std::string> attachedHere_;
};

std::string Convert(const Application& app, const File& f, Database& db) {
  std::string line = std::string(f.role) + " database " + f.path + " converted for " + app.name;
  const int version = DatabaseServerVersion(db);
  db.store().SetMeta("application", app.code);
  if (version < kCurrentServerVersion) {
    SetDatabaseServerVersion(db, kCurrentServerVersion);
    line += "; upgraded from server version " + std::to_string(version) + " to " + std::to_string(kCurrentServerVersion);
  }
  db.Commit();
  return line;
}

wire::Value AppConvert(Exec& x, Args& a) {
  a.Expect(5, 5);
  const std::string code = a.Text(0);
  const Application* app = nullptr;
  for (const Application& candidate : kApplications)
    if (SameName(code, candidate.code)) app = &candidate;
  if (!app) Refuse(code + " is no application: DWQ, ORV or RV");
  const std::optional<bool> check = AsBoolean(a.Value(1));
  if (!check) CannotRun("the second argument of VDL.APPCVT is YES or NO");
  std::vector<File> files;
  auto take = [&](std::size_t i, const char* role, bool used, bool needed) {
    const std::string path = a.Value(i).na ? std::string() : a.Text(i);
    if (path.empty()) {
      if (needed) Refuse(std::string(app->name) + " needs its " + role + " database");
      return;
    }
    if (!used) Refuse(std::string(app->name) + " has no " + role + " database");
    const fs::path local = LocalPath(x.server(), x.session().currentDir, path);
    std::error_code ec;
    if (!fs::is_regular_file(local, ec)) Refuse(std::string(role) + " database " + path + " does not exist");
    files.push_back(File{role, path, local});
  };
  take(2, "data", true, true);
  take(3, "catalog", app->catalog, app->catalog);
  take(4, "personal", app->personal, app->personalNeeded);
  if (*check) {
    for (const File& f : files) {
      if (VersionOf(x, f) < kCurrentServerVersion) {
        x.Log("FILEVERSION");
        return NA();
      }
    }
  }
  // Every file is taken for writing before any is converted.
  Opened opened(x);
  std::vector<Database*> dbs;
  for (const File& f : files) dbs.push_back(&opened.Open(x, f));
  for (std::size_t i = 0; i < files.size(); ++i) x.Log(Convert(*app, files[i], *dbs[i]));
  return NA();
}

}  // namespace

void RegisterConvertRoom(Library& lib) { lib.AddProgram("VDL.APPCVT", AppConvert); }

}  // namespace divoze
