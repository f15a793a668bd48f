/*
 * Stores and reads cells by object and coordinate key. CoordinatesKey turns value ids into a
 * fixed-width key, so a single cell is found by equality and the cells under one prefix form a
 * contiguous range. Set and Get work on the value column, SetTarget and Targets on the target
 * column of the same table. DeleteWithValue uses the key layout to delete ranges by position, and
 * has to run while dim_values and object_dims still describe the value's dimension.
 */
#include "CellTable.h"

#include <sqlite3.h>

#include <limits>
#include <utility>

namespace divoze::store {

namespace {

constexpr std::size_t kIdBytes = 8;

void PutId(std::string& key, std::uint64_t id) {
  // The most significant byte goes first, so comparing bytes compares ids: 258 becomes six 00
  // bytes, then 01 and 02.
  for (int shift = 56; shift >= 0; shift -= 8) key.push_back(static_cast<char>((id >> shift) & 0xFF));
}

// Adds one to the key read as a big-endian number, keeping its length; false when it was
// all 0xFF bytes (no key of that length follows it).
bool Increment(std::string& key) {
  // Carries from the last byte to the left: 00 FF becomes 01 00. An empty key has no byte to raise
  // and gives false as well.
  for (std::size_t i = key.size(); i-- > 0;) {
    auto& byte = reinterpret_cast<unsigned char&>(key[i]);
    if (byte != 0xFF) {
      ++byte;
      return true;
    }
    byte = 0;
  }
  return false;
}

}  // namespace

Blob CoordinatesKey(const Coordinates& at) {
  Blob key;
  key.bytes.reserve(at.size() * kIdBytes);
  for (ValueId id : at) PutId(key.bytes, static_cast<std::uint64_t>(id));
  return key;
}

Coordinates ParseCoordinatesKey(const Blob& key) {
  Coordinates at;
  at.reserve(key.bytes.size() / kIdBytes);
  for (std::size_t i = 0; i + kIdBytes <= key.bytes.size(); i += kIdBytes) {
    std::uint64_t id = 0;
    for (std::size_t b = 0; b < kIdBytes; ++b) id = (id << 8) | static_cast<unsigned char>(key.bytes[i + b]);
    at.push_back(static_cast<ValueId>(id));
  }
  return at;
}

// Both upserts clear the other column, so a cell they write holds a value or a target but not
// both. Their conflict clause needs a unique index over object and coords.
CellTable::CellTable(sqlite3* db)
    : putValue_(db, "INSERT INTO cells(object, coords, value) VALUES(?1, ?2, ?3) ON CONFLICT(object, coords)"
                    " DO UPDATE SET value = excluded.value, target = NULL"),
      putTarget_(db, "INSERT INTO cells(object, coords, target) VALUES(?1, ?2, ?3) ON CONFLICT(object, coords)"
                     " DO UPDATE SET target = excluded.target, value = NULL"),
      get_(db, "SELECT value FROM cells WHERE object = ?1 AND coords = ?2"),
      getTarget_(db, "SELECT target FROM cells WHERE object = ?1 AND coords = ?2"),
      deleteAt_(db, "DELETE FROM cells WHERE object = ?1 AND coords = ?2"),
      dimensionOf_(db, "SELECT dimension FROM dim_values WHERE id = ?1"),
      placesOf_(db, "SELECT object, position FROM object_dims WHERE dimension = ?1"),
      firstFrom_(db, "SELECT coords FROM cells WHERE object = ?1 AND coords >= ?2 ORDER BY coords LIMIT 1"),
      deleteRange_(db, "DELETE FROM cells WHERE object = ?1 AND coords >= ?2 AND coords < ?3"),
      deleteWithTarget_(db, "DELETE FROM cells WHERE target = ?1"),
      deleteOf_(db, "DELETE FROM cells WHERE object = ?1"),
      count_(db, "SELECT count(*) FROM cells WHERE object = ?1") {}

namespace {

// Binds a cell value: whole numbers as integers, other numbers as reals, texts as texts.
void BindValue(Statement::Use& q, int i, const wire::Value& v) {
  // The wire type is not kept: Boolean true and Long 1 are both bound as the integer 1, and a
  // reader cannot tell them apart.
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
      // A Long is made from 32 bits here, so 2147483647 comes back as Long and 2147483648 as
      // Double.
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

void CellTable::Set(ObjectId object, const Coordinates& at, const wire::Value& value) {
  // An NA deletes the row instead of storing a null, so Count does not count it.
  if (value.na) {
    auto q = deleteAt_.Start();
    q.Bind(1, object).Bind(2, CoordinatesKey(at)).Run();
    return;
  }
  auto q = putValue_.Start();
  q.Bind(1, object).Bind(2, CoordinatesKey(at));
  BindValue(q, 3, value);
  q.Run();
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
  if (!target) {
    auto q = deleteAt_.Start();
    q.Bind(1, object).Bind(2, CoordinatesKey(at)).Run();
    return;
  }
  auto q = putTarget_.Start();
  q.Bind(1, object).Bind(2, CoordinatesKey(at)).Bind(3, *target).Run();
}

std::vector<std::optional<ValueId>> CellTable::Targets(ObjectId object, const std::vector<Coordinates>& page) {
  std::vector<std::optional<ValueId>> out;
  out.reserve(page.size());
  for (const Coordinates& at : page) {
    auto q = getTarget_.Start();
    q.Bind(1, object).Bind(2, CoordinatesKey(at));
    // No row and a row without a target both give an empty entry, which keeps the result in step
    // with the page.
    if (q.Step() && !q.IsNull(0)) out.emplace_back(q.Int(0));
    else out.emplace_back(std::nullopt);
  }
  return out;
}

// For position 1 and value 5 over the keys (1,5), (1,7), (2,5): the first key found gives prefix
// 1, the range from (1,5) up to (1,6) goes, and the search resumes at 2, where the same happens;
// from 3 on nothing is found.
void CellTable::DeleteAtPosition(ObjectId object, std::size_t position, ValueId value) {
  // The keys are walked one prefix (the coordinates before the position) at a time: the
  // first key at or after `from` gives the next prefix there is, whose cells with the
  // value are one range of the index. So the cost goes with the prefixes present, not
  // with every cell of the object.
  std::string from;
  for (;;) {
    std::string prefix;
    {
      auto q = firstFrom_.Start();
      if (!q.Bind(1, object).Bind(2, Blob{from}).Step()) return;
      prefix = q.Bytes(0).bytes;
    }
    if (prefix.size() < (position + 1) * kIdBytes) return;  // not a key of this object's dimensions
    prefix.resize(position * kIdBytes);
    // A longer key sorts after its own prefix, so the half-open range takes in whatever
    // coordinates follow the value.
    Blob low{prefix}, high{prefix};
    PutId(low.bytes, static_cast<std::uint64_t>(value));
    PutId(high.bytes, static_cast<std::uint64_t>(value) + 1);
    {
      auto q = deleteRange_.Start();
      q.Bind(1, object).Bind(2, low).Bind(3, high).Run();
    }
    // At position 0 the prefix is empty and cannot be raised: the one range already covered the
    // whole object.
    if (!Increment(prefix)) return;
    from = std::move(prefix);
  }
}

void CellTable::DeleteWithValue(ValueId value) {
  std::vector<std::pair<ObjectId, std::size_t>> places;
  {
    auto d = dimensionOf_.Start();
    if (d.Bind(1, value).Step()) {
      auto q = placesOf_.Start();
      // object_dims counts positions from 1 and the keys from 0: position 2 becomes 1, the bytes 8
      // to 15 of a key.
      q.Bind(1, d.Int(0));
      while (q.Step()) places.emplace_back(q.Int(0), static_cast<std::size_t>(q.Int(1) - 1));
    }
  }
  for (const auto& [object, position] : places) DeleteAtPosition(object, position, value);
  auto q = deleteWithTarget_.Start();
  q.Bind(1, value).Run();
}

void CellTable::DeleteOf(ObjectId object) {
  auto q = deleteOf_.Start();
  q.Bind(1, object).Run();
}

std::int64_t CellTable::Count(ObjectId object) {
  auto q = count_.Start();
  // A count without grouping yields one row even for no cells, so the result of Step needs no
  // check.
  q.Bind(1, object).Step();
  return q.Int(0);
}

}  // namespace divoze::store
