#include "CellTable.h"

#include <sqlite3.h>

#include <charconv>
#include <limits>

namespace divoze::store {

std::string CoordinatesKey(const Coordinates& at) {
  std::string key;
  for (std::size_t i = 0; i < at.size(); ++i) {
    if (i) key += ',';
    key += std::to_string(at[i]);
  }
  return key;
}

Coordinates ParseCoordinatesKey(const std::string& key) {
  Coordinates at;
  const char* p = key.data();
  const char* end = p + key.size();
  while (p < end) {
    ValueId id = 0;
    auto [next, ec] = std::from_chars(p, end, id);
    if (ec != std::errc()) break;
    at.push_back(id);
    p = next < end ? next + 1 : next;
  }
  return at;
}

CellTable::CellTable(sqlite3* db)
    : db_(db),
      putValue_(db, "INSERT INTO cells(object, coords, value) VALUES(?1, ?2, ?3) ON CONFLICT(object, coords)"
                    " DO UPDATE SET value = excluded.value, target = NULL RETURNING id"),
      putTarget_(db, "INSERT INTO cells(object, coords, target) VALUES(?1, ?2, ?3) ON CONFLICT(object, coords)"
                     " DO UPDATE SET target = excluded.target, value = NULL RETURNING id"),
      insertCoord_(db, "INSERT OR IGNORE INTO cell_coords(value, cell) VALUES(?1, ?2)"),
      get_(db, "SELECT value FROM cells WHERE object = ?1 AND coords = ?2"),
      getTarget_(db, "SELECT target FROM cells WHERE object = ?1 AND coords = ?2"),
      find_(db, "SELECT id FROM cells WHERE object = ?1 AND coords = ?2"),
      deleteCell_(db, "DELETE FROM cells WHERE id = ?1"),
      deleteCoord_(db, "DELETE FROM cell_coords WHERE value = ?1 AND cell = ?2"),
      withValue_(db, "SELECT c.id, c.coords FROM cell_coords k JOIN cells c ON c.id = k.cell WHERE k.value = ?1"),
      withTarget_(db, "SELECT id, coords FROM cells WHERE target = ?1"),
      ofObject_(db, "SELECT id, coords FROM cells WHERE object = ?1"),
      count_(db, "SELECT count(*) FROM cells WHERE object = ?1") {}

namespace {

// Binds a cell value: whole numbers as integers, other numbers as reals, texts as texts.
void BindValue(Statement::Use& q, int i, const wire::Value& v) {
  switch (v.type) {
    case wire::FieldType::Boolean: q.Bind(i, v.boolean ? 1 : 0); break;
    case wire::FieldType::Date:
    case wire::FieldType::Long: q.Bind(i, static_cast<std::int64_t>(v.integer)); break;
    case wire::FieldType::Single: q.Bind(i, static_cast<double>(v.single)); break;
    case wire::FieldType::Double: q.Bind(i, v.dbl); break;
    case wire::FieldType::ID:
    case wire::FieldType::String: q.Bind(i, v.text); break;
  }
}

wire::Value ReadValue(const Statement::Use& q, int i) {
  switch (q.Type(i)) {
    case SQLITE_INTEGER: {
      const std::int64_t n = q.Int(i);
      if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
        return wire::Value::Long(static_cast<std::int32_t>(n));
      return wire::Value::Double(static_cast<double>(n));
    }
    case SQLITE_FLOAT: return wire::Value::Double(q.Real(i));
    case SQLITE_NULL: return wire::Value::NA(wire::FieldType::String);
    default: return wire::Value::String(q.Text(i));
  }
}

}  // namespace

void CellTable::IndexCell(std::int64_t cell, const Coordinates& at) {
  for (ValueId v : at) {
    auto q = insertCoord_.Start();
    q.Bind(1, v).Bind(2, cell).Run();
  }
}

std::vector<std::pair<std::int64_t, std::string>> CellTable::Collect(Statement& s, std::int64_t id) {
  auto q = s.Start();
  q.Bind(1, id);
  std::vector<std::pair<std::int64_t, std::string>> cells;
  while (q.Step()) cells.emplace_back(q.Int(0), q.Text(1));
  return cells;
}

void CellTable::Remove(const std::vector<std::pair<std::int64_t, std::string>>& cells) {
  for (const auto& [cell, key] : cells) {
    for (ValueId v : ParseCoordinatesKey(key)) {
      auto q = deleteCoord_.Start();
      q.Bind(1, v).Bind(2, cell).Run();
    }
    auto q = deleteCell_.Start();
    q.Bind(1, cell).Run();
  }
}

void CellTable::RemoveAt(ObjectId object, const std::string& key) {
  std::vector<std::pair<std::int64_t, std::string>> cells;
  {
    auto q = find_.Start();
    if (q.Bind(1, object).Bind(2, key).Step()) cells.emplace_back(q.Int(0), key);
  }
  Remove(cells);
}

void CellTable::Set(ObjectId object, const Coordinates& at, const wire::Value& value) {
  const std::string key = CoordinatesKey(at);
  if (value.na) return RemoveAt(object, key);
  std::int64_t cell = 0;
  {
    auto q = putValue_.Start();
    q.Bind(1, object).Bind(2, key);
    BindValue(q, 3, value);
    q.Step();
    cell = q.Int(0);
  }
  IndexCell(cell, at);
}

wire::Value CellTable::Get(ObjectId object, const Coordinates& at) {
  auto q = get_.Start();
  q.Bind(1, object).Bind(2, CoordinatesKey(at));
  if (!q.Step()) return wire::Value::NA(wire::FieldType::String);
  return ReadValue(q, 0);
}

std::vector<wire::Value> CellTable::Page(ObjectId object, const std::vector<Coordinates>& page) {
  std::vector<wire::Value> out;
  out.reserve(page.size());
  for (const Coordinates& at : page) out.push_back(Get(object, at));
  return out;
}

void CellTable::SetTarget(ObjectId object, const Coordinates& at, std::optional<ValueId> target) {
  const std::string key = CoordinatesKey(at);
  if (!target) return RemoveAt(object, key);
  std::int64_t cell = 0;
  {
    auto q = putTarget_.Start();
    q.Bind(1, object).Bind(2, key).Bind(3, *target).Step();
    cell = q.Int(0);
  }
  IndexCell(cell, at);
}

std::vector<std::optional<ValueId>> CellTable::Targets(ObjectId object, const std::vector<Coordinates>& page) {
  std::vector<std::optional<ValueId>> out;
  out.reserve(page.size());
  for (const Coordinates& at : page) {
    auto q = getTarget_.Start();
    q.Bind(1, object).Bind(2, CoordinatesKey(at));
    if (q.Step() && !q.IsNull(0)) out.emplace_back(q.Int(0));
    else out.emplace_back(std::nullopt);
  }
  return out;
}

void CellTable::DeleteWithValue(ValueId value) {
  Remove(Collect(withValue_, value));
  Remove(Collect(withTarget_, value));
}

void CellTable::DeleteOf(ObjectId object) {
  Remove(Collect(ofObject_, object));
}

std::int64_t CellTable::Count(ObjectId object) {
  auto q = count_.Start();
  q.Bind(1, object).Step();
  return q.Int(0);
}

}  // namespace divoze::store
