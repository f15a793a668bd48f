#pragma once
// The selection preprocessor script of a reach-through formula: a multi-line box in a
// fixed-pitch font, OK, Cancel and Help. OK in EDIT mode sends the script at once; in
// DEFINE mode it waits for the Define action (DfnReachThrough.h). The close box runs Cancel.
#include <QDialog>

#include "DfnReachThrough.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmIQSel : public QDialog {
  Q_OBJECT
 public:
  frmIQSel(dfn::DfnForm& form, dfn::SqlScript& script, QWidget* parent = nullptr);
  static void ShowModal(dfn::DfnForm& form, dfn::SqlScript& script, QWidget* parent);

  // 0 OK, 1 Cancel.
  void cmdIQ_Click(int index);

  QLabel* lblIQ;
  QPlainTextEdit* txtIQ;
  QPushButton* cmdIQ[2] = {};
  QPushButton* cmdHelp;

 protected:
  void reject() override { cmdIQ_Click(1); }

 private:
  dfn::DfnForm& m_form;
  dfn::SqlScript& m_script;
};
