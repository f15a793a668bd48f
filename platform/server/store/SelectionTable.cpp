/*
 * Keeps saved selections in SQLite through statements that the constructor prepares once and each
 * call starts afresh. Find and OfDimension share one column list, so Read can build a
 * SelectionInfo from a row of either by position. A new selection takes two steps: Insert stores
 * the dimension and name and returns the number, and Update fills in the rest. No transaction is
 * opened here, so a caller whose calls must stand or fall together brings its own.
 */
#include "SelectionTable.h"

#include "Lexer.h"

namespace divoze::store {

namespace {
// Read takes these columns by position, 0 to 10, so a column added or moved here must change there
// too. The LEFT JOIN keeps a selection that has no hierarchy; h.name is then NULL.
constexpr const char* kColumns =
    "s.number, s.dimension, s.name, s.kind, s.body, s.description, s.hierarchy, h.name, s.sort, s.limit_to,"
    " s.is_default FROM selections s LEFT JOIN hierarchies h ON h.id = s.hierarchy";

std::string Select(const char* where) { return std::string("SELECT ") + kColumns + " " + where; }
}  // namespace

SelectionTable::SelectionTable(sqlite3* db)
    : db_(db),
      insert_(db, "INSERT INTO selections(dimension, name, name_key) VALUES(?1, ?2, ?3)"),
      update_(db, "UPDATE selections SET kind = ?2, body = ?3, description = ?4, hierarchy = ?5, sort = ?6,"
                  " limit_to = ?7, is_default = ?8 WHERE number = ?1"),
      clearDefault_(db, "UPDATE selections SET is_default = 0 WHERE dimension = ?1 AND number <> ?2"),
      rename_(db, "UPDATE selections SET name = ?2, name_key = ?3 WHERE number = ?1"),
      delete_(db, "DELETE FROM selections WHERE number = ?1"),
      deleteOf_(db, "DELETE FROM selections WHERE dimension = ?1"),
      find_(db, Select("WHERE s.number = ?1").c_str()),
      ofDimension_(db, Select("WHERE s.dimension = ?1 ORDER BY s.number").c_str()),
      named_(db, "SELECT number FROM selections WHERE dimension = ?1 AND name_key = ?2") {}

// The caller must have stepped onto a row first. The result holds a value on every path, which is
// why OfDimension dereferences it without a test.
std::optional<SelectionInfo> SelectionTable::Read(Statement::Use& row) {
  SelectionInfo s;
  s.number = static_cast<int>(row.Int(0));
  s.dimension = row.Int(1);
  s.name = row.Text(2);
  s.script = row.Text(3) == "SCRIPT";
  s.text = row.Text(4);
  s.description = row.Text(5);
  // An id whose hierarchy row is gone reads as no hierarchy, because the join then gives no name.
  if (!row.IsNull(6) && !row.IsNull(7)) {
    s.hierarchy = row.Int(6);
    s.hierarchyName = row.Text(7);
  }
  s.sortByHierarchy = row.Int(8) != 0;
  s.limitToHierarchy = row.Int(9) != 0;
  s.isDefault = row.Int(10) != 0;
  return s;
}

std::vector<SelectionInfo> SelectionTable::OfDimension(ObjectId dimension) {
  auto q = ofDimension_.Start();
  q.Bind(1, dimension);
  std::vector<SelectionInfo> out;
  while (q.Step()) out.push_back(*Read(q));
  return out;
}

std::optional<SelectionInfo> SelectionTable::Find(int number) {
  auto q = find_.Start();
  q.Bind(1, number);
  if (!q.Step()) return std::nullopt;
  return Read(q);
}

std::optional<int> SelectionTable::Named(ObjectId dimension, std::string_view name) {
  auto q = named_.Start();
  // Matches on the upper-cased key that Insert and Rename store, so "east" finds "East".
  q.Bind(1, dimension).Bind(2, UpperCase(name));
  if (!q.Step()) return std::nullopt;
  return static_cast<int>(q.Int(0));
}

int SelectionTable::Insert(ObjectId dimension, std::string_view name) {
  auto q = insert_.Start();
  q.Bind(1, dimension).Bind(2, name).Bind(3, UpperCase(name)).Run();
  // SQLite keeps this id per connection, so it has to be read before another insert runs on db_.
  return static_cast<int>(LastInsertId(db_));
}

void SelectionTable::Update(const SelectionInfo& s) {
  {
    auto q = update_.Start();
    q.Bind(1, s.number).Bind(2, std::string_view(s.script ? "SCRIPT" : "VALUE")).Bind(3, s.text).Bind(4, s.description);
    // NULL is what Read takes back as no hierarchy.
    if (s.hierarchy) q.Bind(5, *s.hierarchy);
    else q.BindNull(5);
    q.Bind(6, s.sortByHierarchy ? 1 : 0).Bind(7, s.limitToHierarchy ? 1 : 0).Bind(8, s.isDefault ? 1 : 0).Run();
  }
  // Saving number 7 as the default clears the flag on the rows of s.dimension whose number is not
  // 7, so s.dimension must be the one the selection belongs to.
  if (s.isDefault) {
    auto q = clearDefault_.Start();
    q.Bind(1, s.dimension).Bind(2, s.number).Run();
  }
}

void SelectionTable::Rename(int number, std::string_view name) {
  auto q = rename_.Start();
  q.Bind(1, number).Bind(2, name).Bind(3, UpperCase(name)).Run();
}

void SelectionTable::Delete(int number) {
  auto q = delete_.Start();
  q.Bind(1, number).Run();
}

void SelectionTable::DeleteOf(ObjectId dimension) {
  auto q = deleteOf_.Start();
  q.Bind(1, dimension).Run();
}

}  // namespace divoze::store
