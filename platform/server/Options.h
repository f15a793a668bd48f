#pragma once
// The command line of divoze:
//   divoze NOL [--system NAME] [--home DIR]           the personal server
//   divoze --listen [HOST:]PORT [--system NAME] [--home DIR]   a network server (TCP)
//   divoze --make-db PATH                             make an empty database file, then end
//   divoze --admin-db PATH                            make the administration database TVADMIN,
//                                                     or bring it up to date keeping what it holds
//   divoze --users FILE --add-user NAME               add a login (password on standard input), then end
// A network server started with --users FILE lets in only the users of that file.
// The system name may also come from TOLVAR_SERVER_SYSTEM; the option wins.
// Both servers also take the limits of their connections (see kUsage and ConnectionLimits).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ConnectionLimits.h"
#include "LoginThrottle.h"

namespace divoze {

struct Options {
  enum class Mode { Personal, Network, MakeDb, AddUser };
  Mode mode = Mode::Personal;
  std::string host = "127.0.0.1";
  int port = 0;
  std::optional<std::string> system;
  std::optional<std::filesystem::path> home;
  std::filesystem::path makeDb;
  bool adminDb = false;  // --admin-db: makeDb is the administration database
  std::optional<std::filesystem::path> users;  // the users file of the logins
  std::string addUser;
  ConnectionLimits limits;
  LoginDelays loginDelays;  // network server with a users file
  bool allowNoLogin = false;  // a network server on a non-loopback address without --users
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kUsage;

}  // namespace divoze
