#include "ServerPaths.h"

#include <cctype>

#include "CommandError.h"
#include "ServerState.h"

namespace divoze {

std::filesystem::path LocalPath(const ServerState& server, const std::filesystem::path& dir, std::string_view text) {
  std::string p(text);
  if (server.DriveSystem()) {
    for (char& c : p)
      if (c == '\\') c = '/';
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
      if (std::toupper(static_cast<unsigned char>(p[0])) != 'C') Refuse("there is no drive " + p.substr(0, 2));
      p = p.substr(2);
      if (p.empty() || p[0] != '/') p.insert(p.begin(), '/');
    }
  }
  std::filesystem::path path(p);
  return path.is_absolute() ? path.lexically_normal() : (dir / path).lexically_normal();
}

std::string ClientPath(const ServerState& server, const std::filesystem::path& local) {
  std::string s = local.string();
  if (!server.DriveSystem()) return s;
  for (char& c : s)
    if (c == '/') c = '\\';
  return "C:" + s;
}

}  // namespace divoze
