#pragma once
// Paths as the server's clients write and read them. On a UNIX system they are local
// paths. On a system with drive letters the local root is drive C: a local path /a/b
// reads as C:\a\b, and C:/a/b, c:\a\b and /a/b all name it.
#include <filesystem>
#include <string>
#include <string_view>

namespace divoze {

class ServerState;

// The local file a client's path names; a relative path is taken from dir. Refuses a
// drive other than C: on a drive system.
std::filesystem::path LocalPath(const ServerState& server, const std::filesystem::path& dir, std::string_view text);
// A local path as the client reads it.
std::string ClientPath(const ServerState& server, const std::filesystem::path& local);

}  // namespace divoze
