#pragma once
// The conversion dialog: the packaged application, the database files it uses, and the
// results of the last conversion. Its rules and the conversion are frmConvertRules.h's.
#include <QDialog>

#include "frmConvertRules.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmConvert : public QDialog {
  Q_OBJECT
 public:
  explicit frmConvert(QWidget* parent = nullptr);

  // Loads the dialog and shows it modally; returns when it has closed.
  static void ShowModal(QWidget* parent);

  void optConvert_Click(int index);
  void txtData_Change(int index);
  void cmdData_Click(int index);
  void cmdConvert_Click();
  void cmdClose_Click();

  QGroupBox* fraConvert;
  QRadioButton* optConvert[3];
  QGroupBox* fraDatabase;
  QLabel* lblData[4];
  QLineEdit* txtData[3];
  QPlainTextEdit* txtResults;  // txtData(3)
  QPushButton* cmdData[3];
  QPushButton* cmdConvert;
  QPushButton* cmdClose;
  QPushButton* cmdHelp;

 protected:
  void reject() override;  // Esc and the close box act as Close
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
  ConvertApplication Chosen() const;
};
