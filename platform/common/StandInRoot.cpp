#include "StandInRoot.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {
// A variable set to the empty string counts as unset.
fs::path FromEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? fs::path(v) : fs::path();
}
}  // namespace

fs::path StandInRoot() {
  fs::path root = FromEnv("TOLVAR_ROOT");
  if (root.empty()) {
    fs::path home = FromEnv("HOME");
    if (home.empty()) home = "/tmp";
    root = home / ".local" / "share" / "tolvar";
  }
  return root;
}

fs::path WindowsDir() { return StandInRoot() / "windows"; }
fs::path RegistryDir() { return StandInRoot() / "registry"; }
fs::path ProductDir(const std::string& productCode) { return StandInRoot() / "products" / productCode; }
fs::path PersonalServerHome() { return StandInRoot() / "tolvar"; }
fs::path PersonalServerSocket() { return StandInRoot() / "run" / "divoze.sock"; }

fs::path ProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable link the current directory is used, and a failure there gives an empty path
  // instead of an exception.
  if (ec) return fs::current_path(ec);
  return exe.parent_path();
}

fs::path BinDir() {
  fs::path bin = FromEnv("TOLVAR_BIN");
  return bin.empty() ? ProgramDir() : bin;
}

}  // namespace platform
