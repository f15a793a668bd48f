/*
 * Builds DOS paths and picks one product directory below the OLAP directory of a base path.
 * FindProductDir maps the DOS path to a real one, lets MatchingDirectories list the candidates in
 * name order, then tries the suffix preferences in turn until one yields a winner. The result is
 * put together from DOS parts again, so the real path stays inside.
 */
#include "ProductDirs.h"

#include "AsciiCase.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using platform::win::ToUpperAscii;

namespace install {

namespace {

struct Entry {
  std::string name;  // as DOS shows it: upper-cased
  std::string kept;  // the characters from the seventh on
};

// The directories that the DOS search "<code>*" finds: names of at most eight characters
// without an extension that begin with the code, in name order.
std::vector<Entry> MatchingDirectories(const fs::path& dir, const std::string& code) {
  std::vector<Entry> entries;
  std::error_code ec;
  // Opening and stepping both report through ec, so an absent or unreadable directory ends the
  // loop with what was gathered so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    if (!it->is_directory(ec2)) continue;
    std::string name = ToUpperAscii(it->path().filename().string());
    if (name.size() > 8 || name.find('.') != std::string::npos || name.compare(0, code.size(), code) != 0) continue;
    // The cut is at a fixed position, not at the length of the code: code "KVR" and name
    // "KVR317R2" still give "R2".
    entries.push_back(Entry{name, name.size() > 6 ? name.substr(6) : std::string()});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace

std::string JoinBase(std::string_view base, std::string_view name) {
  std::string out(base);
  if (out.empty() || out.back() != '\\') out += '\\';
  out += name;
  return out;
}

std::string StripTrailingBackslash(std::string_view path) {
  std::string out(path);
  if (!out.empty() && out.back() == '\\' && out.size() != 3) out.pop_back();
  return out;
}

std::optional<std::string> FindProductDir(const platform::win::DosDrives& drives, std::string_view base,
                                          std::string_view code) {
  if (code.empty()) return std::nullopt;
  const std::string olap = JoinBase(base, "OLAP");
  std::optional<fs::path> real = drives.MapPath(olap);
  if (!real) return std::nullopt;
  const std::vector<Entry> entries = MatchingDirectories(*real, ToUpperAscii(code));

  const Entry* chosen = nullptr;
  for (char preference : {'\0', 'R', 'B', 'I', 'Q'}) {
    for (const Entry& e : entries) {
      if (preference == '\0') {
        if (e.kept.empty()) {
          chosen = &e;
          break;
        }
        continue;
      }
      if (e.kept.empty() || e.kept[0] != preference) continue;
      // A missing revision is -1, below every character code, so KVR317R loses to KVR317R3 (51).
      // The cast to unsigned char keeps codes above 127 from turning negative.
      auto revision = [](const Entry& x) { return x.kept.size() > 1 ? static_cast<unsigned char>(x.kept[1]) : -1; };
      if (!chosen || revision(e) > revision(*chosen)) chosen = &e;
    }
    if (chosen) break;
  }
  if (!chosen) return std::nullopt;
  return olap + "\\" + chosen->name;
}

}  // namespace install

