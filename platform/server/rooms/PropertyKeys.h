#pragma once
// The one table of the property keys the server knows: every key the administrator reads
// or writes through vdl.GetProperty and vdl.SetProperty, with how a value is taken. A key
// that is not here is refused by vdl.SetProperty; a locked key is shown but never set by
// it (it follows from the object's definition, or another program keeps it).
#include <optional>
#include <string>
#include <string_view>

namespace divoze {

enum class PropertyValueKind {
  Text,     // kept as given
  Boolean,  // taken as YES, NO, TRUE or FALSE in any case, kept as YES or NO
};

struct PropertyKey {
  const char* key;  // upper case
  PropertyValueKind kind;
  bool locked;
};

// The key's entry (any case), or nullptr for a key the server does not know.
const PropertyKey* FindPropertyKey(std::string_view key);

// The value as the key keeps it: a Boolean key's YES or NO; nothing when the value does not
// suit the key.
std::optional<std::string> StoredPropertyValue(const PropertyKey& key, std::string_view value);

}  // namespace divoze
