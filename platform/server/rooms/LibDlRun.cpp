// Running a loader program: call NAME(file,start,end,errors,log,reject,every,save), or a
// bare call NAME with the settings it keeps. An argument left out or NA takes its saved
// setting. end -1: to the end; errors -1: never stop; log and reject '-1': no file;
// every -1: save at the end only; save -1 keeps these values as the loader's settings.
//
// Refused before the first record, with nothing changed: a data file that cannot be read,
// a log or reject file that cannot be written, the loader's database read-only, an object
// of the loader gone, settings out of range. The reply's log: each of the first 100
// rejected records with its field and reason, each save, and the counts (the log file
// gets the same lines; the reject file each rejected record as it was read).
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "Interpreter.h"
#include "LoaderRooms.h"
#include "LoaderSettings.h"
#include "RecordLoad.h"
#include "Rooms.h"
#include "ServerPaths.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

namespace fs = std::filesystem;

std::int64_t WholeNumber(const std::string& text, const char* what) {
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || p != end) Refuse(std::string("the ") + what + " must be a whole number, not '" + text + "'");
  return n;
}

// Argument i as text, or the saved setting when it is left out.
std::string Setting(Args& a, std::size_t i, const std::string& saved) {
  if (i >= a.size()) return saved;
  wire::Value v = a.Value(i);
  if (v.na) return saved;
  if (v.type == wire::FieldType::Double && v.dbl == std::floor(v.dbl) && std::fabs(v.dbl) < 9e15)
    return std::to_string(static_cast<std::int64_t>(v.dbl));
  return ValueText(v);
}

// Why a file cannot be written ("" when it can), without changing it.
std::string Unwritable(const fs::path& file) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) return "is a directory";
  if (fs::exists(file, ec)) {
    if (::access(file.c_str(), W_OK) != 0) return std::string("cannot be written: ") + std::strerror(errno);
    return {};
  }
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) return "cannot be made: its directory does not exist";
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::string("cannot be made: ") + std::strerror(errno);
  return {};
}

struct OpenFile {
  std::FILE* f = nullptr;
  ~OpenFile() {
    if (f) std::fclose(f);
  }
};

void RunLoader(Exec& x, Database& db, const std::string& name, Args& a) {
  a.Expect(0, 8);
  const LoaderSettings saved = ReadLoaderSettings(db, name);
  LoaderSettings now;
  now.file = Setting(a, 0, saved.file);
  now.start = Setting(a, 1, saved.start);
  now.end = Setting(a, 2, saved.end);
  now.errorLimit = Setting(a, 3, saved.errorLimit);
  now.logFile = Setting(a, 4, saved.logFile);
  now.rejectFile = Setting(a, 5, saved.rejectFile);
  now.saveEvery = Setting(a, 6, saved.saveEvery);
  const bool keep = WholeNumber(Setting(a, 7, "0"), "save flag") != 0;

  loader::RunOptions options;
  options.start = WholeNumber(now.start, "starting record");
  options.end = WholeNumber(now.end, "ending record");
  options.errorLimit = WholeNumber(now.errorLimit, "error limit");
  options.saveEvery = WholeNumber(now.saveEvery, "save interval");
  if (options.start < 1) Refuse("the starting record must be 1 or more");
  if (options.end != -1 && options.end < options.start) Refuse("the ending record must not be before the starting record");
  if (options.errorLimit != -1 && options.errorLimit < 1) Refuse("the error limit must be 1 or more, or -1 for none");
  if (options.saveEvery != -1 && options.saveEvery < 1) Refuse("the save interval must be 1 or more, or -1 for the end only");

  const loader::LoadPlan plan =
      loader::PlanLoad(loader::ReadProgramText(*db.ProgramLines(name)), db, AttachedStoreList(x.session()));
  if (now.file.empty()) Refuse("loader " + name + " has no data file");
  const fs::path data = LocalPath(x.server(), x.session().currentDir, now.file);
  if (std::optional<std::string> why = loader::LineReader::Check(data)) Refuse("the data file " + now.file + " " + *why);
  fs::path logPath, rejectPath;
  for (auto [text, path, what] : {std::tuple{&now.logFile, &logPath, "log"}, std::tuple{&now.rejectFile, &rejectPath, "reject"}}) {
    if (*text == "-1") continue;
    *path = LocalPath(x.server(), x.session().currentDir, *text);
    const std::string why = Unwritable(*path);
    if (!why.empty()) Refuse(std::string("the ") + what + " file " + *text + " " + why);
  }

  OpenFile logFile, rejectFile;
  if (!logPath.empty() && !(logFile.f = std::fopen(logPath.c_str(), "w")))
    Refuse("the log file " + now.logFile + " cannot be written: " + std::strerror(errno));
  if (!rejectPath.empty() && !(rejectFile.f = std::fopen(rejectPath.c_str(), "w")))
    Refuse("the reject file " + now.rejectFile + " cannot be written: " + std::strerror(errno));
  loader::RunOutput out;
  out.logFile = logFile.f;
  out.rejectFile = rejectFile.f;
  loader::TextFileRecords source(data, plan.spec.layout, plan.spec.delimiters);
  loader::RunLoad(plan, db, AttachedStoreList(x.session()), source, options, out);
  if (keep) {
    WriteLoaderSettings(db, name, now);
    db.Commit();
  }
  if (!out.log.empty()) out.log.pop_back();
  x.Log(out.log);
}

bool RunStoredLoader(Exec& x, const Statement& st) {
  if (st.kind != Statement::Kind::Call) return false;
  const std::string& name = st.expr.text;
  std::vector<std::string> lines;
  Database* db = CalledLoader(x, name, loader::IsLoaderText, lines);
  if (!db) return false;
  Args a(x, name, st.expr.kind == Expr::Kind::Call ? &st.expr.args : nullptr);
  RunLoader(x, *db, name, a);
  return true;
}

}  // namespace

void RegisterDlRunRoom(Library& lib) { lib.AddObjectStatements(RunStoredLoader); }

}  // namespace divoze
