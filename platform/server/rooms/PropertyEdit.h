#pragma once
// The definition window's shapes of vdl.GetProperty: the rows of an existing object that
// the window shows (EDIT), of a number format (NUMFORMAT, NUMFMT) and of a list of keys.
// Each answers the row format of PropertyRow.h, after a heading row.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StoreTypes.h"

namespace divoze {

class Database;
class Exec;
namespace store {
class Store;
}

// 'ALL','STANDARD','EDIT': the object of db.
std::vector<std::string> EditShapeRows(Exec& x, Database& db, std::string_view object);
// 'ALL','STANDARD','NUMFORMAT' and 'ALL',NA,'NUMFMT': the server's default format for
// TV_MSDEFNUMFMT, else the format that applies to the object of db (its own keys over the
// default); the heading names the shape.
std::vector<std::string> NumFormatShapeRows(Exec& x, Database* db, std::string_view object,
                                            std::string_view shape = "NUMFORMAT");
// The keys asked for (any case), in their order, each with what the EDIT shape shows of it,
// else the object's stored property ("" when it has none); HIERDEFAULT is the dimension's
// default hierarchy. A key the server does not know is refused.
std::vector<std::string> KeyListRows(Exec& x, Database& db, std::string_view object,
                                     const std::vector<std::string>& keys);
// The number-format keys of the object's own format, with their stored values.
std::map<std::string, std::string> OwnNumberFormat(store::Store& s, store::ObjectId object);

}  // namespace divoze
