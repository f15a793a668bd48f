/*
 * Finds names across several stores and reads cells from the store that holds the object. Resolve,
 * ValueOf and Cells all begin with Find, which picks the store and remembers it, and then put
 * their questions to that store alone. The caches are never refreshed and have no lock, though
 * even the const methods fill them, so an instance must not be shared between threads.
 */
#include "AttachedStores.h"

#include "Lexer.h"

namespace divoze::expr {

AttachedStores::AttachedStores(std::vector<store::Store*> stores) : stores_(std::move(stores)) {}

// A miss is cached as an empty optional, so an unknown name is searched for only once. The pointer
// returned stays valid as long as this object, because map nodes do not move and no entry is
// erased.
const AttachedStores::Held* AttachedStores::Find(std::string_view name) const {
  const std::string key = UpperCase(name);
  auto it = objects_.find(key);
  if (it == objects_.end()) {
    std::optional<Held> found;
    for (store::Store* s : stores_) {
      if (std::optional<store::ObjectInfo> info = s->Object(name)) {
        found = Held{s, std::move(*info)};
        break;
      }
    }
    it = objects_.emplace(key, std::move(found)).first;
  }
  return it->second ? &*it->second : nullptr;
}

std::optional<NameInfo> AttachedStores::Resolve(std::string_view name) const {
  const Held* h = Find(name);
  if (!h) return std::nullopt;
  // An object whose kind the engine does not know counts as unresolved, even though a store holds
  // it.
  std::optional<ObjectKind> kind = ObjectKindNamed(h->info.definition.kind);
  if (!kind) return std::nullopt;
  return NameInfo{*kind, h->info.name, h->info.definition.dataType, h->info.dimensionNames,
                  h->info.definition.equation};
}

std::optional<std::string> AttachedStores::ValueOf(std::string_view object, std::string_view dimension,
                                                   std::string_view value) const {
  const Held* h = Find(object);
  if (!h) return std::nullopt;
  const std::vector<std::string>& names = h->info.dimensionNames;
  const std::vector<store::ObjectId>& ids = h->info.definition.dimensions;
  // Names and ids run in parallel: the name at i belongs to the id at i.
  for (std::size_t i = 0; i < names.size() && i < ids.size(); ++i) {
    if (!SameName(names[i], dimension)) continue;
    std::optional<store::ValueId> id = h->store->ValueIdOf(ids[i], value);
    return id ? h->store->ValueText(*id) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<store::ValueId> AttachedStores::IdOf(store::Store& s, store::ObjectId dimension,
                                                   const std::string& value) {
  // A value the dimension lacks is remembered too, as an empty id.
  auto [it, fresh] = ids_.try_emplace({dimension, value});
  if (fresh) it->second = s.ValueIdOf(dimension, value);
  return it->second;
}

std::vector<wire::Value> AttachedStores::Cells(const std::string& object, const std::vector<Point>& points) {
  // Every cell starts as NA, so a point skipped below needs no further handling.
  std::vector<wire::Value> out(points.size(), wire::Value::NA(wire::FieldType::String));
  const Held* h = Find(object);
  if (!h) return out;
  store::Store& s = *h->store;
  const std::vector<store::ObjectId>& dims = h->info.definition.dimensions;
  std::vector<store::Coordinates> page;
  // If point 1 of three has an unknown value, page holds two entries and from is {0, 2}, so the
  // second cell read goes to out[2].
  std::vector<std::size_t> from;  // the point each coordinates stand for
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].size() != dims.size()) continue;
    store::Coordinates at;
    for (std::size_t d = 0; d < dims.size(); ++d) {
      std::optional<store::ValueId> id = IdOf(s, dims[d], points[i][d]);
      // Leaves the coordinates short, which the size test after the loop takes as the sign to skip
      // this point.
      if (!id) break;
      at.push_back(*id);
    }
    if (at.size() != dims.size()) continue;
    page.push_back(std::move(at));
    from.push_back(i);
  }
  if (page.empty()) return out;
  if (ObjectKindNamed(h->info.definition.kind) == ObjectKind::Relation) {
    // Many cells may point to the same target, so each target's text is fetched once.
    std::map<store::ValueId, std::optional<std::string>> texts;
    std::vector<std::optional<store::ValueId>> targets = s.RelationValues(h->info.id, page);
    for (std::size_t k = 0; k < targets.size() && k < from.size(); ++k) {
      if (!targets[k]) continue;
      auto [it, fresh] = texts.try_emplace(*targets[k]);
      if (fresh) it->second = s.ValueText(*targets[k]);
      if (it->second) out[from[k]] = wire::Value::String(*it->second);
    }
  } else {
    std::vector<wire::Value> cells = s.Cells(h->info.id, page);
    for (std::size_t k = 0; k < cells.size() && k < from.size(); ++k) out[from[k]] = std::move(cells[k]);
  }
  return out;
}

}  // namespace divoze::expr
