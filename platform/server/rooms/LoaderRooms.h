#pragma once
// What the loader rooms share: the stores of a session's attached databases, in their
// order (the equations of a loader read them), and the database that holds a loader.
#include <string>
#include <vector>

#include "Database.h"
#include "Store.h"

namespace divoze {

class Session;

std::vector<store::Store*> AttachedStoreList(Session& session);
// The attached database that holds loader program name; refused when none does or the
// program found is no loader.
Database& LoaderDatabase(Session& session, const std::string& name);

}  // namespace divoze
