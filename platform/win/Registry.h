#pragma once
// The registry, kept per user as a file tree under platform::RegistryDir():
//
//   <RegistryDir>/<HIVE>/<Key>/<SubKey>/...   one directory per key
//   <key directory>/%values                   the key's values, one per line: name=data
//
// Key names compare without regard to case and keep the case they were created with. A key
// path is a list of names separated by "\"; an empty name (a leading, trailing or doubled
// "\") is refused. A name may hold any other character: in directory names "%", "/" and
// names made only of dots are written as %XX, so no name reaches outside its key. In the
// values file the default (unnamed) value has the empty name, and "%", "=" (in names) and
// control characters are written as %XX. Values are texts (REG_SZ).
//
// Every change is written crash-safe (a new values file renamed into place) under a lock
// on the key directory, and every failure is reported: nothing is reported as written
// that was not.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::win {

enum class Hive { ClassesRoot, CurrentUser };

enum class RegStatus {
  Ok,
  NotFound,     // the key (or the value) does not exist
  InvalidName,  // an empty name in the key path, or a name that no key may have
  Failed,       // the registry files could not be read or written
};

// An open key: where it lies. Keys need no closing; a default key is not open.
class RegKey {
 public:
  RegKey() = default;
  bool IsOpen() const { return !dir_.empty(); }
  const std::filesystem::path& Directory() const { return dir_; }

 private:
  friend struct RegAccess;
  std::filesystem::path dir_;
};

// The directory of a hive: RegistryDir()/HKEY_CLASSES_ROOT or RegistryDir()/HKEY_CURRENT_USER.
std::filesystem::path HiveDirectory(Hive hive);

// Opens an existing key. An empty path opens the hive's root (or the parent key itself).
RegStatus RegOpenKey(Hive hive, std::string_view path, RegKey& out);
RegStatus RegOpenKey(const RegKey& parent, std::string_view path, RegKey& out);
// Opens the key, creating it and every missing key above it.
RegStatus RegCreateKey(Hive hive, std::string_view path, RegKey& out);
RegStatus RegCreateKey(const RegKey& parent, std::string_view path, RegKey& out);

// The default value of the sub-key `subKey` of `key` (of `key` itself when `subKey` is
// empty). Sets create the sub-key; a key whose default value was never set reads as "".
RegStatus RegSetValue(const RegKey& key, std::string_view subKey, std::string_view data);
RegStatus RegQueryValue(const RegKey& key, std::string_view subKey, std::string& data);

// Named values of `key` (the empty name is the default value). A missing value is NotFound.
RegStatus RegSetValueEx(const RegKey& key, std::string_view name, std::string_view data);
RegStatus RegQueryValueEx(const RegKey& key, std::string_view name, std::string& data);

}  // namespace platform::win
