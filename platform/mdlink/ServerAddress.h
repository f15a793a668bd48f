#pragma once
// Where a server is reached: the personal server's Unix domain socket, or a network
// server's TCP address. An open text or server string is "" (the personal server),
// "HOST:PORT", or a server name listed in <root>/mdlink/servers.ini as NAME=HOST:PORT
// (names compared without regard to case; blank lines and lines starting with ';', '#'
// or '[' are ignored).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mdlink {

struct Endpoint {
  enum class Kind { Unix, Tcp };
  Kind kind = Kind::Unix;
  std::string path;  // Unix
  std::string host;  // Tcp
  int port = 0;      // Tcp
};

// "HOST:PORT" with a port of 1 to 65535; a host in brackets ("[::1]:5000") loses them.
std::optional<Endpoint> ParseHostPort(std::string_view text);

// The NAME=HOST:PORT entry for name in the servers file, when there is one.
std::optional<std::string> LookupServerName(const std::filesystem::path& serversFile, std::string_view name);

std::filesystem::path ServersFile();

// The endpoint for an open text; nothing when it names no known server.
std::optional<Endpoint> ResolveServer(std::string_view text);

}  // namespace mdlink
