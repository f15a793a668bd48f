/*
 * Both overloads read the widget's entries back, refill it only when they differ from the wanted
 * ones, and then set the current entry.
 */
#include "SetupWidgets.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

void ShowItems(QComboBox* combo, const QStringList& items, int current) {
  // Lasts until the function returns, because clear() and addItems() can move the current index as
  // well.
  const QSignalBlocker block(combo);
  QStringList shown;
  for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
  if (shown != items) {
    combo->clear();
    combo->addItems(items);
  }
  // Set on every call, since a refill loses the old position; -1 leaves no entry current.
  combo->setCurrentIndex(current);
}

void ShowItems(QListWidget* list, const QStringList& items, int current) {
  const QSignalBlocker block(list);
  QStringList shown;
  for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
  if (shown != items) {
    list->clear();
    list->addItems(items);
  }
  list->setCurrentRow(current);
}
