#include "ModuleLookup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>

#include "StandInRoot.h"
#include "WholeFile.h"

namespace fs = std::filesystem;

namespace platform::win {

namespace {

// Takes off .exe first and then .dll, at most once each, so "A.DLL.EXE" becomes "a" but
// "a.exe.dll" becomes "a.exe". A name that is nothing but a suffix is kept.
std::string BareLowerName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* suffix : {".exe", ".dll"}) {
    const std::string s(suffix);
    if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
      name.resize(name.size() - s.size());
  }
  return name;
}

// The stand-in root a process works under, from its environment; nothing when the process
// has ended meanwhile or its environment cannot be read.
std::optional<fs::path> RootOfProcess(const fs::path& procDir) {
  const std::optional<std::string> read = platform::ReadWholeFile(procDir / "environ");
  if (!read) return std::nullopt;
  const std::string& env = *read;
  std::string root, home;
  size_t pos = 0;
  // Entries are separated by NUL bytes, and the last one may lack its NUL. If a variable is
  // repeated, the later entry wins.
  while (pos < env.size()) {
    size_t end = env.find('\0', pos);
    if (end == std::string::npos) end = env.size();
    const std::string_view entry(env.data() + pos, end - pos);
    if (entry.substr(0, 12) == "TOLVAR_ROOT=") root = std::string(entry.substr(12));
    if (entry.substr(0, 5) == "HOME=") home = std::string(entry.substr(5));
    pos = end + 1;
  }
  if (!root.empty()) return root;
  return fs::path(home.empty() ? "/tmp" : home) / ".local" / "share" / "tolvar";
}

// Resolves links and dots so that two spellings of one directory compare equal; parts of the path
// that do not exist are allowed. On an error the path is only tidied as text.
fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

}  // namespace

bool IsModuleLoaded(const std::string& name) {
  const std::string wanted = BareLowerName(name);
  // Without this, an empty name would match a process whose own name is empty.
  if (wanted.empty()) return false;
  const fs::path ourRoot = Canonical(platform::StandInRoot());
  const std::string self = std::to_string(::getpid());
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c); }))
      continue;
    if (pid == self) continue;
    // A process may end at any point of the scan: one whose files cannot be read is skipped.
    std::optional<std::string> comm = platform::ReadWholeFile(it->path() / "comm");
    if (!comm) continue;
    while (!comm->empty() && (comm->back() == '\n' || comm->back() == '\r')) comm->pop_back();
    if (BareLowerName(*comm) != wanted) continue;
    const std::optional<fs::path> root = RootOfProcess(it->path());
    if (root && Canonical(*root) == ourRoot) return true;
  }
  return false;
}

}  // namespace platform::win
