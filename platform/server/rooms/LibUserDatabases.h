#pragma once
// The session's user databases: those the administrator opened and attached, or that the
// server listed for it, as distinct from TVADMIN and the client products' system databases.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Wire.h"

namespace divoze {

class Database;
class Exec;
class Session;

struct UserDatabases {
  std::vector<std::string> attached;  // names, in the order they became user databases
  std::set<std::string> opened;       // names opened by 'db open' and not yet attached or closed
  std::string view = "USER";          // vdl.view: USER, ALL or SEARCH
  std::string ifcopy = "NO";          // the ifcopy option
};

UserDatabases& UserDbs(Session& s);
// Drops a database that has been detached from the session's user databases (any case).
void ForgetUserDatabase(Session& s, std::string_view name);
// The names of the system databases and of TVADMIN, which are never user databases.
bool IsSystemDatabase(std::string_view name);
// The database that holds the object, first in the search order, user databases before
// the others; nullptr when none does.
Database* ObjectHolder(Exec& x, std::string_view object);
// The same; refused when no attached database holds it.
Database& NeedObjectHolder(Exec& x, std::string_view object);
// vdl.DBOp('db new', PATH) (rooms/LibNewDatabase.cpp).
wire::Value NewDatabase(Exec& x, const std::string& path);
// The attached database of that name (any case); refuses when none is attached.
Database& AttachedDatabase(Exec& x, std::string_view name);

}  // namespace divoze
