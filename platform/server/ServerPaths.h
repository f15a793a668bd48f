#pragma once
// Paths as the server's clients write and read them. On a UNIX system they are local
// paths. On a system with drive letters the local root is drive C: a local path /a/b
// reads as C:\a\b, and C:/a/b, c:\a\b and /a/b all name it. Every further drive letter X
// is the directory <root>/drives/x of the stand-in root (platform/common/StandInRoot.h)
// while that directory exists: D:\sub is <root>/drives/d/sub.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace divoze {

class ServerState;

// The local file a client's path names; a relative path is taken from dir. On a drive
// system case does not count: each component is the entry as written, else the single
// entry that matches it without regard to case (two such entries are refused), and a
// drive that does not exist is refused.
std::filesystem::path LocalPath(const ServerState& server, const std::filesystem::path& dir, std::string_view text);
// A local path as the client reads it.
std::string ClientPath(const ServerState& server, const std::filesystem::path& local);

// One drive of a drive system: its letter (upper case) and the local directory it is.
struct Drive {
  char letter = 'C';
  std::filesystem::path dir;
};
// The drives, C: first, then the further letters in order. Empty on a UNIX system.
std::vector<Drive> Drives(const ServerState& server);

}  // namespace divoze
