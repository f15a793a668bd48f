/*
 * Replaces the connection and value-list tables with free slots and turns a server answer into a
 * usable page size.
 */
#include "SessionTables.h"

#include <cmath>

QVector<AttachedDatabase> g_aAttachedDbs;
QVector<LoaderSlot> g_aLoaderSlots;
QVector<EditorSlot> g_aEditorSlots;
QVector<TableSlot> g_aTableSlots;
QVector<VListInfo> g_aVLists;
int g_iMaxFetch = kDefaultMaxFetch;

void ResetConnectionTables() {
  g_aAttachedDbs = QVector<AttachedDatabase>(3);
  g_aLoaderSlots = QVector<LoaderSlot>(3);
  g_aEditorSlots = QVector<EditorSlot>(3);
}

void ResetVListTables() { g_aVLists = QVector<VListInfo>(2); }

int MaxFetchFrom(const QVariant& answer) {
  bool ok = false;
  double value = 0.0;
  switch (answer.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
      value = answer.toDouble(&ok);
      break;
    case QMetaType::QString:
      value = answer.toString().trimmed().toDouble(&ok);
      break;
    default:
      break;
  }
  if (!ok || !std::isfinite(value)) return kDefaultMaxFetch;
  // Rounding comes before the range test, so 0.6 becomes 1 and is accepted, while 0.4 becomes 0
  // and gives 100. Testing the double first keeps the cast to int within range.
  double rounded = std::nearbyint(value);
  if (rounded < 1.0 || rounded > 32767.0) return kDefaultMaxFetch;
  return static_cast<int>(rounded);
}
