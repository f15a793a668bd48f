/*
 * Stores the values of dimensions as rows of one table and finds them by name, id or position.
 * Inserts, searches and renames derive the key from the text with UpperCase, while reads return
 * the text as it was given. Append hands each text to AppendOne, which takes the position after
 * the highest one and leaves duplicates to the table's unique key. No method here opens a
 * transaction, so a caller that needs several calls to succeed or fail together must provide one.
 */
#include "ValueTable.h"

#include "Lexer.h"

namespace divoze::store {

ValueTable::ValueTable(sqlite3* db)
    : lastPosition_(db, "SELECT max(position) FROM dim_values WHERE dimension = ?1"),
      insert_(db, "INSERT INTO dim_values(dimension, position, value, value_key) VALUES(?1, ?2, ?3, ?4)"
                  " ON CONFLICT(dimension, value_key) DO NOTHING"),
      find_(db, "SELECT id FROM dim_values WHERE dimension = ?1 AND value_key = ?2"),
      text_(db, "SELECT value FROM dim_values WHERE id = ?1"),
      dimensionOf_(db, "SELECT dimension FROM dim_values WHERE id = ?1"),
      entries_(db, "SELECT id, value FROM dim_values WHERE dimension = ?1 ORDER BY position"),
      rename_(db, "UPDATE dim_values SET value = ?2, value_key = ?3 WHERE id = ?1"),
      delete_(db, "DELETE FROM dim_values WHERE id = ?1"),
      deleteOf_(db, "DELETE FROM dim_values WHERE dimension = ?1"),
      setLabels_(db, "UPDATE dim_values SET short_label = ?2, long_label = ?3 WHERE id = ?1"),
      labels_(db, "SELECT short_label, long_label FROM dim_values WHERE id = ?1"),
      firstTexts_(db, "SELECT value FROM dim_values WHERE dimension = ?1 ORDER BY position LIMIT ?2"),
      countUpTo_(db, "SELECT count(*) FROM (SELECT 1 FROM dim_values WHERE dimension = ?1 LIMIT ?2)"),
      db_(db) {}

int ValueTable::Append(ObjectId dimension, const std::vector<std::string>& values) {
  int added = 0;
  // Each value is inserted before the next is looked at, so repeats within the list are skipped
  // too: "a", "A", "b" on an empty dimension adds two.
  for (const std::string& v : values)
    if (AppendOne(dimension, v)) ++added;
  return added;
}

std::optional<ValueId> ValueTable::AppendOne(ObjectId dimension, std::string_view value) {
  std::int64_t position = 0;
  {
    auto q = lastPosition_.Start();
    // For an empty dimension max() is NULL, which SQLite reads as 0, so the first value gets
    // position 1. Deleted positions in the middle are not filled again.
    if (q.Bind(1, dimension).Step()) position = q.Int(0);
  }
  auto q = insert_.Start();
  q.Bind(1, dimension).Bind(2, position + 1).Bind(3, value).Bind(4, UpperCase(value)).Run();
  // This test must come before LastInsertId: a skipped duplicate inserts nothing, and the
  // connection would still report the id of an earlier insert.
  if (Changes(db_) == 0) return std::nullopt;
  return LastInsertId(db_);
}

std::optional<ValueId> ValueTable::Find(ObjectId dimension, std::string_view value) {
  auto q = find_.Start();
  q.Bind(1, dimension).Bind(2, UpperCase(value));
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

std::optional<std::string> ValueTable::Text(ValueId id) {
  auto q = text_.Start();
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

std::optional<ObjectId> ValueTable::DimensionOf(ValueId id) {
  auto q = dimensionOf_.Start();
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

std::vector<std::pair<ValueId, std::string>> ValueTable::Entries(ObjectId dimension) {
  auto q = entries_.Start();
  q.Bind(1, dimension);
  std::vector<std::pair<ValueId, std::string>> out;
  while (q.Step()) out.emplace_back(q.Int(0), q.Text(1));
  return out;
}

std::vector<std::string> ValueTable::Texts(ObjectId dimension) {
  std::vector<std::string> out;
  for (auto& e : Entries(dimension)) out.push_back(std::move(e.second));
  return out;
}

// SQLite takes a negative limit as no limit at all, here and in CountUpTo.
std::vector<std::string> ValueTable::FirstTexts(ObjectId dimension, std::int64_t limit) {
  auto q = firstTexts_.Start();
  q.Bind(1, dimension).Bind(2, limit);
  std::vector<std::string> out;
  while (q.Step()) out.push_back(q.Text(0));
  return out;
}

// The inner SELECT stops after `limit` rows, so the cost is bounded. With a limit of 100, a
// dimension of 40 values gives 40 and one of 5000 gives 100; a result equal to the limit therefore
// means at least that many.
std::int64_t ValueTable::CountUpTo(ObjectId dimension, std::int64_t limit) {
  auto q = countUpTo_.Start();
  q.Bind(1, dimension).Bind(2, limit);
  return q.Step() ? q.Int(0) : 0;
}

// Text and key change together, or Find would go on matching the old name. A change of case alone
// keeps the key. Unlike the insert, this update has no ON CONFLICT clause, so taking another
// value's name in the same dimension violates the unique key.
void ValueTable::Rename(ValueId id, std::string_view value) {
  auto q = rename_.Start();
  q.Bind(1, id).Bind(2, value).Bind(3, UpperCase(value)).Run();
}

void ValueTable::Delete(ValueId id) {
  auto q = delete_.Start();
  q.Bind(1, id).Run();
}

void ValueTable::DeleteOf(ObjectId dimension) {
  auto q = deleteOf_.Start();
  q.Bind(1, dimension).Run();
}

void ValueTable::SetLabels(ValueId id, std::optional<std::string> shortLabel, std::optional<std::string> longLabel) {
  auto q = setLabels_.Start();
  q.Bind(1, id);
  // An absent label is left unbound, which SQLite takes as NULL, so it clears the stored label
  // rather than keeping it. This relies on Start() handing out the statement without earlier
  // bindings.
  if (shortLabel) q.Bind(2, *shortLabel);
  if (longLabel) q.Bind(3, *longLabel);
  q.Run();
}

std::pair<std::optional<std::string>, std::optional<std::string>> ValueTable::Labels(ValueId id) {
  auto q = labels_.Start();
  q.Bind(1, id);
  std::pair<std::optional<std::string>, std::optional<std::string>> out;
  // An unknown id gives the same empty pair as a value without labels.
  if (!q.Step()) return out;
  if (!q.IsNull(0)) out.first = q.Text(0);
  if (!q.IsNull(1)) out.second = q.Text(1);
  return out;
}

}  // namespace divoze::store
