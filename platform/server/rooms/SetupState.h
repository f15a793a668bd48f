#pragma once
// What the database setup keeps in a database's own file, for the setup, language,
// selection and default-relation rooms: the install mark with the objects the install
// made, the current language of the database, and the eleven database properties. All of
// it goes into the database's transaction, so it lasts once `update` committed it and
// moves with the file. (Saved selections and hierarchies are the store's own tables.)
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divoze {

class Database;
class Exec;

// The eleven database properties in their order (GETPROP's fields, SETPROP's values).
inline constexpr std::array<const char*, 11> kDatabaseProperties = {
    "ATTACHORDER", "AUTOATTACH", "DESCRIPTION", "LANGUAGEDIM", "PATHNAME", "PREATTACH",
    "PREDETACH", "POSTATTACH", "POSTDETACH", "READONLY", "USERDATA"};
inline constexpr const char* kLanguageDimensionProperty = "LANGUAGEDIM";
inline constexpr const char* kPathNameProperty = "PATHNAME";

bool IsInstalled(Database& db);
// Marks the database installed with the ids of the objects the install made, or takes the
// mark away (with the current language and the properties).
void MarkInstalled(Database& db, const std::vector<std::int64_t>& objects);
void UnmarkInstalled(Database& db);
std::vector<std::int64_t> InstalledObjects(Database& db);

// A database property: its text, nothing while it is NA.
std::optional<std::string> DatabaseProperty(Database& db, std::string_view key);
void SetDatabaseProperty(Database& db, std::string_view key, const std::optional<std::string>& value);
// The current language of the database; nothing for the workstation's own (NA).
std::optional<std::string> DatabaseLanguage(Database& db);
void SetDatabaseLanguage(Database& db, const std::optional<std::string>& language);

// The user databases the session has attached that are installed, in their order.
std::vector<Database*> InstalledUserDatabases(Exec& x);
// The attached user database of that name, when it is installed; refused otherwise.
Database& InstalledDatabase(Exec& x, std::string_view name);
// The library's own objects are named TV_...
bool IsLibraryName(std::string_view name);
// The dimensions of the database other than the library's own, in name order.
std::vector<std::string> UserDimensions(Database& db);
// The number of those dimensions in every installed user database the session has attached.
int InstalledDimensionCount(Exec& x);

class Args;
// The operations vdl.SelMnt and vdl.RelMnt share: INIT (that number, in the log), GET_DB
// (a list of the installed user databases) and GET_DIM (a list of the user dimensions of
// the installed database named by argument `databaseArg`). False for another operation.
bool AnswerSharedSetupOperation(Exec& x, Args& a, const std::string& op, std::size_t databaseArg);

}  // namespace divoze
