/*
 * Reads and writes hierarchies in three tables, linked by the hierarchy id that Put returns.
 * Levels and places are upserted under that id, so setting one twice leaves the later state. A
 * place may have no parent, stored as NULL, and that is how a value stands at the top. The
 * deleting methods clear the dependent rows themselves: DeleteValue goes by value across
 * hierarchies, DeleteOf by dimension through the ids of its hierarchies.
 */
#include "HierarchyTable.h"

#include "Lexer.h"

namespace divoze::store {

HierarchyTable::HierarchyTable(sqlite3* db)
    : db_(db),
      insert_(db, "INSERT INTO hierarchies(dimension, name, name_key, description, is_default)"
                  " VALUES(?1, ?2, ?3, ?4, ?5)"),
      update_(db, "UPDATE hierarchies SET description = ?2, is_default = ?3 WHERE id = ?1"),
      clearDefault_(db, "UPDATE hierarchies SET is_default = 0 WHERE dimension = ?1 AND id <> ?2"),
      find_(db, "SELECT id FROM hierarchies WHERE dimension = ?1 AND name_key = ?2"),
      ofDimension_(db, "SELECT id, name, description, is_default FROM hierarchies WHERE dimension = ?1 ORDER BY id"),
      setLevel_(db, "INSERT INTO hierarchy_levels(hierarchy, level, name) VALUES(?1, ?2, ?3)"
                    " ON CONFLICT(hierarchy, level) DO UPDATE SET name = ?3"),
      levels_(db, "SELECT level, name FROM hierarchy_levels WHERE hierarchy = ?1 ORDER BY level"),
      setPlace_(db, "INSERT INTO hierarchy_values(hierarchy, value, parent, ord, level) VALUES(?1, ?2, ?3, ?4, ?5)"
                    " ON CONFLICT(hierarchy, value) DO UPDATE SET parent = ?3, ord = ?4, level = ?5"),
      place_(db, "SELECT parent, ord, level FROM hierarchy_values WHERE hierarchy = ?1 AND value = ?2"),
      children_(db, "SELECT value FROM hierarchy_values WHERE hierarchy = ?1 AND parent = ?2 ORDER BY ord, value"),
      deleteValue_(db, "DELETE FROM hierarchy_values WHERE value = ?1"),
      orphan_(db, "UPDATE hierarchy_values SET parent = NULL WHERE parent = ?1"),
      idsOf_(db, "SELECT id FROM hierarchies WHERE dimension = ?1"),
      deleteLevels_(db, "DELETE FROM hierarchy_levels WHERE hierarchy = ?1"),
      deleteValues_(db, "DELETE FROM hierarchy_values WHERE hierarchy = ?1"),
      deleteOf_(db, "DELETE FROM hierarchies WHERE dimension = ?1") {}

HierarchyId HierarchyTable::Put(ObjectId dimension, std::string_view name, std::string_view description,
                                bool isDefault) {
  HierarchyId id = 0;
  // An existing hierarchy keeps the spelling it was made with: a Put of GEO where Geo exists
  // changes the description and flag, not the name.
  if (std::optional<HierarchyId> found = Find(dimension, name)) {
    id = *found;
    auto q = update_.Start();
    q.Bind(1, id).Bind(2, description).Bind(3, isDefault ? 1 : 0).Run();
  } else {
    auto q = insert_.Start();
    q.Bind(1, dimension).Bind(2, name).Bind(3, UpperCase(name)).Bind(4, description).Bind(5, isDefault ? 1 : 0).Run();
    // Read straight after the insert, as a further insert on the connection would replace it.
    id = LastInsertId(db_);
  }
  // Runs last because it spares the row by its id. Without the flag no other row is touched, so a
  // dimension may have no default at all.
  if (isDefault) {
    auto q = clearDefault_.Start();
    q.Bind(1, dimension).Bind(2, id).Run();
  }
  return id;
}

std::optional<HierarchyId> HierarchyTable::Find(ObjectId dimension, std::string_view name) {
  auto q = find_.Start();
  q.Bind(1, dimension).Bind(2, UpperCase(name));
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

std::vector<HierarchyInfo> HierarchyTable::OfDimension(ObjectId dimension) {
  auto q = ofDimension_.Start();
  q.Bind(1, dimension);
  std::vector<HierarchyInfo> out;
  while (q.Step()) out.push_back(HierarchyInfo{q.Int(0), q.Text(1), q.Text(2), q.Int(3) != 0});
  return out;
}

void HierarchyTable::SetLevel(HierarchyId hierarchy, int level, std::string_view name) {
  auto q = setLevel_.Start();
  q.Bind(1, hierarchy).Bind(2, level).Bind(3, name).Run();
}

std::vector<std::pair<int, std::string>> HierarchyTable::Levels(HierarchyId hierarchy) {
  auto q = levels_.Start();
  q.Bind(1, hierarchy);
  std::vector<std::pair<int, std::string>> out;
  while (q.Step()) out.emplace_back(static_cast<int>(q.Int(0)), q.Text(1));
  return out;
}

void HierarchyTable::SetPlace(HierarchyId hierarchy, ValueId value, const HierarchyPlace& place) {
  auto q = setPlace_.Start();
  q.Bind(1, hierarchy).Bind(2, value);
  // A parameter left unbound is NULL to SQLite, which marks a top value; this relies on Start
  // leaving no binding of an earlier call.
  if (place.parent) q.Bind(3, *place.parent);
  q.Bind(4, place.order).Bind(5, place.level).Run();
}

std::optional<HierarchyPlace> HierarchyTable::Place(HierarchyId hierarchy, ValueId value) {
  auto q = place_.Start();
  q.Bind(1, hierarchy).Bind(2, value);
  // No row means the value has no place in the hierarchy, which differs from a place whose parent
  // is empty.
  if (!q.Step()) return std::nullopt;
  HierarchyPlace p;
  if (!q.IsNull(0)) p.parent = q.Int(0);
  p.order = q.Real(1);
  p.level = static_cast<int>(q.Int(2));
  return p;
}

std::vector<ValueId> HierarchyTable::Children(HierarchyId hierarchy, ValueId parent) {
  auto q = children_.Start();
  // Top values cannot be asked for here, since a NULL parent equals no id.
  q.Bind(1, hierarchy).Bind(2, parent);
  std::vector<ValueId> out;
  while (q.Step()) out.push_back(q.Int(0));
  return out;
}

void HierarchyTable::DeleteValue(ValueId value) {
  // With 7 under 3 and 9 under 7, deleting 7 removes its own places and then clears the parent of
  // 9, whose order and level stay as they were.
  for (Statement* s : {&deleteValue_, &orphan_}) {
    auto q = s->Start();
    q.Bind(1, value).Run();
  }
}

void HierarchyTable::DeleteOf(ObjectId dimension) {
  // The ids are gathered while the hierarchies rows still exist, as levels and places are deleted
  // by hierarchy id and not by dimension.
  std::vector<HierarchyId> ids;
  {
    auto q = idsOf_.Start();
    q.Bind(1, dimension);
    while (q.Step()) ids.push_back(q.Int(0));
  }
  for (HierarchyId id : ids) {
    for (Statement* s : {&deleteLevels_, &deleteValues_}) {
      auto q = s->Start();
      q.Bind(1, id).Run();
    }
  }
  auto q = deleteOf_.Start();
  q.Bind(1, dimension).Run();
}

}  // namespace divoze::store
