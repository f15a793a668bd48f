#pragma once
// The loaders' baseline: the cells of a variable v <x y> written with prepared upserts into
// a file of the store's schema (store/Schema.h), the value ids found once and remembered,
// committing as often as the loader saves. The records come from the caller (a file's
// lines, a relational table's rows).
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

#include "CellTable.h"
#include "DirectFile.h"
#include "Schema.h"

namespace bench {

class DirectCells : DirectFile {
 public:
  // The next record's x, y and value; false after the last.
  using NextRecord = std::function<bool(std::string& x, std::string& y, double& value)>;

  DirectCells(const std::filesystem::path& file, int side, bool fullDimensions) : DirectFile(file) {
    divoze::store::CreateSchema(db());
    Exec("INSERT INTO objects(name, name_key, kind, data_type) VALUES('x', 'X', 'DIMENSION', 'TEXT'),"
         " ('y', 'Y', 'DIMENSION', 'TEXT'), ('v', 'V', 'VARIABLE', 'DECIMAL')");
    addValue_ = Prepare("INSERT INTO dim_values(dimension, position, value, value_key) VALUES(?1, ?2, ?3, ?4)");
    findValue_ = Prepare("SELECT id FROM dim_values WHERE dimension = ?1 AND value_key = ?2");
    upsertCell_ = Prepare("INSERT INTO cells(object, coords, value) VALUES(3, ?1, ?2)"
                          " ON CONFLICT(object, coords) DO UPDATE SET value = excluded.value");
    if (fullDimensions) {
      Exec("BEGIN");
      for (int d = 1; d <= 2; ++d)
        for (int i = 0; i < side; ++i) ValueId(d, (d == 1 ? "x" : "y") + std::to_string(i), true);
      Exec("COMMIT");
      ids_[0].clear();
      ids_[1].clear();
    }
  }
  // Writes the records' cells, committing every `every` records (0: at the end).
  void Load(const NextRecord& next, int every, bool append) {
    std::string x, y;
    double value = 0;
    int n = 0;
    Exec("BEGIN IMMEDIATE");
    while (next(x, y, value)) {
      const std::string coords = divoze::store::CoordinatesKey({ValueId(1, x, append), ValueId(2, y, append)}).bytes;
      sqlite3_bind_blob(upsertCell_, 1, coords.data(), static_cast<int>(coords.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(upsertCell_, 2, value);
      Step(upsertCell_);
      sqlite3_reset(upsertCell_);
      if (every > 0 && ++n % every == 0) Exec("COMMIT; BEGIN IMMEDIATE");
    }
    Exec("COMMIT");
  }

 private:
  // The value's id, remembered; a value not there yet is appended when append is set.
  sqlite3_int64 ValueId(int dimension, const std::string& value, bool append) {
    auto& ids = ids_[dimension - 1];
    const std::string key = Upper(value);
    if (auto it = ids.find(key); it != ids.end()) return it->second;
    sqlite3_bind_int64(findValue_, 1, dimension);
    sqlite3_bind_text(findValue_, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_int64 id = Step(findValue_) ? sqlite3_column_int64(findValue_, 0) : 0;
    sqlite3_reset(findValue_);
    if (!id) {
      if (!append) Die("the direct file", "no value " + value);
      sqlite3_bind_int64(addValue_, 1, dimension);
      sqlite3_bind_int64(addValue_, 2, ++positions_[dimension - 1]);
      sqlite3_bind_text(addValue_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(addValue_, 4, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      Step(addValue_);
      sqlite3_reset(addValue_);
      id = sqlite3_last_insert_rowid(db());
    }
    ids.emplace(key, id);
    return id;
  }

  sqlite3_stmt *addValue_ = nullptr, *findValue_ = nullptr, *upsertCell_ = nullptr;
  std::unordered_map<std::string, sqlite3_int64> ids_[2];
  sqlite3_int64 positions_[2] = {0, 0};
};

}  // namespace bench
