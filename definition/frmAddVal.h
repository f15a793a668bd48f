#pragma once
// "Add Dimension Values": one value with its long and short names at a time. Its rules are
// frmAddValRules.h.
#include <QDialog>

#include "frmAddValRules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAddVal : public QDialog {
  Q_OBJECT
 public:
  explicit frmAddVal(QWidget* parent = nullptr);

  QLabel* lblAdd[3] = {};
  QLineEdit* txtAdd[3] = {};  // value, short name, long name
  QCheckBox* chkUpcase = nullptr;
  QPushButton* cmdAdd[3] = {};  // Add, Close, Help

 public slots:
  void reject() override;  // Esc and the close box ask as Close does

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();
  void Close();

  AddValDialog m_d;
  QString m_dimension;
  bool m_showing = false;
};
