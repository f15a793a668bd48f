#pragma once
// "Calculate Hierarchy Structures": the current hierarchy or all of them. Its rules are
// frmCalcRules.h.
#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

class frmCalc : public QDialog {
  Q_OBJECT
 public:
  explicit frmCalc(QWidget* parent = nullptr);

  QGroupBox* fraCalc = nullptr;
  QRadioButton* optCalc[2] = {};  // the current hierarchy, all hierarchies
  QPushButton* cmdCalc[3] = {};   // OK, Cancel, Help

 public slots:
  void reject() override;
};
