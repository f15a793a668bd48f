#pragma once
// "Hierarchy Levels": the descriptions of the shown hierarchy's levels in a two-column
// grid, written back together on OK. Its rules are frmLvlRules.h.
#include <QDialog>

class QLabel;
class QPushButton;
namespace controls {
class Grid;
}

class frmLvl : public QDialog {
  Q_OBJECT
 public:
  // hierarchy: the text of the definition window's hierarchy combo.
  explicit frmLvl(const QString& hierarchy, QWidget* parent = nullptr);

  QLabel* lblLvl = nullptr;
  controls::Grid* ssLvl = nullptr;
  QPushButton* cmdLvl[3] = {};  // OK, Cancel, Help

 private:
  void Ok();

  QString m_hierarchy;
};
