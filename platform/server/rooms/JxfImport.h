#pragma once
// Objects of an interchange file (jxf/JxfFile.h) made in, or merged into, one database.
//
// An object the database lacks is always made whole (a dimension with its values and
// hierarchies); its cells come only with `data`. For an object the database has (of the
// same type, or the import is refused):
//   definitions  its definition becomes the file's (LD, equation, data type, width,
//                storage, sparsity, supporting names, properties, text, a dimension's
//                hierarchies); its dimensions must be the file's
//   merge        a dimension's values: Append adds the file's values it lacks, at the
//                end; Match keeps its own; Replace makes them the file's, in the file's
//                order and with its labels (values the file lacks leave, with their cells)
//   data         a variable's cells and a relation's values are written over its own;
//                its dimensions must be the file's
// A dimension that an imported object needs comes along from the file when the database
// lacks it. Cells at values the database lacks (after the merge) are left out and counted.
// Everything is checked before anything is written, and the import is one write: it
// happens whole or not at all. `update` commits the database afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "JxfFile.h"
#include "Store.h"

namespace divoze {

class Database;

struct ImportMode {
  store::Store::ValueMerge merge = store::Store::ValueMerge::Append;
  bool data = false;
  bool definitions = false;
  bool update = false;
};

struct ImportResult {
  std::size_t made = 0;        // objects made, the dimensions brought along included
  std::size_t merged = 0;      // objects the database had
  std::size_t brought = 0;     // dimensions made because another object needs them
  int valuesAdded = 0;         // to dimensions the database had
  std::int64_t cellsLeftOut = 0;
};

// names: the objects wanted (any case); empty: all of them. A name the file lacks refuses.
ImportResult ImportObjects(Database& db, const jxf::Contents& file, const std::vector<std::string>& names,
                           const ImportMode& mode, const std::string& shownPath);

}  // namespace divoze
