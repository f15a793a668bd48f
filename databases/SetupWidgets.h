#pragma once
// What the setup windows do to show their logic's lists: the entries (replaced only when
// they differ, so that nothing flickers) and the current one, without raising the widget's
// own change signals, which stand for the user's choices.
#include <QStringList>

class QComboBox;
class QListWidget;

void ShowItems(QComboBox* combo, const QStringList& items, int current);
void ShowItems(QListWidget* list, const QStringList& items, int current);
