#pragma once
// The equation engine over the stores of a session's attached databases. A name is the
// object of the first database, in the order they were attached, that holds it; its cells
// are read from that database, and its dimensions' values are those of that database's
// dimensions. It keeps what it has looked up, so one is made for one
// command (a compile, or a page) and then dropped.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CellSource.h"
#include "NameResolver.h"
#include "Store.h"

namespace divoze::expr {

class AttachedStores : public NameResolver, public CellSource {
 public:
  explicit AttachedStores(std::vector<store::Store*> stores);

  std::optional<NameInfo> Resolve(std::string_view name) const override;
  std::optional<std::string> ValueOf(std::string_view object, std::string_view dimension,
                                     std::string_view value) const override;
  // One read of the store per call: the points' value texts are turned into value ids
  // (each distinct one once), and a point with a value its dimension lacks is NA.
  std::vector<wire::Value> Cells(const std::string& object, const std::vector<Point>& points) override;

 private:
  struct Held {
    store::Store* store = nullptr;
    store::ObjectInfo info;
  };
  const Held* Find(std::string_view name) const;
  std::optional<store::ValueId> IdOf(store::Store& s, store::ObjectId dimension, const std::string& value);

  std::vector<store::Store*> stores_;
  mutable std::map<std::string, std::optional<Held>> objects_;  // by upper-case name
  std::map<std::pair<store::ObjectId, std::string>, std::optional<store::ValueId>> ids_;
};

}  // namespace divoze::expr
