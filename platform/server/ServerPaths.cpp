#include "ServerPaths.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "CommandError.h"
#include "Lexer.h"
#include "ServerState.h"
#include "StandInRoot.h"

namespace divoze {

namespace fs = std::filesystem;

namespace {

// The directory of a drive other than C:, when it exists.
std::optional<fs::path> DriveDir(char letter) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  fs::path dir = platform::StandInRoot() / "drives" / std::string(1, lower);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  return fs::absolute(dir, ec).lexically_normal();
}

// Whether path lies in dir (or is dir); rest is what follows it.
bool Within(const fs::path& path, const fs::path& dir, fs::path& rest) {
  auto p = path.begin();
  for (auto d = dir.begin(); d != dir.end(); ++d, ++p) {
    if (d->empty()) continue;  // the empty name a trailing separator leaves
    if (p == path.end() || *p != *d) return false;
  }
  rest.clear();
  for (; p != path.end(); ++p)
    if (!p->empty()) rest /= *p;
  return true;
}

// A drive system does not tell case apart in paths, so each component of an absolute path
// is resolved as that system would: the entry as written wins, else the one entry of its
// directory that matches it without regard to case. Where nothing matches, the rest stays
// as written (a file yet to be made); where two entries match, the path is refused.
fs::path ResolveCase(const fs::path& path, std::string_view text) {
  fs::path out = path.root_path();
  bool resolving = true;
  for (const fs::path& part : path.relative_path()) {
    if (part.empty()) continue;
    std::error_code ec;
    if (resolving && !fs::exists(fs::symlink_status(out / part, ec))) {
      std::vector<std::string> matches;
      for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (SameName(name, part.string())) matches.push_back(name);
      }
      if (matches.size() > 1) {
        std::sort(matches.begin(), matches.end());
        Refuse("the path " + std::string(text) + " is ambiguous: " + matches[0] + " and " + matches[1] +
               " differ only in case");
      }
      if (matches.size() == 1) {
        out /= matches[0];
        continue;
      }
      resolving = false;
    }
    out /= part;
  }
  return out;
}

}  // namespace

fs::path LocalPath(const ServerState& server, const fs::path& dir, std::string_view text) {
  std::string p(text);
  if (server.DriveSystem()) {
    for (char& c : p)
      if (c == '\\') c = '/';
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
      std::string rest = p.substr(2);
      while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
      if (letter != 'C') {
        std::optional<fs::path> root = DriveDir(letter);
        if (!root) Refuse("there is no drive " + std::string(1, letter) + ":");
        return ResolveCase((*root / rest).lexically_normal(), text);
      }
      p = "/" + rest;
    }
  }
  fs::path path(p);
  path = path.is_absolute() ? path.lexically_normal() : (dir / path).lexically_normal();
  return server.DriveSystem() ? ResolveCase(path, text) : path;
}

std::string ClientPath(const ServerState& server, const fs::path& local) {
  if (!server.DriveSystem()) return local.string();
  char letter = 'C';
  fs::path rest = local.relative_path();
  for (const Drive& d : Drives(server)) {
    fs::path inside;
    if (d.letter != 'C' && Within(local.lexically_normal(), d.dir, inside)) {
      letter = d.letter;
      rest = inside;
      break;
    }
  }
  std::string s = rest.string();
  for (char& c : s)
    if (c == '/') c = '\\';
  while (!s.empty() && s.back() == '\\') s.pop_back();
  return std::string(1, letter) + ":\\" + s;
}

std::vector<Drive> Drives(const ServerState& server) {
  std::vector<Drive> out;
  if (!server.DriveSystem()) return out;
  out.push_back(Drive{'C', fs::path("/")});
  for (char letter = 'D'; letter <= 'Z'; ++letter)
    if (std::optional<fs::path> dir = DriveDir(letter)) out.push_back(Drive{letter, *dir});
  return out;
}

}  // namespace divoze
