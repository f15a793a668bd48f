// The text loaders' library (files are read as the server sees them: relative to the
// session's directory, drive paths as ServerPaths.h says):
//   dl.GetSample('FILE')                       checks that FILE opens: an empty log, or why not
//   dl.GetSample('FILE', 'N', 'ruled', )       String: record N without its line end
//   dl.GetSample('FILE', 'N', 'structured', 'S', 'E', 'G', 'VT.CHANGEDATA')
//                                              list reply of record N's fields, split by the
//                                              text start, text end and general delimiters
//   dl.genload('NAME', 'DB', 'KIND', 'FILE', 'FIELDS', 'DECLS', 'APPENDS', 'S', 'E', 'G',
//              'VT.CHANGEDATA')                 checks the description against DB and makes
//                                              or replaces program NAME there (USERDATA NO:
//                                              not a user-visible object), with the run
//                                              settings of a new loader (LoaderSettings.h)
//   DL.GETPROPS('NAME')                        one block: edge values the setting keys,
//                                              field 1 their values
// A refusal is the log; the sample is refused for record 0 or past the end (saying how
// many records there are), a text field that is not closed and a record over 1 MiB.
#include <charconv>

#include "DatabaseContent.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibValidObj.h"
#include "LoadPlan.h"
#include "LoaderSettings.h"
#include "LoaderRooms.h"
#include "Rooms.h"
#include "ServerPaths.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

using loader::Delimiters;
using loader::LineReader;

std::int64_t RecordNumber(const std::string& text) {
  std::int64_t n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size() || n < 0)
    Refuse("the record number must be a whole number, not '" + text + "'");
  return n;
}

std::string Records(std::int64_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

// Record n of the file, read as a stream.
std::string ReadRecord(const std::filesystem::path& file, const std::string& shown, std::int64_t n) {
  if (std::optional<std::string> why = LineReader::Check(file)) Refuse("the data file " + shown + " " + *why);
  LineReader reader(file);
  std::string line;
  bool tooLong = false;
  while (reader.Next(line, tooLong)) {
    if (reader.number() != n) continue;
    if (tooLong) Refuse("record " + std::to_string(n) + " of " + shown + " is longer than 1 MiB");
    return line;
  }
  if (reader.error()) Refuse("the data file " + shown + " " + *reader.error());
  if (n == 0) Refuse("records are numbered from 1: " + shown + " has " + Records(reader.number()));
  Refuse("record " + std::to_string(n) + " is past the end: " + shown + " has " + Records(reader.number()));
}

std::string Delimiter(Args& a, std::size_t i, const char* which) {
  std::string d = a.Value(i).na ? std::string() : a.Text(i);
  if (d.size() > 1) Refuse(std::string("the ") + which + " delimiter must be one character or none, not '" + d + "'");
  return d;
}

wire::Value GetSample(Exec& x, Args& a) {
  if (a.size() != 1 && a.size() != 4 && a.size() != 7)
    CannotRun("dl.GetSample takes the file alone, with a record and 'ruled', or with a record, 'structured' and three delimiters");
  const std::string shown = a.Text(0);
  const std::filesystem::path file = LocalPath(x.server(), x.session().currentDir, shown);
  if (a.size() == 1) {
    if (std::optional<std::string> why = LineReader::Check(file)) Refuse("the data file " + shown + " " + *why);
    return NA();
  }
  const std::int64_t n = RecordNumber(a.Text(1));
  const std::string mode = a.Text(2);
  if (SameName(mode, "ruled")) {
    x.AddBlock(wire::DataBlock::Scalar(wire::Value::String(ReadRecord(file, shown, n))));
    return NA();
  }
  if (!SameName(mode, "structured")) CannotRun("dl.GetSample reads a record 'ruled' or 'structured', not '" + mode + "'");
  const Delimiters d{Delimiter(a, 3, "start"), Delimiter(a, 4, "end"), Delimiter(a, 5, "general field")};
  if (!d.general.empty() && (d.start == d.general || d.end == d.general))
    Refuse("the text delimiters and the general field delimiter must differ");
  std::vector<std::string> fields;
  if (std::optional<std::string> why = loader::SplitRecord(ReadRecord(file, shown, n), d, fields))
    Refuse("record " + std::to_string(n) + " of " + shown + ": " + *why);
  x.AddBlock(wire::DataBlock::List("FIELD", fields));
  return NA();
}

wire::Value GenLoad(Exec& x, Args& a) {
  a.Expect(10, 11);
  const std::string name = a.Text(0);
  Database* db = &LoaderHome(x, name, a.Text(1));
  const Delimiters d{Delimiter(a, 7, "start"), Delimiter(a, 8, "end"), Delimiter(a, 9, "general field")};
  loader::LoaderSpec spec = loader::ReadDescription(a.Text(2), a.Text(4), a.Text(5), a.Text(6), d);
  const std::vector<std::string> text = loader::WriteProgramText(spec);
  // The run reads the text back: the check is made on what it will read.
  loader::PlanLoad(loader::ReadProgramText(text), *db, AttachedStoreList(x.session()));
  LoaderSettings settings;
  settings.file = a.Text(3);
  db->SaveProgram(name, "PROGRAM", text);
  SetObjectProperty(*db, name, "USERDATA", "NO");  // a loader is not among the user-visible objects
  WriteLoaderSettings(*db, name, settings);
  return NA();
}

wire::Value GetProps(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string name = a.Text(0);
  Database& db = LoaderDatabase(x.session(), name);
  const auto shown = ShownLoaderSettings(ReadLoaderSettings(db, name));
  wire::DataBlock b;
  b.edges.push_back(wire::Edge{"KEY", {}});
  b.fields.push_back(wire::Field{"VALUE", wire::FieldType::String});
  for (const auto& [key, value] : shown) {
    b.edges[0].values.push_back(key);
    b.rows.push_back(wire::Row{{wire::Value::String(value)}, {}});
  }
  x.AddBlock(std::move(b));
  return NA();
}

}  // namespace

std::vector<store::Store*> AttachedStoreList(Session& session) {
  std::vector<store::Store*> stores;
  for (const auto& db : session.databases().all()) stores.push_back(&db->store());
  return stores;
}

Database* CalledLoader(Exec& x, const std::string& name, bool (*isLoader)(const std::vector<std::string>&),
                       std::vector<std::string>& lines) {
  for (const auto& db : x.session().databases().all()) {
    const std::optional<std::string> kind = db->ObjectType(name);
    if (!kind) continue;
    std::optional<std::vector<std::string>> found = db->ProgramLines(name);
    if (*kind != "PROGRAM" || !found || !isLoader(*found)) return nullptr;
    lines = std::move(*found);
    return db.get();
  }
  return nullptr;
}

Database& LoaderHome(Exec& x, const std::string& name, const std::string& database) {
  if (std::optional<std::string> why = InvalidObjectName(x, name)) Refuse(*why);
  Database* db = x.session().databases().Find(database);
  if (!db) Refuse("database " + database + " is not attached");
  for (const auto& other : x.session().databases().all()) {
    std::optional<std::string> kind = other->ObjectType(name);
    if (!kind) continue;
    if (other.get() != db) Refuse(name + " is a " + *kind + " of database " + other->name() + ", not of " + db->name());
    if (*kind != "PROGRAM") Refuse(name + " is a " + *kind + " in database " + db->name());
  }
  return *db;
}

Database& LoaderDatabase(Session& session, const std::string& name) {
  for (const auto& db : session.databases().all()) {
    std::optional<std::string> kind = db->ObjectType(name);
    if (!kind) continue;
    if (*kind != "PROGRAM" || !db->ProgramLines(name) || !loader::IsLoaderText(*db->ProgramLines(name)))
      Refuse(name + " in database " + db->name() + " is not a loader program");
    return *db;
  }
  Refuse("loader " + name + " is not in any attached database");
}

void RegisterDlRoom(Library& lib) {
  lib.AddProgram("dl.GetSample", GetSample);
  lib.AddProgram("dl.genload", GenLoad);
  lib.AddProgram("DL.GETPROPS", GetProps);
}

}  // namespace divoze
