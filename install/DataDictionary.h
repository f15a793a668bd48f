#pragma once
// Where the data-dictionary database TVDDDATA.DB lies: its install-time place, or the
// program or ini directory that the objects or analyzer product registered.
#include "DosDrives.h"

#include <optional>
#include <string>
#include <string_view>

namespace install {

enum class ClientProduct { Objects, Analyzer };

struct DictionaryPlace {
  std::string directory;     // the directory that holds the dictionary
  std::string databasePath;  // the database path (the DatabasePath setting when found through it)
};

// Through the product's registry keys "Quorvex\OLAP\<product>\<version>\ExePath" and
// "...\IniPath" under HKEY_CLASSES_ROOT.
std::optional<DictionaryPlace> FindDictionaryByRegistry(const platform::win::DosDrives& drives, ClientProduct product,
                                                        std::string_view version);

// "<base>\OLAP\KVN315" when it holds the dictionary; else the registry searches, the objects
// product first unless `product` names an analyzer product; nullopt when none succeeds.
std::optional<DictionaryPlace> FindDataDictionary(const platform::win::DosDrives& drives, std::string_view base,
                                                  const std::optional<std::string>& product);

}  // namespace install
