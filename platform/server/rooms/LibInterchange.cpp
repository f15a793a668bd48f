// The interchange library: objects written to and read from JXF files (jxf/JxfFile.h).
//   JXF.Export('ADD', NAMES, K, PATH, 'REWRITE'|'NOREWRITE')
//        collects batch K of the blank-separated NAMES for PATH. Batch 1 starts afresh, so
//        a retried export never doubles; any other K must follow the last batch. The
//        current value (String) says "*SUCCESS ..." or "*ERROR<message>".
//   JXF.Export('EXPORT', NAMES, K, PATH, OVERWRITE, ' DB')
//        the last batch K: writes PATH with the objects of every batch of it and NAMES,
//        all of database DB (blanks around it are dropped), and the dimensions they need.
//   JXF.Export('ALL', '', 1, PATH, OVERWRITE, 'DB')
//        writes every object of DB to PATH.
//        For both: NOREWRITE refuses a file that exists; the log holds a note
//        "Because NAME was stripped, ..." for each program written as its bare
//        declaration, then "*SUCCESS ..."; the current value (Long) is the number of
//        objects written. A failure is the log alone ("ERROR: ..."), and nothing is written.
//   jxf.list(PATH)
//        list reply: one row "NAME,TYPE" per object of the file, in the file's order. A
//        file that cannot be read is refused: the log says why (and so does the server's).
//   jxf.import('Import NAMES from JXF file ', PATH, 'MODE')
//        imports the objects NAMES (blank-separated, or ALL) of the file into the first
//        database of the search order (rooms/JxfImport.h). MODE holds APPEND, MATCH or
//        REPLACE (APPEND when none) and any of DATA, DFNS and UPDATE. The current value
//        (String) says "*SUCCESS ..." or "*ERROR<message>"; on an error nothing is imported.
//   DBObject.list('BEFORE'), DBObject.list('AFTER')
//        BEFORE notes the objects of the first database of the search order; AFTER lists
//        those it has gained since, one row "name,TYPE" each, or answers "*NULL" when it
//        has gained none. Both answer "*ERROR<message>" in their current value on failure.
#include <map>
#include <utility>
#include <set>
#include <sstream>

#include "Attachments.h"
#include "InterchangeFiles.h"
#include "Interpreter.h"
#include "JxfExport.h"
#include "JxfFile.h"
#include "JxfImport.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "RefusalText.h"
#include "Rooms.h"
#include "ServerLog.h"
#include "ServerPaths.h"
#include "ServerState.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

namespace fs = std::filesystem;

// The batches of names collected for each file of a session, until its EXPORT.
struct ExportBatches {
  struct Batch {
    int last = 0;
    std::vector<std::string> names;
  };
  std::map<std::string, Batch> byFile;
};

// The objects of a database noted by DBObject.list('BEFORE').
struct ObjectSnapshot {
  std::string database;
  std::set<std::string> names;  // upper case
  bool taken = false;
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Trimmed(const std::string& text) {
  const std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

wire::Value Answer(Exec& x, const std::string& text) {
  x.AddBlock(wire::DataBlock::Scalar(Text(text)));
  return NA();
}

struct Target {
  fs::path file;
  std::string shown;
};

Target FileOf(Exec& x, const std::string& path) {
  if (Trimmed(path).empty()) Refuse("a JXF file needs a path");
  Target t;
  t.file = LocalPath(x.server(), x.session().currentDir, path).lexically_normal();
  t.shown = ClientPath(x.server(), t.file);
  return t;
}

bool Overwrite(const std::string& word) {
  if (SameName(word, "REWRITE")) return true;
  if (SameName(word, "NOREWRITE")) return false;
  CannotRun("JXF.Export takes REWRITE or NOREWRITE, not " + word);
}

int BatchNumber(Args& a) {
  const std::optional<std::int32_t> k = AsLong(a.Value(2));
  if (!k || *k < 1) CannotRun("the batch number of JXF.Export is a whole number from 1");
  return *k;
}

wire::Value Add(Exec& x, Args& a) {
  a.Expect(5, 5);
  try {
    const std::vector<std::string> names = Words(a.Text(1));
    const int k = BatchNumber(a);
    Overwrite(a.Text(4));
    const Target t = FileOf(x, a.Text(3));
    ExportBatches::Batch& b = x.session().Local<ExportBatches>().byFile[t.file.string()];
    if (k == 1) b = ExportBatches::Batch{};
    else if (k != b.last + 1)
      return Answer(x, "*ERROR batch " + std::to_string(k) + " for JXF file " + t.shown + " does not follow batch " +
                           std::to_string(b.last));
    b.last = k;
    b.names.insert(b.names.end(), names.begin(), names.end());
    return Answer(x, "*SUCCESS batch " + std::to_string(k) + " of " + std::to_string(names.size()) +
                         " names for JXF file " + t.shown);
  } catch (const CommandError& e) {
    if (e.kind() == Failure::Abort) throw;
    return Answer(x, std::string("*ERROR ") + e.what());
  }
}

wire::Value Write(Exec& x, Args& a, bool all) {
  a.Expect(6, 6);
  const std::vector<std::string> listed = Words(a.Text(1));
  const int k = BatchNumber(a);
  const bool overwrite = Overwrite(a.Text(4));
  Database& db = AttachedDatabase(x, Trimmed(a.Text(5)));
  const Target t = FileOf(x, a.Text(3));
  std::vector<std::string> names;
  if (!all) {
    auto& batches = x.session().Local<ExportBatches>().byFile;
    auto it = batches.find(t.file.string());
    ExportBatches::Batch b = it == batches.end() || k == 1 ? ExportBatches::Batch{} : it->second;
    if (it != batches.end()) batches.erase(it);
    if (k != b.last + 1)
      Refuse("the last batch " + std::to_string(k) + " for JXF file " + t.shown + " does not follow batch " +
             std::to_string(b.last) + ": names are missing, and nothing was written");
    names = std::move(b.names);
    names.insert(names.end(), listed.begin(), listed.end());
    if (names.empty()) Refuse("no object is named for JXF file " + t.shown);
  }
  const ExportResult r = ExportObjects(db, names, all, t.file, overwrite, t.shown);
  for (const std::string& p : r.stripped)
    x.Log("Because " + p + " was stripped, JXF file " + t.shown + " holds its bare declaration.");
  x.Log("*SUCCESS " + std::to_string(r.written) + " objects of database " + db.name() + " written to JXF file " +
        t.shown);
  x.AddBlock(wire::DataBlock::Scalar(wire::Value::Long(static_cast<std::int32_t>(r.written))));
  return NA();
}

wire::Value Export(Exec& x, Args& a) {
  if (a.size() < 1) CannotRun("JXF.Export takes ADD, EXPORT or ALL first");
  const std::string op = a.Text(0);
  if (SameName(op, "ADD")) return Add(x, a);
  if (SameName(op, "EXPORT") || SameName(op, "ALL")) {
    // The administrator counts an export whose log holds "*SUCCESS" as done, so no refusal
    // may hold it, whatever path or name it quotes.
    try {
      return Write(x, a, SameName(op, "ALL"));
    } catch (const CommandError& e) {
      RefuseWithoutMark(e, "*SUCCESS", 0);
    }
  }
  CannotRun("JXF.Export takes ADD, EXPORT or ALL, not " + op);
}

// Reads the whole file, or refuses with the reason, which the server's log gets too.
jxf::Contents ReadFile(const Target& t, bool namesOnly) {
  const std::string text = ReadInterchangeFile(t.file, t.shown);
  jxf::Contents c;
  if (std::optional<std::string> error = jxf::Read(text, c, namesOnly)) {
    LogLine("refused JXF file " + Printable(t.shown) + ": " + Printable(*error));
    Refuse("JXF file " + t.shown + " cannot be read: " + *error);
  }
  return c;
}

wire::Value List(Exec& x, Args& a) {
  a.Expect(1, 1);
  const jxf::Contents c = ReadFile(FileOf(x, a.Text(0)), true);
  std::vector<std::string> rows;
  rows.reserve(c.objects.size());
  for (const store::ObjectImage& o : c.objects) rows.push_back(o.name + "," + o.kind);
  x.AddBlock(wire::DataBlock::List("OBJECT", rows));
  return NA();
}

// "Import A B from JXF file " gives A and B; "Import ALL from JXF file " gives nothing (all).
std::vector<std::string> RequestedNames(const std::string& request) {
  std::vector<std::string> words = Words(request);
  if (words.size() < 4 || !SameName(words.front(), "Import") || !SameName(words[words.size() - 3], "from") ||
      !SameName(words[words.size() - 2], "JXF") || !SameName(words.back(), "file"))
    CannotRun("jxf.import takes 'Import NAMES from JXF file ', not '" + request + "'");
  words.erase(words.end() - 3, words.end());
  words.erase(words.begin());
  if (words.size() == 1 && SameName(words[0], "ALL")) words.clear();
  return words;
}

ImportMode ModeOf(const std::string& text) {
  ImportMode m;
  int merges = 0;
  for (const std::string& w : Words(text)) {
    if (SameName(w, "APPEND")) m.merge = store::Store::ValueMerge::Append, ++merges;
    else if (SameName(w, "MATCH")) m.merge = store::Store::ValueMerge::Match, ++merges;
    else if (SameName(w, "REPLACE")) m.merge = store::Store::ValueMerge::Replace, ++merges;
    else if (SameName(w, "DATA")) m.data = true;
    else if (SameName(w, "DFNS")) m.definitions = true;
    else if (SameName(w, "UPDATE")) m.update = true;
    else Refuse("the import mode " + w + " is unknown: APPEND, MATCH or REPLACE, then DATA, DFNS, UPDATE");
  }
  if (merges > 1) Refuse("the import mode takes one of APPEND, MATCH and REPLACE");
  return m;
}

Database& FirstDatabase(Exec& x) {
  const auto& all = x.session().databases().all();
  if (all.empty()) Refuse("no database is attached");
  return *all.front();
}

std::string ImportSummary(const ImportResult& r, const Database& db, const std::string& shown) {
  std::string s = "*SUCCESS " + std::to_string(r.made + r.merged) + " objects imported into database " + db.name() +
                  " from JXF file " + shown + ": " + std::to_string(r.made) + " made";
  if (r.brought) s += " (" + std::to_string(r.brought) + " of them dimensions that others need)";
  s += ", " + std::to_string(r.merged) + " there already";
  if (r.valuesAdded) s += ", " + std::to_string(r.valuesAdded) + " dimension values added";
  if (r.cellsLeftOut) s += "; " + std::to_string(r.cellsLeftOut) + " cells left out: their values are not in " + db.name();
  return s;
}

wire::Value Import(Exec& x, Args& a) {
  a.Expect(3, 3);
  try {
    const std::vector<std::string> names = RequestedNames(a.Text(0));
    const ImportMode mode = ModeOf(a.Text(2));
    const Target t = FileOf(x, a.Text(1));
    Database& db = FirstDatabase(x);
    const jxf::Contents c = ReadFile(t, false);
    return Answer(x, ImportSummary(ImportObjects(db, c, names, mode, t.shown), db, t.shown));
  } catch (const CommandError& e) {
    if (e.kind() == Failure::Abort) throw;
    return Answer(x, std::string("*ERROR ") + e.what());
  }
}

wire::Value ObjectList(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string when = a.Text(0);
  ObjectSnapshot& snap = x.session().Local<ObjectSnapshot>();
  if (SameName(when, "BEFORE")) {
    if (x.session().databases().all().empty()) return Answer(x, "*ERROR no database is attached");
    Database& db = FirstDatabase(x);
    snap = ObjectSnapshot{db.name(), {}, true};
    for (const std::string& n : db.store().ObjectNames("", false)) snap.names.insert(UpperCase(n));
    return Answer(x, "*SUCCESS " + std::to_string(snap.names.size()) + " objects of database " + db.name() + " noted");
  }
  if (!SameName(when, "AFTER")) CannotRun("DBObject.list takes BEFORE or AFTER, not " + when);
  if (!snap.taken) return Answer(x, "*ERROR the objects were not noted BEFORE");
  const ObjectSnapshot before = std::exchange(snap, ObjectSnapshot{});
  Database* db = x.session().databases().Find(before.database);
  if (!db) return Answer(x, "*ERROR database " + before.database + " is no longer attached");
  std::vector<std::string> rows;
  for (const std::string& n : db->store().ObjectNames("", false)) {
    if (!before.names.count(UpperCase(n))) rows.push_back(n + "," + db->store().KindOf(n).value_or(""));
  }
  if (rows.empty()) return Answer(x, "*NULL");
  x.AddBlock(wire::DataBlock::List("OBJECT", rows));
  return NA();
}

}  // namespace

void RegisterInterchangeRoom(Library& lib) {
  lib.AddProgram("JXF.Export", Export);
  lib.AddProgram("jxf.list", List);
  lib.AddProgram("jxf.import", Import);
  lib.AddProgram("DBObject.list", ObjectList);
}

}  // namespace divoze
