#pragma once
// What the definition window sets of a dimension's hierarchies, in the store's hierarchy
// table: the description of a hierarchy, and which one is the default (vdl.SetProperty's
// key HIERDEFAULT; at most one per dimension). Hierarchies are named without regard to
// case.
#include <string>
#include <string_view>

namespace divoze {

class Database;

// Refused when the object is no dimension of db or the hierarchy is none of its.
void SetHierarchyDescription(Database& db, std::string_view dimension, std::string_view hierarchy,
                             std::string_view description);
// An empty name leaves the dimension without a default.
void SetDefaultHierarchy(Database& db, std::string_view dimension, std::string_view hierarchy);
// The default's name, "" when there is none.
std::string DefaultHierarchy(Database& db, std::string_view dimension);

}  // namespace divoze
