#pragma once
// The rules of frmLvl ("Hierarchy Levels"): the levels of the shown hierarchy with their
// descriptions, read from the server and written back together on OK. A description that
// holds ">>>" (the list's separator) is refused, and so is a write the server refuses: the
// dialog then stays open with the edits.
#include <QString>
#include <QStringList>
#include <vector>

struct LevelRow {
  QString level;
  QString description;
};

// The hierarchy's levels (block 3 of vdl.HierGetInfo).
std::vector<LevelRow> LoadLevels(const QString& hierarchy);
// OK: true when the descriptions were written (the dialog closes).
bool SaveLevels(const QString& hierarchy, const QStringList& descriptions);
QString LevelsCommand(const QString& dimension, const QString& hierarchy, const QStringList& descriptions);
