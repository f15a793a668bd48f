#pragma once
// The administration database TVADMIN keeps what belongs to the whole system: the
// dimension TV_SYSLANG, whose values are the system languages; the dimension TV_SEL, along
// which the scratch texts of saved selections are written; and the tables of the system's
// own state (store/Schema.h): the current system language, the program the server runs
// at shutdown (TV_SYSCLOSEPRG) and the default relations.
//
// Sessions attach TVADMIN read-only. The server makes its own short writes there: each
// opens the file for writing under its read/write claim (WriteClaims.h), writes, commits
// at once and lets the file go, so a session that only reads is never refused, and what
// was written lasts across sessions and restarts whatever a session does afterwards.
#include <filesystem>
#include <functional>
#include <string_view>

namespace divoze {

class Database;
class ServerState;
class Session;

namespace store {
class Store;
}

inline constexpr const char* kAdminDatabaseName = "TVADMIN";
inline constexpr const char* kSystemLanguageDimension = "TV_SYSLANG";
inline constexpr const char* kSelectionDimension = "TV_SEL";

bool IsAdminDatabase(std::string_view name);

// Adds to a TVADMIN file the dimensions and tables above that it lacks (a file made empty,
// one of another server, an older one); nothing when it has them all. Refused when it
// must be written and cannot be.
void PrepareAdminDatabase(ServerState& server, const std::filesystem::path& file);

// The session's TVADMIN; refused while it has none attached.
Database& AdminDatabase(Session& session);

// Runs write on the store of the session's TVADMIN, opened for writing, and commits what
// it wrote; nothing of it stays when write throws. Refused while another session (or
// another server) holds the file for writing, and while this session has it attached
// read/write.
void WriteAdminDatabase(Session& session, const std::function<void(store::Store&)>& write);

}  // namespace divoze
