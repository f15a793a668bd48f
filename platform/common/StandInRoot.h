#pragma once
// One configurable root from which every path of the platform stand-ins derives, so that
// tests can run side by side in temporary directories.
//
//   TOLVAR_ROOT (environment)   the root; default $HOME/.local/share/tolvar
//   <root>/windows              the Windows directory (WIN.INI)
//   <root>/registry/<HIVE>      the registry stand-in, one file tree per hive
//   <root>/products/<code>      product directories by product code (kvr317, kvn317, ...)
//   <root>/tolvar               the personal server's home (its databases and files)
//   <root>/run/divoze.sock      the personal server's socket
#include <filesystem>
#include <string>

namespace platform {

std::filesystem::path StandInRoot();
std::filesystem::path WindowsDir();
std::filesystem::path RegistryDir();
std::filesystem::path ProductDir(const std::string& productCode);
std::filesystem::path PersonalServerHome();
std::filesystem::path PersonalServerSocket();
// Directory of the running program (from /proc/self/exe).
std::filesystem::path ProgramDir();
// Directory holding the project's programs and the client-interface library:
// TOLVAR_BIN when set, else ProgramDir().
std::filesystem::path BinDir();

}  // namespace platform
