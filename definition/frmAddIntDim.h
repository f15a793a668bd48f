#pragma once
// "Add Integer Dimension Values": a number of values to add. Its rules are
// frmAddIntDimRules.h.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmAddIntDim : public QDialog {
  Q_OBJECT
 public:
  explicit frmAddIntDim(QWidget* parent = nullptr);

  QLabel* lblAdd = nullptr;
  QLineEdit* txtAdd = nullptr;
  QPushButton* cmdAdd[3] = {};  // Cancel, OK, Help

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
