/*
 * Searches for tvdddata.db in a fixed order and returns the first place where it is a regular
 * file. The install directory under the base is tried first, then the registry for each product
 * and version. Within one registry search, the program directory comes before the directories
 * listed in the product's ini file. A step that finds nothing yields nullopt, which sends the
 * caller on to the next candidate.
 */
#include "DataDictionary.h"

#include "ProductDirs.h"
#include "Profile.h"
#include "Registry.h"

#include <system_error>

namespace fs = std::filesystem;
using namespace platform::win;

namespace install {

namespace {

constexpr std::size_t kPathBuffer = 260;  // 259 characters at most

// A path that does not map to a real one counts as missing, and the error code keeps a failed file
// query from throwing.
bool FileExists(const DosDrives& drives, const std::string& dosPath) {
  std::optional<fs::path> real = drives.MapPath(dosPath);
  std::error_code ec;
  return real && fs::is_regular_file(*real, ec);
}

// The default value of a registry key, cut as a path buffer cuts it; nullopt when the key
// cannot be opened or read.
std::optional<std::string> KeyText(const std::string& path) {
  RegKey key;
  if (RegOpenKey(Hive::ClassesRoot, path, key) != RegStatus::Ok) return std::nullopt;
  std::string value;
  if (RegQueryValue(key, "", value) != RegStatus::Ok) return std::nullopt;
  return value.substr(0, kPathBuffer - 1);
}

// Texts of four characters or fewer are left alone, so the root "C:\" keeps its backslash while
// "C:\DB\" becomes "C:\DB".
std::string WithoutFinalBackslash(std::string s) {
  if (s.size() > 4 && s.back() == '\\') s.pop_back();
  return s;
}

}  // namespace

std::optional<DictionaryPlace> FindDictionaryByRegistry(const DosDrives& drives, ClientProduct product,
                                                        std::string_view version) {
  const std::string keyBase = std::string("Quorvex\\OLAP\\") +
                              (product == ClientProduct::Objects ? "TolvarObjects" : "TolvarAnalyzer") + "\\" +
                              std::string(version) + "\\";
  std::optional<DictionaryPlace> found;
  // A missing or empty ExePath, or one without the database, is no failure yet; the search goes on
  // with IniPath.
  if (std::optional<std::string> exe = KeyText(keyBase + "ExePath"); exe && !exe->empty()) {
    const std::string dir = StripTrailingBackslash(*exe);
    if (FileExists(drives, dir + "\\tvdddata.db")) found = DictionaryPlace{dir, dir};
  }
  if (!found) {
    std::optional<std::string> ini = KeyText(keyBase + "IniPath");
    if (!ini) return std::nullopt;
    const std::string iniFile = StripTrailingBackslash(*ini) + "\\" +
                                (product == ClientProduct::Objects ? "vozireva.ini" : "zanalyze.ini");
    if (!FileExists(drives, iniFile)) return std::nullopt;
    // The mapped path can be dereferenced because FileExists has just succeeded for the same
    // iniFile.
    const std::string databasePath =
        GetPrivateProfileString("Options", "DatabasePath", "", kPathBuffer, *drives.MapPath(iniFile));
    if (databasePath.empty()) return std::nullopt;
    std::size_t pos = 0;
    // Takes the list piece by piece: for "C:\A;D:\DB" the first piece ends at 4 and pos becomes 5,
    // the second ends at 10 and pos becomes 11, past the size, which ends the loop. Empty pieces
    // are skipped, and the first directory holding the file wins.
    while (pos <= databasePath.size() && !found) {
      std::size_t end = databasePath.find(';', pos);
      if (end == std::string::npos) end = databasePath.size();
      const std::string piece = databasePath.substr(pos, end - pos);
      pos = end + 1;
      if (piece.empty()) continue;
      const std::string candidate = piece + (piece.back() == '\\' ? "" : "\\") + "tvdddata.db";
      // The directory is the single matching piece, but databasePath keeps the whole list.
      if (FileExists(drives, candidate)) found = DictionaryPlace{piece, databasePath};
    }
    if (!found) return std::nullopt;
  }
  found->directory = WithoutFinalBackslash(found->directory);
  found->databasePath = WithoutFinalBackslash(found->databasePath);
  return found;
}

std::optional<DictionaryPlace> FindDataDictionary(const DosDrives& drives, std::string_view base,
                                                  const std::optional<std::string>& product) {
  const std::string installed = JoinBase(base, "OLAP") + "\\KVN315";
  if (FileExists(drives, installed + "\\TVDDDATA.DB")) return DictionaryPlace{installed, installed};
  // Objects goes first without a product, or when the text starts with "Q" and its third character
  // is not "A". So "QX" puts objects first, while "QXA", an empty text or "X" puts analyzer first.
  const bool objectsFirst = !product || (!product->empty() && (*product)[0] == 'Q' &&
                                         !(product->size() > 2 && (*product)[2] == 'A'));
  const ClientProduct first = objectsFirst ? ClientProduct::Objects : ClientProduct::Analyzer;
  const ClientProduct other = objectsFirst ? ClientProduct::Analyzer : ClientProduct::Objects;
  // Both versions of the preferred product are tried before the other product is looked at.
  for (ClientProduct p : {first, other})
    for (const char* version : {"2.0.2", "2.0.1"})
      if (std::optional<DictionaryPlace> place = FindDictionaryByRegistry(drives, p, version)) return place;
  return std::nullopt;
}

}  // namespace install
