/*
 * Finds texts in the compiled table by binary search, which works only while its ids ascend.
 * Returned strings point into the table's own memory.
 */
#include "ResStrings.h"

#include <QtGlobal>
#include <algorithm>

#include "ResStringTable.h"

using resources_detail::kResEntries;
using resources_detail::kResEntryCount;
using resources_detail::ResEntry;

namespace {

const ResEntry* FindEntry(int id) {
  const ResEntry* end = kResEntries + kResEntryCount;
  const ResEntry* it = std::lower_bound(kResEntries, end, id,
                                        [](const ResEntry& e, int value) { return e.id < value; });
  // lower_bound stops at the first id not below the wanted one; in a gap that is the next larger
  // id, so the match is checked too.
  return it != end && it->id == id ? it : nullptr;
}

}  // namespace

QString GetResString(int id) {
  const ResEntry* entry = FindEntry(id);
  if (!entry) {
#ifndef NDEBUG
    qWarning("GetResString: the string table has no id %d", id);
#endif
    // A null string also reads as empty; HasResString tells a missing id from an empty text.
    return QString();
  }
  // The table is static, so the string can use its text in place.
  return QString::fromRawData(reinterpret_cast<const QChar*>(entry->text),
                              static_cast<qsizetype>(entry->length));
}

bool HasResString(int id) { return FindEntry(id) != nullptr; }

std::vector<int> ResStringIds() {
  std::vector<int> ids;
  ids.reserve(kResEntryCount);
  for (std::size_t i = 0; i < kResEntryCount; ++i) ids.push_back(kResEntries[i].id);
  return ids;
}
