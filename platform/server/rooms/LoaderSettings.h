#pragma once
// The run settings of a loader program, kept as its properties: DLFILE (the data file as
// the client wrote it), DLERRFILE and DLREJECTFILE (the log and reject files, -1 for
// none), DLSTART, DLEND (-1: to the end), DLUPDATE (save every n records, -1: at the end
// only), DLERRORCOUNT (stop after n rejected records, -1: never). A loader that never ran
// has the defaults below, written when dl.genload makes it.
#include <string>
#include <string_view>
#include <vector>

namespace divoze {

class Database;

struct LoaderSettings {
  std::string file;
  std::string logFile = "-1";
  std::string rejectFile = "-1";
  std::string start = "1";
  std::string end = "-1";
  std::string saveEvery = "1000";
  std::string errorLimit = "1";
};

// The settings the program carries (a key it lacks has its default).
LoaderSettings ReadLoaderSettings(Database& db, std::string_view program);
void WriteLoaderSettings(Database& db, std::string_view program, const LoaderSettings& settings);
// The keys and values as DL.GETPROPS answers them: a stored -1 reads EOF (DLEND,
// DLUPDATE) and Never stop (DLERRORCOUNT).
std::vector<std::pair<std::string, std::string>> ShownLoaderSettings(const LoaderSettings& settings);

}  // namespace divoze
