/*
 * Stores registry keys as directories and the values of a key as lines of one text file. The
 * public calls turn a hive or an open parent key into a base directory; Open then walks the path
 * name by name, finding or making a directory for each, and hands back a RegKey that holds the
 * last one. Value calls work on that directory: a query loads the list and searches it, a set
 * loads, changes and rewrites it under DirLock. Nothing is cached between calls, so a RegKey can
 * outlive the directory it names.
 */
#include "Registry.h"

#include "AsciiCase.h"
#include "AtomicWrite.h"
#include "StandInRoot.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace platform::win {

// RegKey has this struct as its only friend, so a key becomes open only through Make, which Open
// calls once the directory has been found or made.
struct RegAccess {
  static RegKey Make(fs::path dir) {
    RegKey k;
    k.dir_ = std::move(dir);
    return k;
  }
};

namespace {

// No key can clash with this file: EscapeKeyName writes "%" as %25, so a key called "%values" lies
// in the directory "%25values".
constexpr const char* kValuesFile = "%values";
constexpr std::size_t kMaxKeyName = 255;

char Hex(unsigned v) { return "0123456789ABCDEF"[v & 0xF]; }

// Writes two upper-case digits: "/" (0x2F) becomes "%2F". Hex masks its argument, so the low digit
// needs no masking here.
void AppendEscaped(std::string& out, char c) {
  unsigned u = static_cast<unsigned char>(c);
  out += '%';
  out += Hex(u >> 4);
  out += Hex(u);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes both escapers. A "%" without two hex digits after it is kept as it stands: "%41b" gives
// "Ab", "5%" stays "5%".
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string EscapeKeyName(std::string_view name) {
  // Dots are harmful only when the name has nothing else: ".." becomes "%2E%2E" instead of leading
  // to the parent directory, while "a.b" stays as it is.
  bool onlyDots = name.find_first_not_of('.') == std::string_view::npos;
  std::string out;
  for (char c : name) {
    if (c == '%' || c == '/' || c == '\0' || (onlyDots && c == '.'))
      AppendEscaped(out, c);
    else
      out += c;
  }
  return out;
}

bool IsControl(char c) {
  unsigned u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// With control characters escaped, a value stays on one line even when its text holds a line break
// (LF becomes %0A). Bytes from 0x80 up pass unchanged.
std::string EscapeValueText(std::string_view s, bool isName) {
  std::string out;
  for (char c : s) {
    if (c == '%' || IsControl(c) || (isName && c == '='))
      AppendEscaped(out, c);
    else
      out += c;
  }
  return out;
}

// Splits "A\B\C" into its names; nullopt when a name is empty or too long.
std::optional<std::vector<std::string>> SplitPath(std::string_view path) {
  std::vector<std::string> names;
  // An empty path gives an empty list, not an error: Open then takes no step and yields the base
  // key itself.
  if (path.empty()) return names;
  std::size_t start = 0;
  while (true) {
    std::size_t sep = path.find('\\', start);
    std::string_view name = path.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
    // After a trailing "\" start equals the length of the path, so the last name comes out empty
    // and is refused here too.
    if (name.empty() || name.size() > kMaxKeyName) return std::nullopt;
    names.emplace_back(name);
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  return names;
}

// The directory of the sub-key `name` of `dir`, matched without regard to case.
std::optional<fs::path> FindChild(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  // The exact spelling goes first: it saves the scan and wins over a sibling that differs only in
  // case.
  fs::path exact = dir / EscapeKeyName(name);
  if (fs::is_directory(exact, ec)) return exact;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    if (!it->is_directory(ec2)) continue;
    // Directory names are stored escaped, so they are decoded before being compared with the plain
    // name.
    if (EqualsNoCase(Unescape(it->path().filename().string()), name)) return it->path();
  }
  return std::nullopt;
}

// Sets `out` only on success. Keys made on the way are not removed after a failure: for "A\B", A
// stays even when B cannot be made.
RegStatus Open(const fs::path& base, std::string_view path, bool create, RegKey& out) {
  auto names = SplitPath(path);
  if (!names) return RegStatus::InvalidName;
  std::error_code ec;
  if (create) {
    fs::create_directories(base, ec);
    if (ec || !fs::is_directory(base, ec)) return RegStatus::Failed;
  } else if (!fs::is_directory(base, ec)) {
    return RegStatus::NotFound;
  }
  fs::path dir = base;
  for (const std::string& name : *names) {
    std::optional<fs::path> child = FindChild(dir, name);
    if (!child) {
      if (!create) return RegStatus::NotFound;
      fs::path made = dir / EscapeKeyName(name);
      // Another process may have made the directory since the search, so EEXIST is no failure by
      // itself. The second search decides: it finds the other's directory, but not a plain file of
      // that name, which ends in Failed.
      if (::mkdir(made.c_str(), 0755) != 0 && errno != EEXIST) return RegStatus::Failed;
      child = FindChild(dir, name);
      if (!child) return RegStatus::Failed;
    }
    dir = *child;
  }
  out = RegAccess::Make(dir);
  return RegStatus::Ok;
}

using Values = std::vector<std::pair<std::string, std::string>>;

bool LoadValues(const fs::path& dir, Values& values) {
  values.clear();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  std::ifstream in(dir / kValuesFile, std::ios::binary);
  // A key without a values file simply has no values. A file that exists but cannot be opened must
  // fail, or SetNamed would replace it with a list holding only the new value.
  if (!in) return !fs::exists(dir / kValuesFile, ec);
  std::string line;
  while (std::getline(in, line)) {
    // The first "=" ends the name, since one inside a name is written as %3D; the data may hold
    // more of them. "a%3Db=c=d" is the name "a=b" with the data "c=d".
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    values.emplace_back(Unescape(std::string_view(line).substr(0, eq)), Unescape(std::string_view(line).substr(eq + 1)));
  }
  return !in.bad();
}

Values::iterator FindValue(Values& values, std::string_view name) {
  for (auto it = values.begin(); it != values.end(); ++it)
    if (EqualsNoCase(it->first, name)) return it;
  return values.end();
}

// An exclusive lock on the key directory for one read-modify-write of its values.
class DirLock {
 public:
  // The directory is locked, not the values file, because each write replaces that file: a lock on
  // the old one would not hold off a writer that opens the new one.
  explicit DirLock(const fs::path& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~DirLock() {
    // Closing the descriptor also releases the lock.
    if (fd_ >= 0) ::close(fd_);
  }
  DirLock(const DirLock&) = delete;
  DirLock& operator=(const DirLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

RegStatus SetNamed(const fs::path& dir, std::string_view name, std::string_view data) {
  // Taken before the load: two writers that both read first would each write back a list without
  // the other's change.
  DirLock lock(dir);
  if (!lock.Held()) return RegStatus::Failed;
  Values values;
  if (!LoadValues(dir, values)) return RegStatus::Failed;
  auto it = FindValue(values, name);
  // A value that exists under another case is replaced in place and keeps the spelling of its
  // name.
  if (it == values.end())
    values.emplace_back(std::string(name), std::string(data));
  else
    it->second = std::string(data);
  std::string text;
  for (const auto& [n, d] : values) text += EscapeValueText(n, true) + "=" + EscapeValueText(d, false) + "\n";
  return WriteFileAtomically(dir / kValuesFile, text) ? RegStatus::Ok : RegStatus::Failed;
}

// Needs no lock, as the values file is swapped whole: a reader gets the old list or the new one.
// `data` is changed only when the value is found.
RegStatus QueryNamed(const fs::path& dir, std::string_view name, std::string& data) {
  Values values;
  if (!LoadValues(dir, values)) return RegStatus::Failed;
  auto it = FindValue(values, name);
  if (it == values.end()) return RegStatus::NotFound;
  data = it->second;
  return RegStatus::Ok;
}

}  // namespace

fs::path HiveDirectory(Hive hive) {
  return platform::RegistryDir() / (hive == Hive::ClassesRoot ? "HKEY_CLASSES_ROOT" : "HKEY_CURRENT_USER");
}

RegStatus RegOpenKey(Hive hive, std::string_view path, RegKey& out) {
  // A hive always exists: opening its root makes its directory when needed.
  if (path.empty()) return Open(HiveDirectory(hive), path, true, out);
  return Open(HiveDirectory(hive), path, false, out);
}

RegStatus RegOpenKey(const RegKey& parent, std::string_view path, RegKey& out) {
  if (!parent.IsOpen()) return RegStatus::Failed;
  return Open(parent.Directory(), path, false, out);
}

RegStatus RegCreateKey(Hive hive, std::string_view path, RegKey& out) {
  return Open(HiveDirectory(hive), path, true, out);
}

RegStatus RegCreateKey(const RegKey& parent, std::string_view path, RegKey& out) {
  if (!parent.IsOpen()) return RegStatus::Failed;
  std::error_code ec;
  // Open would make a missing base directory again when creating, so a parent removed after it was
  // opened has to be caught here.
  if (!fs::is_directory(parent.Directory(), ec)) return RegStatus::Failed;
  return Open(parent.Directory(), path, true, out);
}

RegStatus RegSetValue(const RegKey& key, std::string_view subKey, std::string_view data) {
  RegKey target;
  RegStatus st = RegCreateKey(key, subKey, target);
  if (st != RegStatus::Ok) return st;
  return SetNamed(target.Directory(), "", data);
}

RegStatus RegQueryValue(const RegKey& key, std::string_view subKey, std::string& data) {
  RegKey target;
  RegStatus st = RegOpenKey(key, subKey, target);
  if (st != RegStatus::Ok) return st;
  std::error_code ec;
  if (!fs::is_directory(target.Directory(), ec)) return RegStatus::NotFound;
  st = QueryNamed(target.Directory(), "", data);
  if (st == RegStatus::NotFound) {
    data.clear();
    return RegStatus::Ok;
  }
  return st;
}

RegStatus RegSetValueEx(const RegKey& key, std::string_view name, std::string_view data) {
  if (!key.IsOpen()) return RegStatus::Failed;
  return SetNamed(key.Directory(), name, data);
}

RegStatus RegQueryValueEx(const RegKey& key, std::string_view name, std::string& data) {
  if (!key.IsOpen()) return RegStatus::Failed;
  std::error_code ec;
  // LoadValues fails alike for a missing directory and an unreadable file; this check lets a key
  // removed since it was opened count as NotFound.
  if (!fs::is_directory(key.Directory(), ec)) return RegStatus::NotFound;
  return QueryNamed(key.Directory(), name, data);
}

}  // namespace platform::win
