#pragma once
// What the benchmarks that drive the personal server share: a fresh stand-in root in the
// temporary directory, and `divoze NOL` started there and answering.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "Pds.h"
#include "StandInRoot.h"

namespace bench {

// A new directory named prefix-XXXXXX, made TOLVAR_ROOT.
inline std::filesystem::path MakeStandInRoot(const char* program, const char* prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) Die(program, "mkdtemp failed");
  ::setenv("TOLVAR_ROOT", tmpl.c_str(), 1);
  return tmpl;
}

// Starts the personal server in TOLVAR_ROOT and waits until it answers; its pid.
inline int StartPersonalServer(const char* program) {
  const std::string server = (platform::BinDir() / pds::kPersonalServerProgram).string();
  if (pds::SpawnLTVProcess(server, {"NOL"}) != 0) Die(program, "cannot start " + server);
  for (int i = 0; i < 100 && !pds::PersonalServerAnswers(200); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int pid = pds::KnownPersonalServerPid();
  if (!pid) Die(program, "the personal server did not start");
  return pid;
}

}  // namespace bench
