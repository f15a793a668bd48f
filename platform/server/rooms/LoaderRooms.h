#pragma once
// What the loader rooms share: the stores of a session's attached databases, in their
// order (the equations of a loader read them), and the database that holds a loader.
#include <string>
#include <vector>

#include "Database.h"
#include "Store.h"

namespace divoze {

class Exec;
class Session;

std::vector<store::Store*> AttachedStoreList(Session& session);
// The attached database that holds loader program name; refused when none does or the
// program found is no loader.
Database& LoaderDatabase(Session& session, const std::string& name);
// The attached database in which a loader program name is to be written: refused when
// the name is not valid for a new program, the database is not attached, or an attached
// database holds the name as another object (or as a program of another database).
Database& LoaderHome(Exec& x, const std::string& name, const std::string& database);
// The attached database whose program name a call runs, with the program's lines, when the
// first database that holds name holds it as a program whose lines isLoader takes; nullptr
// when the call is not of such a loader.
Database* CalledLoader(Exec& x, const std::string& name, bool (*isLoader)(const std::vector<std::string>&),
                       std::vector<std::string>& lines);

}  // namespace divoze
