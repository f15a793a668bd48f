/*
 * Turns the text a caller opens with into an endpoint. ResolveServer tries three readings in
 * order: blank text gives the personal server's socket, text that parses as host and port is used
 * directly, and only then is the servers file searched. A listed entry goes through the same
 * parser, so a malformed one yields nothing, and an entry cannot point to another listed name.
 */
#include "ServerAddress.h"

#include <cctype>
#include <charconv>
#include <fstream>

#include "StandInRoot.h"

namespace mdlink {

namespace {

// The result is a view into the caller's characters and must not outlive them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::optional<Endpoint> ParseHostPort(std::string_view text) {
  text = Trim(text);
  // The last colon splits, so "::1:5000" without brackets gives host "::1" and port 5000.
  std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  std::string_view port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty() || port.empty() || port.size() > 5) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  // from_chars stops at the first character that is no digit, so without the end check "50x" would
  // pass as port 50.
  if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) return std::nullopt;
  Endpoint e;
  e.kind = Endpoint::Kind::Tcp;
  e.host = std::string(host);
  e.port = value;
  return e;
}

std::optional<std::string> LookupServerName(const std::filesystem::path& serversFile, std::string_view name) {
  name = Trim(name);
  if (name.empty()) return std::nullopt;
  std::ifstream in(serversFile);
  std::string line;
  // A file that cannot be opened ends the loop at once and reads like an unlisted name.
  while (std::getline(in, line)) {
    std::string_view l = Trim(line);
    if (l.empty() || l.front() == ';' || l.front() == '#' || l.front() == '[') continue;
    std::size_t eq = l.find('=');
    if (eq == std::string_view::npos) continue;
    // The first matching entry wins, even when its value is empty.
    if (SameName(Trim(l.substr(0, eq)), name)) return std::string(Trim(l.substr(eq + 1)));
  }
  return std::nullopt;
}

std::filesystem::path ServersFile() { return platform::StandInRoot() / "mdlink" / "servers.ini"; }

std::optional<Endpoint> ResolveServer(std::string_view text) {
  if (Trim(text).empty()) {
    Endpoint e;
    e.kind = Endpoint::Kind::Unix;
    e.path = platform::PersonalServerSocket().string();
    return e;
  }
  if (auto direct = ParseHostPort(text)) return direct;
  if (auto listed = LookupServerName(ServersFile(), text)) return ParseHostPort(*listed);
  return std::nullopt;
}

}  // namespace mdlink
