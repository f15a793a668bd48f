#pragma once
// "Add Time Dimension Values": the first period of an empty time dimension, then a number
// of periods before or after it. Its rules are frmAddTimeRules.h.
#include <QDialog>

#include "frmAddTimeRules.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmAddTime : public QDialog {
  Q_OBJECT
 public:
  explicit frmAddTime(QWidget* parent = nullptr);

  QLabel* lblAdd[2] = {};
  QLineEdit* txtAdd[2] = {};
  QGroupBox* fraAdd = nullptr;
  QRadioButton* optAdd[2] = {};
  QPushButton* cmdAdd[3] = {};  // Add, Close, Help

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();
  void FocusPeriods();

  AddTimeDialog m_d;
  bool m_showing = false;
};
