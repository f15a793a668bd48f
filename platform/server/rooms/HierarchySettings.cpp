/*
 * Reads and rewrites the hierarchy entries of one dimension. Each call resolves the dimension
 * first and then the hierarchy within it, so a wrong name is refused before the store is written,
 * and the store gets the names as it spells them itself. PutHierarchy takes description and
 * default flag together, so each setter passes back unchanged the one it does not mean to alter.
 */
#include "HierarchySettings.h"

#include "CommandError.h"
#include "Database.h"
#include "Store.h"
#include "ValuesTabAccess.h"

namespace divoze {

namespace {

store::ObjectInfo NeedDimension(Database& db, std::string_view dimension) { return DimensionIn(db, dimension).info; }

store::HierarchyInfo NeedHierarchy(Database& db, const store::ObjectInfo& dim, std::string_view hierarchy) {
  if (std::optional<store::HierarchyInfo> h = FindHierarchy(DimensionRef{&db, dim}, hierarchy)) return *h;
  // Relied on not to return, as no value follows it.
  Refuse(std::string(hierarchy) + " is not a hierarchy of dimension " + dim.name);
}

}  // namespace

void SetHierarchyDescription(Database& db, std::string_view dimension, std::string_view hierarchy,
                             std::string_view description) {
  const store::ObjectInfo dim = NeedDimension(db, dimension);
  const store::HierarchyInfo h = NeedHierarchy(db, dim, hierarchy);
  db.store().PutHierarchy(dim.name, h.name, description, h.isDefault);
}

void SetDefaultHierarchy(Database& db, std::string_view dimension, std::string_view hierarchy) {
  const store::ObjectInfo dim = NeedDimension(db, dimension);
  if (!hierarchy.empty()) {
    const store::HierarchyInfo h = NeedHierarchy(db, dim, hierarchy);
    db.store().PutHierarchy(dim.name, h.name, h.description, true);  // takes the flag from the others
    return;
  }
  // No name is given here, so the flagged hierarchy has to be searched for; without one, nothing
  // is written.
  for (const store::HierarchyInfo& h : db.store().Hierarchies(dim.id))
    if (h.isDefault) db.store().PutHierarchy(dim.name, h.name, h.description, false);
}

std::string DefaultHierarchy(Database& db, std::string_view dimension) {
  const store::ObjectInfo dim = NeedDimension(db, dimension);
  for (const store::HierarchyInfo& h : db.store().Hierarchies(dim.id))
    if (h.isDefault) return h.name;
  return std::string();
}

}  // namespace divoze
