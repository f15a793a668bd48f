/*
 * Keeps keyed settings and default relations in two tables, through statements that the
 * constructor sets up once. Settings are upserted, so setting a key again replaces its value. A
 * relation leaves here with a text id built from its row number, and the calls that take such an
 * id turn it back with NumberOf first; an id that does not parse ends there, as nothing or false,
 * without a query. AddRelation only creates the row, and SetRelation fills in its names
 * afterwards.
 */
#include "SystemTable.h"

#include <charconv>

#include "Lexer.h"

namespace divoze::store {

namespace {
constexpr const char* kIdPrefix = "REL";

// The column indexes follow the shared column order of relations_ and relation_; a change to one
// SELECT must be made in the other and here. The row must already have been stepped to.
DefaultRelation Read(Statement::Use& row) {
  return DefaultRelation{kIdPrefix + std::to_string(row.Int(0)), row.Text(1), row.Text(2), row.Text(3), row.Text(4)};
}
}  // namespace

SystemTable::SystemTable(sqlite3* db)
    : db_(db),
      value_(db, "SELECT value FROM system_state WHERE key = ?1"),
      setValue_(db, "INSERT INTO system_state(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"),
      removeValue_(db, "DELETE FROM system_state WHERE key = ?1"),
      relations_(db, "SELECT number, database, dimension1, dimension2, relation FROM default_relations ORDER BY number"),
      relation_(db, "SELECT number, database, dimension1, dimension2, relation FROM default_relations WHERE number = ?1"),
      addRelation_(db, "INSERT INTO default_relations DEFAULT VALUES"),
      setRelation_(db, "UPDATE default_relations SET database = ?2, dimension1 = ?3, dimension2 = ?4, relation = ?5"
                       " WHERE number = ?1"),
      deleteRelation_(db, "DELETE FROM default_relations WHERE number = ?1") {}

// "REL12" and "rel12" give 12. "REL" is too short, "REL12x" leaves text unread, and a number too
// large for 64 bits sets ec. from_chars accepts a minus sign, so the test for number <= 0 turns
// away "REL-3" as well as "REL0".
std::optional<std::int64_t> SystemTable::NumberOf(std::string_view id) {
  const std::size_t n = std::char_traits<char>::length(kIdPrefix);
  if (id.size() <= n || !SameName(id.substr(0, n), kIdPrefix)) return std::nullopt;
  std::int64_t number = 0;
  const char* end = id.data() + id.size();
  auto [p, ec] = std::from_chars(id.data() + n, end, number);
  if (ec != std::errc() || p != end || number <= 0) return std::nullopt;
  return number;
}

std::optional<std::string> SystemTable::Value(std::string_view key) {
  auto q = value_.Start();
  q.Bind(1, UpperCase(key));
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

void SystemTable::SetValue(std::string_view key, std::string_view value) {
  auto q = setValue_.Start();
  q.Bind(1, UpperCase(key)).Bind(2, value).Run();
}

void SystemTable::RemoveValue(std::string_view key) {
  auto q = removeValue_.Start();
  q.Bind(1, UpperCase(key)).Run();
}

std::vector<DefaultRelation> SystemTable::Relations() {
  auto q = relations_.Start();
  std::vector<DefaultRelation> out;
  while (q.Step()) out.push_back(Read(q));
  return out;
}

std::optional<DefaultRelation> SystemTable::Relation(std::string_view id) {
  const std::optional<std::int64_t> number = NumberOf(id);
  if (!number) return std::nullopt;
  auto q = relation_.Start();
  q.Bind(1, *number);
  if (!q.Step()) return std::nullopt;
  return Read(q);
}

DefaultRelation SystemTable::AddRelation() {
  {
    auto q = addRelation_.Start();
    q.Run();
  }
  // The number is that of the connection's latest insert, so it has to be read before anything
  // else inserts through db_.
  return DefaultRelation{kIdPrefix + std::to_string(LastInsertId(db_)), "", "", "", ""};
}

bool SystemTable::SetRelation(const DefaultRelation& r) {
  const std::optional<std::int64_t> number = NumberOf(r.id);
  if (!number) return false;
  auto q = setRelation_.Start();
  q.Bind(1, *number).Bind(2, r.database).Bind(3, r.dimension1).Bind(4, r.dimension2).Bind(5, r.relation).Run();
  // SQLite counts the rows the WHERE clause matched, so writing the same names again still returns
  // true.
  return Changes(db_) > 0;
}

bool SystemTable::DeleteRelation(std::string_view id) {
  const std::optional<std::int64_t> number = NumberOf(id);
  if (!number) return false;
  auto q = deleteRelation_.Start();
  q.Bind(1, *number).Run();
  return Changes(db_) > 0;
}

}  // namespace divoze::store
