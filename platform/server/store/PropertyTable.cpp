/*
 * Reads and writes the properties of objects, one value per object and key. Keys are upper-cased
 * on the way in, so "userdata" and "USERDATA" are one property, while values are kept as given.
 */
#include "PropertyTable.h"

#include "Lexer.h"

namespace divoze::store {

PropertyTable::PropertyTable(sqlite3* db)
    : get_(db, "SELECT value FROM object_props WHERE object = ?1 AND key = ?2"),
      set_(db, "INSERT INTO object_props(object, key, value) VALUES(?1, ?2, ?3)"
               " ON CONFLICT(object, key) DO UPDATE SET value = ?3"),
      remove_(db, "DELETE FROM object_props WHERE object = ?1 AND key = ?2"),
      all_(db, "SELECT key, value FROM object_props WHERE object = ?1 ORDER BY key"),
      deleteOf_(db, "DELETE FROM object_props WHERE object = ?1"),
      namesHolding_(db, "SELECT o.name FROM objects o JOIN object_props p ON p.object = o.id AND p.key = ?2"
                        " WHERE o.kind = ?1 AND upper(p.value) = ?3 ORDER BY o.name_key") {}

// nullopt means that the object has no such property; an empty value comes back as an empty
// string.
std::optional<std::string> PropertyTable::Get(ObjectId object, std::string_view key) {
  auto q = get_.Start();
  q.Bind(1, object).Bind(2, UpperCase(key));
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

void PropertyTable::Set(ObjectId object, std::string_view key, std::string_view value) {
  auto q = set_.Start();
  q.Bind(1, object).Bind(2, UpperCase(key)).Bind(3, value).Run();
}

void PropertyTable::Remove(ObjectId object, std::string_view key) {
  auto q = remove_.Start();
  q.Bind(1, object).Bind(2, UpperCase(key)).Run();
}

std::vector<std::pair<std::string, std::string>> PropertyTable::All(ObjectId object) {
  auto q = all_.Start();
  q.Bind(1, object);
  std::vector<std::pair<std::string, std::string>> out;
  while (q.Step()) out.emplace_back(q.Text(0), q.Text(1));
  return out;
}

// The kind is matched as given, so it must be in the spelling stored with the object. Since Set
// keeps a value's case, the statement folds the stored side with upper(): a stored "no" is found
// by "NO".
std::vector<std::string> PropertyTable::NamesHolding(std::string_view kind, std::string_view key,
                                                    std::string_view value) {
  auto q = namesHolding_.Start();
  q.Bind(1, kind).Bind(2, UpperCase(key)).Bind(3, UpperCase(value));
  std::vector<std::string> out;
  while (q.Step()) out.push_back(q.Text(0));
  return out;
}

void PropertyTable::DeleteOf(ObjectId object) {
  auto q = deleteOf_.Start();
  q.Bind(1, object).Run();
}

}  // namespace divoze::store
