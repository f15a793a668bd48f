#pragma once
// The property inspector's shape of vdl.GetProperty (NAME, 'ALL', 'STANDARD'|'ADVANCED'):
// one list block whose rows are texts split at ">>>". Row 1 is the header
// "<advanced>>>><open>" ("-1>>>1": the Advanced tab and the Open button are offered); each
// further row is "<cell type>>>><locked>>>><KEY>>>><label>>>><value>>>><extra>", the cell
// type 1 an edit cell and 8 a drop-down list whose extra holds its items separated by TAB.
// A line break or a list in a value is written as TAB.
//   STANDARD  NAME, TYPE, DATABASE (locked), DESCRIPTION (an edit cell), USERDATA (the
//             list YES<TAB>NO)
//   ADVANCED  DEFINITION and DIMENSIONS (locked, the dimensions a TAB list), then FORMATFOR
//             and DLFILE when the object has them (edit cells)
#include <string>
#include <string_view>
#include <vector>

namespace divoze {

class Database;

// The rows of the group for the object of db (group STANDARD or ADVANCED in any case);
// refused for any other group.
std::vector<std::string> InspectorRows(Database& db, std::string_view object, std::string_view group);

}  // namespace divoze
