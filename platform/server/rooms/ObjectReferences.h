#pragma once
// Which objects of a database an object names. Its definition names its dimensions, the
// dimension of a relation or valueset, its supporting objects, the objects its formatting
// links name (FORMATFOR, FORMATFORMULA, its selected formatting formulas) and every object
// its equation names; its text
// names the objects its program or model lines name. Quoted texts in equations and lines
// name nothing.
#include <string>
#include <string_view>
#include <vector>

#include "StoreTypes.h"

namespace divoze {

class Database;

enum class References { Definition, DefinitionAndText };

// The objects of db that the object names (each once, as the database spells them, itself
// left out).
std::vector<std::string> NamesUsedBy(Database& db, const store::ObjectInfo& object, References what);
// The objects of db whose definitions name the object (in name order).
std::vector<std::string> ObjectsNaming(Database& db, std::string_view name);

}  // namespace divoze
