#pragma once
// The command line of divoze:
//   divoze NOL [--system NAME] [--home DIR]           the personal server
//   divoze --listen [HOST:]PORT [--system NAME] [--home DIR]   a network server (TCP)
//   divoze --make-db PATH                             make an empty database file, then end
// The system name may also come from TOLVAR_SERVER_SYSTEM; the option wins.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace divoze {

struct Options {
  enum class Mode { Personal, Network, MakeDb };
  Mode mode = Mode::Personal;
  std::string host = "127.0.0.1";
  int port = 0;
  std::optional<std::string> system;
  std::optional<std::filesystem::path> home;
  std::filesystem::path makeDb;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kUsage;

}  // namespace divoze
