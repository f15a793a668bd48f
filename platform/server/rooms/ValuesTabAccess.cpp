/*
 * Resolves names into a dimension and what hangs on it, and refuses those that do not fit.
 * ObjectHolder picks the database, DimensionIn reads the object there and checks its kind, and the
 * Need functions turn a missing result into a refusal. The DimensionRef they return is then handed
 * to the support and hierarchy look-ups, which ask the store again at each call.
 */
#include "ValuesTabAccess.h"

#include "Database.h"
#include "Interpreter.h"
#include "LibUserDatabases.h"
#include "Lexer.h"
#include "Store.h"

namespace divoze {

store::Store& DimensionRef::store() const { return db->store(); }

DimensionRef DimensionIn(Database& db, std::string_view name) {
  std::optional<store::ObjectInfo> o = db.store().Object(name);
  if (!o || o->definition.kind != "DIMENSION")
    Refuse(std::string(name) + " is not a dimension of database " + db.name());
  return DimensionRef{&db, std::move(*o)};
}

std::optional<DimensionRef> FindDimension(Exec& x, std::string_view name) {
  // The holder found for the name decides: when its object is of another kind, DimensionIn
  // refuses, and no other database is tried.
  Database* db = ObjectHolder(x, name);
  if (!db) return std::nullopt;
  return DimensionIn(*db, name);
}

DimensionRef NeedDimension(Exec& x, std::string_view name) {
  std::optional<DimensionRef> d = FindDimension(x, name);
  if (!d) Refuse(std::string(name) + " is not a dimension of any attached database");
  return *d;
}

DimensionRef NeedWritableDimension(Exec& x, std::string_view name) {
  DimensionRef d = NeedDimension(x, name);
  if (d.db->readOnly()) Refuse("database " + d.db->name() + " is attached read-only");
  return d;
}

std::string SupportOf(const DimensionRef& d, std::string_view role) {
  // The support list can still name an object that is gone, so the name counts only while KindOf
  // finds it.
  for (const auto& [r, name] : d.store().Support(d.info.id))
    if (SameName(r, role)) return d.store().KindOf(name) ? name : std::string();
  return {};
}

std::optional<store::HierarchyInfo> FindHierarchy(const DimensionRef& d, std::string_view name) {
  for (store::HierarchyInfo& h : d.store().Hierarchies(d.info.id))
    if (SameName(h.name, name)) return std::move(h);
  return std::nullopt;
}

store::HierarchyInfo NeedHierarchy(const DimensionRef& d, std::string_view name) {
  std::optional<store::HierarchyInfo> h = FindHierarchy(d, name);
  if (!h) Refuse(d.info.name + " has no hierarchy " + std::string(name));
  return *h;
}

ValueColumn ColumnOf(const DimensionRef& d, std::string_view object) {
  if (SameName(object, d.info.name)) return ValueColumn::Value;
  static const std::pair<const char*, ValueColumn> kRoles[] = {{"LONGLABELVAR", ValueColumn::LongLabel},
                                                                {"SHORTLABELVAR", ValueColumn::ShortLabel},
                                                                {"PARENTREL", ValueColumn::Parent},
                                                                {"ORDER", ValueColumn::Order}};
  // Matches by the name registered for a role, so an object in none of the listed roles gives
  // None; unlike SupportOf, it does not ask whether the object still exists.
  for (const auto& [role, name] : d.store().Support(d.info.id))
    for (const auto& [r, column] : kRoles)
      if (SameName(role, r) && SameName(name, object)) return column;
  return ValueColumn::None;
}

}  // namespace divoze
