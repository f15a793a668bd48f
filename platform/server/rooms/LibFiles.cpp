// The server's file system as the file and directory choosers see it:
//   rvu.GetRemFiles('DIR', 'DIRECTORY')  list reply of the directory outline: field 1
//                                        (String) an item's name, field 2 (Long) its level;
//                                        the path from the root (level 0: "/" on UNIX, the
//                                        drive as "c:\" elsewhere) down to DIR, then DIR's
//                                        subdirectories one level deeper, by name
//   rvu.GetRemFiles('DIR' 'PATTERNS')    list reply of DIR's files that match one of the
//                                        comma-separated patterns (* and ?; without regard
//                                        to case on a drive system, where *.* is every
//                                        file), by name
//   vdl.GetDrives                        list reply of the drives ("c:\", "d:\", ...);
//                                        refused on UNIX
//   vdl.setdrives                        the current drive follows the current directory
//                                        (nothing else to do here)
//   chdir 'DIR'                          the session's current directory (relative paths
//                                        are taken from it)
//   filequery('PATH', DIR)               Boolean: PATH is a directory
//   filequery('PATH', exists)            Boolean: something has that path
// Paths are read and shown as ServerPaths.h says.
#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "ServerPaths.h"
#include "ServerState.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

namespace fs = std::filesystem;

fs::path Resolve(Exec& x, const std::string& text) {
  return LocalPath(x.server(), x.session().currentDir, text.empty() ? std::string("/") : text);
}

fs::path ExistingDirectory(Exec& x, const std::string& text) {
  fs::path dir = Resolve(x, text);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) Refuse("there is no directory " + text);
  return dir;
}

// The names of the directory's entries of one kind, sorted.
std::vector<std::string> EntryNames(const fs::path& dir, bool directories, const std::string& shown) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) Refuse("cannot list " + shown + ": " + ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) Refuse("cannot list " + shown + ": " + ec.message());
    std::error_code kindEc;
    const bool isDir = it->is_directory(kindEc);
    if (kindEc) continue;
    if (isDir == directories && (directories || it->is_regular_file(kindEc))) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The path of a directory from its root down, as the client shows its parts.
std::vector<std::string> PathItems(Exec& x, const fs::path& dir) {
  std::string shown = ClientPath(x.server(), dir);
  std::vector<std::string> items;
  char separator = '/';
  if (x.server().DriveSystem()) {
    items.push_back(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(shown[0])))) + ":\\");
    shown = shown.substr(3);
    separator = '\\';
  } else {
    items.push_back("/");
  }
  std::size_t start = 0;
  while (start <= shown.size()) {
    std::size_t end = shown.find(separator, start);
    if (end == std::string::npos) end = shown.size();
    if (end > start) items.push_back(shown.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

wire::Value DirectoryOutline(Exec& x, const std::string& text) {
  const fs::path dir = ExistingDirectory(x, text);
  const std::vector<std::string> path = PathItems(x, dir);
  const std::vector<std::string> subdirs = EntryNames(dir, true, text);
  wire::DataBlock block;
  block.fields = {wire::Field{"NAME", wire::FieldType::String}, wire::Field{"LEVEL", wire::FieldType::Long}};
  wire::Edge edge{"ITEM", {}};
  auto add = [&](const std::string& name, std::size_t level) {
    edge.values.push_back(name);
    block.rows.push_back(wire::Row{{wire::Value::String(name), wire::Value::Long(static_cast<std::int32_t>(level))}, {}});
  };
  for (std::size_t i = 0; i < path.size(); ++i) add(path[i], i);
  for (const std::string& name : subdirs) add(name, path.size());
  block.edges.push_back(std::move(edge));
  x.AddBlock(std::move(block));
  return NA();
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool Matches(const std::string& pattern, const std::string& name, bool driveSystem) {
  if (driveSystem && pattern == "*.*") return true;
  return fnmatch(pattern.c_str(), name.c_str(), driveSystem ? FNM_CASEFOLD : 0) == 0;
}

wire::Value MatchingFiles(Exec& x, const std::string& text, const std::string& patternList) {
  const fs::path dir = ExistingDirectory(x, text);
  std::vector<std::string> patterns;
  std::size_t start = 0;
  while (start <= patternList.size()) {
    std::size_t end = patternList.find(',', start);
    if (end == std::string::npos) end = patternList.size();
    std::string p = Trimmed(patternList.substr(start, end - start));
    if (!p.empty()) patterns.push_back(p);
    start = end + 1;
  }
  std::vector<std::string> names;
  for (const std::string& name : EntryNames(dir, false, text)) {
    for (const std::string& p : patterns) {
      if (Matches(p, name, x.server().DriveSystem())) {
        names.push_back(name);
        break;
      }
    }
  }
  x.AddBlock(wire::DataBlock::List("FILE", names));
  return NA();
}

wire::Value GetRemFiles(Exec& x, Args& a) {
  a.Expect(2, 2);
  const std::string dir = a.Text(0);
  const std::string second = a.Text(1);
  if (SameName(second, "DIRECTORY")) return DirectoryOutline(x, dir);
  return MatchingFiles(x, dir, second);
}

wire::Value GetDrives(Exec& x, Args& a) {
  a.Expect(0, 0);
  if (!x.server().DriveSystem()) Refuse("a UNIX system has no drive letters");
  std::vector<std::string> names;
  for (const Drive& d : Drives(x.server()))
    names.push_back(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(d.letter)))) + ":\\");
  x.AddBlock(wire::DataBlock::List("DRIVE", names));
  return NA();
}

wire::Value SetDrives(Exec&, Args& a) {
  a.Expect(0, 0);
  return NA();
}

void RunChdir(Exec& x, const std::vector<Word>& words) {
  if (words.size() != 1 || words[0].text.empty()) CannotRun("chdir takes one directory");
  x.session().currentDir = ExistingDirectory(x, words[0].text);
}

wire::Value FileQuery(Exec& x, Args& a) {
  a.Expect(2, 2);
  const std::string path = a.Text(0);
  std::optional<std::string> what = a.Keyword(1);
  if (!what) what = a.Text(1);
  if (path.empty()) return wire::Value::Bool(false);
  const fs::path local = Resolve(x, path);
  std::error_code ec;
  if (SameName(*what, "DIR")) return wire::Value::Bool(fs::is_directory(local, ec));
  if (SameName(*what, "exists")) return wire::Value::Bool(fs::exists(local, ec));
  CannotRun("filequery knows no question " + *what);
}

}  // namespace

void RegisterFilesRoom(Library& lib) {
  lib.AddProgram("rvu.GetRemFiles", GetRemFiles);
  lib.AddProgram("vdl.GetDrives", GetDrives);
  lib.AddProgram("vdl.setdrives", SetDrives);
  lib.AddProgram("filequery", FileQuery);
  lib.AddStatement("chdir", RunChdir);
}

}  // namespace divoze
