#pragma once
// The divoze process: the personal server (its socket, pid file and lock under
// <root>/run), a network server, or the making of an empty database file.
//
// Exit codes: 0 = ended cleanly; 1 = bad arguments or the server could not start;
// 2 = another personal server is already running.
#include <string>
#include <vector>

namespace divoze {

int RunDivoze(const std::vector<std::string>& args);

}  // namespace divoze
