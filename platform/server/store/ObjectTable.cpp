/*
 * Keeps objects in the tables objects, object_dims and object_support, through statements that the
 * constructor sets up and the methods start, bind and step. Look-ups by name go through the
 * upper-cased name_key, so "Sales" and "SALES" are one object, and both forms of Find hand their
 * bound statement to Read, which adds the dimensions. No method opens a transaction: a caller that
 * needs the several statements of Insert or Delete to stand or fall together must hold one around
 * them.
 */
#include "ObjectTable.h"

#include "Lexer.h"

namespace divoze::store {

namespace {
// Read counts on this order: id is column 0, width 4 and installed 9. A new column belongs at the
// end, or Read's numbers must move with it.
constexpr const char* kColumns =
    "id, name, kind, data_type, width, storage_class, sparsity, ld, equation, installed FROM objects";
std::string Select(const char* where) { return std::string("SELECT ") + kColumns + " WHERE " + where; }

// How many keys one look-up of HeldKeys takes.
constexpr int kKeysAtOnce = 256;
std::string HeldKeysSql() {
  std::string sql = "SELECT name_key FROM objects WHERE name_key IN (?1";
  for (int i = 2; i <= kKeysAtOnce; ++i) sql += ",?" + std::to_string(i);
  return sql + ")";
}
}  // namespace

ObjectTable::ObjectTable(sqlite3* db)
    : db_(db),
      byKey_(db, Select("name_key = ?1").c_str()),
      byId_(db, Select("id = ?1").c_str()),
      kindByKey_(db, "SELECT id, kind FROM objects WHERE name_key = ?1"),
      insert_(db, "INSERT INTO objects(name, name_key, kind, data_type, width, storage_class, sparsity, ld, equation,"
                  " installed) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
      insertDim_(db, "INSERT INTO object_dims(object, position, dimension) VALUES(?1, ?2, ?3)"),
      rename_(db, "UPDATE objects SET name = ?2, name_key = ?3 WHERE id = ?1"),
      delete_(db, "DELETE FROM objects WHERE id = ?1"),
      deleteDims_(db, "DELETE FROM object_dims WHERE object = ?1"),
      deleteSupport_(db, "DELETE FROM object_support WHERE object = ?1"),
      dims_(db, "SELECT d.dimension, o.name FROM object_dims d JOIN objects o ON o.id = d.dimension"
                " WHERE d.object = ?1 ORDER BY d.position"),
      names_(db, "SELECT name FROM objects WHERE kind = ?1 ORDER BY name_key"),
      allNames_(db, "SELECT name FROM objects ORDER BY name_key"),
      visibleNames_(db, "SELECT name FROM objects o WHERE kind = ?1 AND NOT EXISTS (SELECT 1 FROM object_props p"
                        " WHERE p.object = o.id AND p.key = 'USERDATA' AND p.value = 'NO' COLLATE NOCASE) ORDER BY name_key"),
      allVisibleNames_(db, "SELECT name FROM objects o WHERE NOT EXISTS (SELECT 1 FROM object_props p"
                           " WHERE p.object = o.id AND p.key = 'USERDATA' AND p.value = 'NO' COLLATE NOCASE) ORDER BY name_key"),
      usersOf_(db, "SELECT DISTINCT object FROM object_dims WHERE dimension = ?1"),
      setSupport_(db, "INSERT INTO object_support(object, role, name) VALUES(?1, ?2, ?3)"
                      " ON CONFLICT(object, role) DO UPDATE SET name = ?3"),
      support_(db, "SELECT role, name FROM object_support WHERE object = ?1 ORDER BY role"),
      keys_(db, "SELECT name_key FROM objects"),
      heldKeys_(db, HeldKeysSql().c_str()),
      countBound_(db, "SELECT max(id) FROM objects"),
      update_(db, "UPDATE objects SET data_type = ?2, width = ?3, storage_class = ?4, sparsity = ?5, ld = ?6,"
                  " equation = ?7, installed = ?8 WHERE id = ?1"),
      removeSupport_(db, "DELETE FROM object_support WHERE object = ?1 AND role = ?2") {}

// Steps the look-up itself, so the caller only binds the key and must not step first; no row gives
// nullopt.
std::optional<ObjectInfo> ObjectTable::Read(Statement::Use& row) {
  if (!row.Step()) return std::nullopt;
  ObjectInfo o;
  o.id = row.Int(0);
  o.name = row.Text(1);
  ObjectDefinition& d = o.definition;
  d.kind = row.Text(2);
  d.dataType = row.Text(3);
  if (!row.IsNull(4)) d.width = static_cast<int>(row.Int(4));
  d.storageClass = row.Text(5);
  d.sparsity = row.Text(6);
  d.ld = row.Text(7);
  d.equation = row.Text(8);
  d.installed = row.Int(9) != 0;
  // Id and name come from the same joined row, so dimensions[i] and dimensionNames[i] speak of the
  // same dimension.
  auto dims = dims_.Start();
  dims.Bind(1, o.id);
  while (dims.Step()) {
    d.dimensions.push_back(dims.Int(0));
    o.dimensionNames.push_back(dims.Text(1));
  }
  return o;
}

std::optional<ObjectInfo> ObjectTable::Find(std::string_view name) {
  auto q = byKey_.Start();
  q.Bind(1, UpperCase(name));
  return Read(q);
}

std::optional<ObjectInfo> ObjectTable::Find(ObjectId id) {
  auto q = byId_.Start();
  q.Bind(1, id);
  return Read(q);
}

std::optional<std::pair<ObjectId, std::string>> ObjectTable::Kind(std::string_view name) {
  auto q = kindByKey_.Start();
  q.Bind(1, UpperCase(name));
  if (!q.Step()) return std::nullopt;
  return std::make_pair(q.Int(0), q.Text(1));
}

ObjectId ObjectTable::Insert(std::string_view name, const ObjectDefinition& d) {
  {
    auto q = insert_.Start();
    q.Bind(1, name).Bind(2, UpperCase(name)).Bind(3, d.kind).Bind(4, d.dataType);
    if (d.width) q.Bind(5, *d.width);
    q.Bind(6, d.storageClass).Bind(7, d.sparsity).Bind(8, d.ld).Bind(9, d.equation).Bind(10, d.installed ? 1 : 0);
    q.Run();
  }
  const ObjectId id = LastInsertId(db_);
  // Positions count from 1: dimensions {7, 4} become the rows (id, 1, 7) and (id, 2, 4), and Read
  // gets them back in this order by position.
  for (std::size_t i = 0; i < d.dimensions.size(); ++i) {
    auto q = insertDim_.Start();
    q.Bind(1, id).Bind(2, static_cast<std::int64_t>(i + 1)).Bind(3, d.dimensions[i]).Run();
  }
  return id;
}

// Changes name and key together, as look-ups go by the key. Texts that hold the old name, such as
// those in object_support, are left as they are.
void ObjectTable::Rename(ObjectId id, std::string_view name) {
  auto q = rename_.Start();
  q.Bind(1, id).Bind(2, name).Bind(3, UpperCase(name)).Run();
}

void ObjectTable::Update(ObjectId id, const ObjectDefinition& d) {
  auto q = update_.Start();
  q.Bind(1, id).Bind(2, d.dataType);
  // Without a width NULL is written, so that a width held before goes away.
  if (d.width) q.Bind(3, *d.width);
  else q.BindNull(3);
  q.Bind(4, d.storageClass).Bind(5, d.sparsity).Bind(6, d.ld).Bind(7, d.equation).Bind(8, d.installed ? 1 : 0).Run();
}

// Clears just these three tables. The schema has no foreign keys, so properties, program lines,
// cells and values stay until their own statements delete them.
void ObjectTable::Delete(ObjectId id) {
  for (Statement* s : {&deleteDims_, &deleteSupport_, &delete_}) {
    auto q = s->Start();
    q.Bind(1, id).Run();
  }
}

std::vector<std::string> ObjectTable::Keys() {
  auto q = keys_.Start();
  std::vector<std::string> keys;
  while (q.Step()) keys.push_back(q.Text(0));
  return keys;
}

// A statement per few hundred keys rather than one per key: each statement outside a
// transaction takes and gives back the file's read lock.
std::vector<std::string> ObjectTable::HeldKeys(const std::vector<std::string>& keys) {
  // The keys must come upper-cased, as nothing folds them here. 300 keys take two rounds, 256 and
  // then 44 with 212 NULLs; a taken key that stands in both rounds is returned twice.
  std::vector<std::string> held;
  for (std::size_t from = 0; from < keys.size(); from += kKeysAtOnce) {
    auto q = heldKeys_.Start();
    for (int i = 0; i < kKeysAtOnce; ++i) {
      const std::size_t k = from + static_cast<std::size_t>(i);
      if (k < keys.size()) q.BindKept(i + 1, keys[k]);
      else q.BindNull(i + 1);  // matches nothing
    }
    while (q.Step()) held.push_back(q.Text(0));
  }
  return held;
}

// max(id) needs no count over the table and is not below the number of objects: ids 1, 2 and 9
// give 9 for three objects. An empty table gives 0.
std::int64_t ObjectTable::CountBound() {
  auto q = countBound_.Start();
  return q.Step() ? q.Int(0) : 0;
}

std::vector<std::string> ObjectTable::Names(std::string_view kind, bool visibleOnly) {
  // An object without a USERDATA property counts as visible.
  Statement& s = kind.empty() ? (visibleOnly ? allVisibleNames_ : allNames_) : (visibleOnly ? visibleNames_ : names_);
  auto q = s.Start();
  // The statements for every kind have no ?1 to bind. Insert stores a kind as handed in, so it
  // must be in upper case to be found here.
  if (!kind.empty()) q.Bind(1, UpperCase(kind));
  std::vector<std::string> names;
  while (q.Step()) names.push_back(q.Text(0));
  return names;
}

// Looks in object_dims alone, giving an object once even if the dimension stands at two of its
// positions; one that names it only in data_type is not found.
std::vector<ObjectId> ObjectTable::UsersOf(ObjectId dimension) {
  auto q = usersOf_.Start();
  q.Bind(1, dimension);
  std::vector<ObjectId> ids;
  while (q.Step()) ids.push_back(q.Int(0));
  return ids;
}

void ObjectTable::SetSupport(ObjectId id, std::string_view role, std::string_view name) {
  auto q = setSupport_.Start();
  q.Bind(1, id).Bind(2, UpperCase(role)).Bind(3, name).Run();
}

void ObjectTable::RemoveSupport(ObjectId id, std::string_view role) {
  auto q = removeSupport_.Start();
  q.Bind(1, id).Bind(2, UpperCase(role)).Run();
}

std::vector<std::pair<std::string, std::string>> ObjectTable::Support(ObjectId id) {
  auto q = support_.Start();
  q.Bind(1, id);
  std::vector<std::pair<std::string, std::string>> out;
  while (q.Step()) out.emplace_back(q.Text(0), q.Text(1));
  return out;
}

}  // namespace divoze::store
