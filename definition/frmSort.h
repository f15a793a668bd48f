#pragma once
// "Sort Dimension Values": the field and the direction of the values tab's sort. Its rules
// are frmSortRules.h.
#include <QDialog>

#include "frmSortRules.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controls {
class SpinButton;
}

class frmSort : public QDialog {
  Q_OBJECT
 public:
  explicit frmSort(QWidget* parent = nullptr);

  QGroupBox* fraSort = nullptr;
  QLabel* lblSort[2] = {};  // Field, Order
  QComboBox* cboSort = nullptr;
  QLineEdit* txtSort = nullptr;
  controls::SpinButton* spnSort = nullptr;
  QPushButton* cmdSort[3] = {};  // OK, Cancel, Help

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Toggle();

  SortDialog m_d;
};
