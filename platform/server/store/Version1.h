#pragma once
// Files of format version 1 kept objects(name, type) with a free definition text in
// object_props, dimension_values(dimension, position, value) and cells(variable, coords
// "DIM=VALUE;...", value text). They are upgraded in place, in one transaction, to the
// current tables: every object, property, value, program line and cell is carried over;
// a definition's dimensions that are not dimensions of the file are left out; a cell
// whose coordinates do not name a value of each of its variable's dimensions is kept in
// the table v1_unmapped_cells(variable, coords, value) rather than lost.
#include <string>

struct sqlite3;

namespace divoze::store {

// The connection must be read/write. Throws a DatabaseError and leaves the file as it
// was when the upgrade fails.
void UpgradeVersion1(sqlite3* db, const std::string& databaseName);

}  // namespace divoze::store
