// The store's reads and writes for the values tab of the definition window: a dimension's
// value ids in order, values put before the first one, and a hierarchy's places, levels
// and removal (Store.h).
#include "Lexer.h"
#include "Store.h"
#include "StoreWrite.h"
#include "ValuesTabStatements.h"

namespace divoze::store {

// setLevel needs (hierarchy, value) to be unique. A value that already has a place keeps its
// parent and ord and only its level changes; a value without one gets a row in which only
// hierarchy, value and level are given.
ValuesTabStatements::ValuesTabStatements(sqlite3* db)
    : valueIds(db, "SELECT id FROM dim_values WHERE dimension = ?1 ORDER BY position"),
      labels(db, "SELECT id, short_label, long_label FROM dim_values WHERE dimension = ?1 ORDER BY position"),
      firstPosition(db, "SELECT min(position) FROM dim_values WHERE dimension = ?1"),
      insertAt(db, "INSERT INTO dim_values(dimension, position, value, value_key) VALUES(?1, ?2, ?3, ?4)"),
      places(db, "SELECT value, parent, ord, level FROM hierarchy_values WHERE hierarchy = ?1 ORDER BY value"),
      depth(db, "SELECT max(level) FROM hierarchy_values WHERE hierarchy = ?1"),
      setLevel(db, "INSERT INTO hierarchy_values(hierarchy, value, level) VALUES(?1, ?2, ?3)"
                   " ON CONFLICT(hierarchy, value) DO UPDATE SET level = ?3"),
      deleteLevels(db, "DELETE FROM hierarchy_levels WHERE hierarchy = ?1"),
      deletePlaces(db, "DELETE FROM hierarchy_values WHERE hierarchy = ?1"),
      deleteHierarchy(db, "DELETE FROM hierarchies WHERE id = ?1"),
      forgetSelections(db, "UPDATE selections SET hierarchy = NULL, sort = 0, limit_to = 0 WHERE hierarchy = ?1") {}

std::vector<ValueId> Store::ValueIdsInOrder(ObjectId dimension) {
  auto q = valuesTab_->valueIds.Start();
  q.Bind(1, dimension);
  std::vector<ValueId> out;
  while (q.Step()) out.push_back(q.Int(0));
  return out;
}

// A NULL label comes out as an empty string, so a caller cannot tell a label that was never set
// from an empty one; ValueTable::Labels keeps the two apart.
std::vector<std::tuple<ValueId, std::string, std::string>> Store::ValueLabelsInOrder(ObjectId dimension) {
  auto q = valuesTab_->labels.Start();
  q.Bind(1, dimension);
  std::vector<std::tuple<ValueId, std::string, std::string>> out;
  while (q.Step()) out.emplace_back(q.Int(0), q.IsNull(1) ? std::string() : q.Text(1), q.IsNull(2) ? std::string() : q.Text(2));
  return out;
}

void Store::InsertValuesFirst(std::string_view dimension, const std::vector<std::string>& values) {
  const ObjectInfo d = NeedDimension(dimension);
  // All values are checked before the write begins, so a refusal changes nothing. The look-up sees
  // stored values only: a name repeated within the list gets past it and meets the table's unique
  // key at the insert, which has no ON CONFLICT clause.
  for (const std::string& v : values) {
    if (v.empty()) Refuse("a dimension value cannot be empty");
    if (values_.Find(d.id, v)) Refuse(v + " is a value of dimension " + d.name + " already");
  }
  std::int64_t first = 1;
  {
    auto q = valuesTab_->firstPosition.Start();
    // min() over no rows still yields one row, holding NULL, so an empty dimension keeps the
    // starting value 1.
    if (q.Bind(1, d.id).Step() && !q.IsNull(0)) first = q.Int(0);
  }
  Write w(*this);
  // The block of new positions ends just below the old first one and keeps the list's order. With
  // first = 1 and two values they get -1 and 0, so positions may be zero or negative.
  std::int64_t position = first - static_cast<std::int64_t>(values.size());
  for (const std::string& v : values) {
    auto q = valuesTab_->insertAt.Start();
    q.Bind(1, d.id).Bind(2, position++).Bind(3, std::string_view(v)).Bind(4, std::string_view(UpperCase(v))).Run();
  }
  w.Done();
}

std::vector<std::pair<ValueId, HierarchyPlace>> Store::HierarchyPlaces(HierarchyId hierarchy) {
  auto q = valuesTab_->places.Start();
  q.Bind(1, hierarchy);
  std::vector<std::pair<ValueId, HierarchyPlace>> out;
  while (q.Step()) {
    HierarchyPlace p;
    // A NULL parent leaves p.parent as HierarchyPlace initialises it.
    if (!q.IsNull(1)) p.parent = q.Int(1);
    p.order = q.Real(2);
    p.level = static_cast<int>(q.Int(3));
    out.emplace_back(q.Int(0), p);
  }
  return out;
}

int Store::HierarchyDepth(HierarchyId hierarchy) {
  auto q = valuesTab_->depth.Start();
  q.Bind(1, hierarchy);
  // Without the NULL test a hierarchy with no places would not be told apart, since max() returns
  // a row even then; its depth is 0.
  return q.Step() && !q.IsNull(0) ? static_cast<int>(q.Int(0)) : 0;
}

void Store::SetValueLevels(HierarchyId hierarchy, const std::vector<std::pair<ValueId, int>>& levels) {
  // One Write spans the loop, so a failure at a later value also undoes the levels set before it.
  Write w(*this);
  for (const auto& [value, level] : levels) {
    auto q = valuesTab_->setLevel.Start();
    q.Bind(1, hierarchy).Bind(2, value).Bind(3, level).Run();
  }
  w.Done();
}

void Store::SetHierarchyLevelNames(HierarchyId hierarchy, const std::vector<std::string>& names) {
  Write w(*this);
  {
    // The old names go first, or a shorter list would leave the deeper levels' names behind.
    // Levels count from 1: two names become levels 1 and 2, and an empty list leaves none.
    auto q = valuesTab_->deleteLevels.Start();
    q.Bind(1, hierarchy).Run();
  }
  for (std::size_t i = 0; i < names.size(); ++i) hierarchies_.SetLevel(hierarchy, static_cast<int>(i + 1), names[i]);
  w.Done();
}

void Store::DeleteHierarchy(HierarchyId hierarchy) {
  // The hierarchy's own row is deleted last, so that no step leaves levels, places or selections
  // pointing at a row that is gone. One loop can serve all four statements because each takes the
  // hierarchy as ?1.
  Write w(*this);
  // A saved selection that was sorted or limited by it is no longer.
  for (Statement* s : {&valuesTab_->deleteLevels, &valuesTab_->deletePlaces, &valuesTab_->forgetSelections,
                       &valuesTab_->deleteHierarchy}) {
    auto q = s->Start();
    q.Bind(1, hierarchy).Run();
  }
  w.Done();
}

}  // namespace divoze::store
