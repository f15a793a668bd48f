#pragma once
// The list of compilation errors: the whole log of the compile reply, read-only and
// scrollable both ways, and OK.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class frmCmpError : public QDialog {
  Q_OBJECT
 public:
  explicit frmCmpError(QWidget* parent = nullptr);
  void LoadCaptions();

  // Loads the box with the last reply's log, shows it modally and unloads it when it closes.
  static void ShowModal(QWidget* parent);

  QPlainTextEdit* txtCompErr;
  QPushButton* cmdOK;
};
