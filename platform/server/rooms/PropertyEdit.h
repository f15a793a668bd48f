#pragma once
// The definition window's shapes of vdl.GetProperty: the rows of an existing object that
// the window shows (EDIT) and of a number format (NUMFORMAT). Both answer the row format of
// PropertyRow.h, after a heading row.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace divoze {

class Database;
class Exec;

// 'ALL','STANDARD','EDIT': the object of db.
std::vector<std::string> EditShapeRows(Exec& x, Database& db, std::string_view object);
// 'ALL','STANDARD','NUMFORMAT': the server's default format for TV_MSDEFNUMFMT, else the
// format that applies to the object of db.
std::vector<std::string> NumFormatShapeRows(Exec& x, Database* db, std::string_view object);

}  // namespace divoze
