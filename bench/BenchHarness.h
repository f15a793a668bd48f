#pragma once
// What the comparing benchmark programs share: a temporary stand-in root, the personal
// server started in it, databases made through a plain session, measuring programs run as
// processes of their own (their name=value lines read back), and the ratio lines that
// bench/run.sh gathers.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace bench {

// A fresh directory set as TOLVAR_ROOT (and TOLVAR_BIN, when unset, so that children find
// the programs), removed at the end.
class TempRoot {
 public:
  explicit TempRoot(const char* tag);
  ~TempRoot();
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The directory of the built programs.
std::filesystem::path Programs();

// Starts `divoze NOL` and waits until it answers (at most 10 s). Returns the time from the
// start to the first answer in ms, or dies.
double StartPersonalServer();
// Ends the personal server of the current root (the exit command) and waits until it has
// gone; quietly nothing when none answers.
void StopPersonalServer();

// Runs a command text on a session of its own; dies when the server refuses it.
void RunScript(const std::string& text, int timeoutMs = 600000);
// A database file <name>.DB in the server's home with `objects` objects spread over the
// seven types (names obj00000, ... in a scattered order), updated and detached.
void MakeObjectsDatabase(const std::string& name, int objects);

// Starts a program (with the environment of this one, plus `env` entries "NAME=value")
// and returns its process id.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            int stdoutFd = -1);
// Runs a measuring program to its end and reads its name=value lines; dies when it fails.
std::map<std::string, double> RunMeasure(const std::vector<std::string>& argv,
                                         const std::vector<std::string>& env = {});
// The median of one figure over several runs' figures.
double MedianOf(const std::vector<std::map<std::string, double>>& runs, const std::string& name);

// One line of the summary: "ratio <what> <value> (target ...) met|missed", read by run.sh.
// atMost: the value must not exceed target; otherwise it must reach it.
void PrintRatio(const std::string& what, double value, double target, bool atMost = true);

}  // namespace bench
