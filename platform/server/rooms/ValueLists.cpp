/*
 * Orders the values of a dimension for value lists, and keeps the lists a session holds in step
 * when a value is deleted or renamed. SortedValueIds pairs each value id with a text key for the
 * chosen field, sorts the pairs and returns the ids. The lists hold ids, not texts, so a rename
 * can only affect a list's order.
 */
#include "ValueLists.h"

#include <algorithm>
#include <unordered_map>

#include "Lexer.h"
#include "Session.h"
#include "Store.h"

namespace divoze {

namespace {

// The sort key of each value, in the dimension's order.
std::vector<std::pair<store::ValueId, std::string>> Keys(store::Store& st, store::ObjectId dimension,
                                                         const ValueListSort& sort) {
  std::vector<std::pair<store::ValueId, std::string>> keys;
  switch (sort.field) {
    case 1:
      keys = st.ValueEntries(dimension);
      break;
    case 2: {
      keys = st.ValueEntries(dimension);
      // Parents come as ids, so the texts are set aside first; the loop further down overwrites
      // the keys that held them.
      std::unordered_map<store::ValueId, std::string> texts;
      for (const auto& [id, text] : keys) texts.emplace(id, text);
      std::unordered_map<store::ValueId, std::string> parents;
      // Without a hierarchy, or for a value without a parent, the key is empty. Such values sort
      // first when ascending and keep the dimension's order among themselves.
      if (sort.hierarchy)
        for (const auto& [id, place] : st.HierarchyPlaces(*sort.hierarchy))
          if (place.parent) parents.emplace(id, texts.count(*place.parent) ? texts[*place.parent] : std::string());
      for (auto& [id, key] : keys) {
        auto it = parents.find(id);
        key = it == parents.end() ? std::string() : it->second;
      }
      break;
    }
    case 3:
    case 4:
      for (auto& [id, shortLabel, longLabel] : st.ValueLabelsInOrder(dimension))
        keys.emplace_back(id, sort.field == 3 ? shortLabel : longLabel);
      break;
    default:
      for (store::ValueId id : st.ValueIdsInOrder(dimension)) keys.emplace_back(id, std::string());
      // Any other field means the dimension's own order; the empty keys are never compared.
      return keys;
  }
  for (auto& k : keys) k.second = UpperCase(k.second);
  return keys;
}

}  // namespace

SessionValueLists& ValueListsOf(Session& s) { return s.Local<SessionValueLists>(); }

ValueList* FindValueList(Session& s, const std::string& name) {
  auto& lists = ValueListsOf(s).lists;
  auto it = lists.find(UpperCase(name));
  // The pointer leads into the session's map and is good only while that entry exists.
  return it == lists.end() ? nullptr : &it->second;
}

std::vector<store::ValueId> SortedValueIds(store::Store& st, store::ObjectId dimension, const ValueListSort& sort) {
  std::vector<std::pair<store::ValueId, std::string>> keys = Keys(st, dimension, sort);
  if (sort.field >= 1 && sort.field <= 4) {
    const auto less = [](const auto& a, const auto& b) { return a.second < b.second; };
    const auto greater = [](const auto& a, const auto& b) { return b.second < a.second; };
    // Descending uses its own comparison instead of reversing the result, so values with equal
    // keys, such as children of one parent, keep the dimension's order both ways.
    if (sort.descending) std::stable_sort(keys.begin(), keys.end(), greater);
    else std::stable_sort(keys.begin(), keys.end(), less);
  } else if (sort.descending) {
    std::reverse(keys.begin(), keys.end());
  }
  std::vector<store::ValueId> ids;
  ids.reserve(keys.size());
  for (const auto& k : keys) ids.push_back(k.first);
  return ids;
}

void ValueDeleted(Session& s, const std::string& database, store::ObjectId dimension, store::ValueId id) {
  for (auto& [name, list] : ValueListsOf(s).lists) {
    if (list.dimension != dimension || !SameName(list.database, database)) continue;
    // Erasing one id leaves the order of the others intact, so no new sort is needed.
    auto it = std::find(list.ids.begin(), list.ids.end(), id);
    if (it != list.ids.end()) list.ids.erase(it);
  }
}

void ValueRenamed(Session& s, store::Store& st, const std::string& database, store::ObjectId dimension,
                  store::ValueId id) {
  // Reads the new text, so the store must hold the rename before this is called. A value without
  // text changes nothing.
  const std::optional<std::string> text = st.ValueText(id);
  if (!text) return;
  const std::string key = UpperCase(*text);
  for (auto& [name, list] : ValueListsOf(s).lists) {
    // Only lists sorted by the value's own text (field 1) are moved; lists of another field keep
    // their order.
    if (list.dimension != dimension || !SameName(list.database, database) || list.sort.field != 1) continue;
    auto it = std::find(list.ids.begin(), list.ids.end(), id);
    if (it == list.ids.end()) continue;
    // Taken out before the search, because its new text at the old place would break the order
    // lower_bound relies on. With A, C, F and C renamed to G, the search runs over A, F and puts G
    // last.
    list.ids.erase(it);
    // Values are unique without regard to case: the new key has one place among the others.
    const bool descending = list.sort.descending;
    const auto before = [&st, descending](store::ValueId other, const std::string& k) {
      const std::string o = UpperCase(st.ValueText(other).value_or(std::string()));
      // Follows the list's direction, since lower_bound needs the same order the list was sorted
      // in.
      return descending ? k < o : o < k;
    };
    auto at = std::lower_bound(list.ids.begin(), list.ids.end(), key, before);
    list.ids.insert(at, id);
  }
}

}  // namespace divoze
