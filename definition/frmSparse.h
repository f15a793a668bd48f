#pragma once
// The sparse composites dialog over the definition window's Selected dimensions: the dense
// dimensions to pick from, the composites set so far, OK, Cancel, Set, Clear and Help
// (SparseRules.h holds the work). The close box runs Cancel.
#include <QDialog>

#include "SparseRules.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace dfn {
class DfnForm;
}

class frmSparse : public QDialog {
  Q_OBJECT
 public:
  frmSparse(dfn::DfnForm& form, QWidget* parent = nullptr);
  static void ShowModal(dfn::DfnForm& form, QWidget* parent);

  // 0 OK, 1 Cancel, 2 Set, 3 Clear.
  void cmdObjs_Click(int index);

  QListWidget* lstObjs;
  QLabel* lblobjs[2] = {};
  QGroupBox* FrameSparse;
  QPushButton* cmdObjs[4] = {};
  QPushButton* cmdHelp;

 protected:
  void reject() override { cmdObjs_Click(1); }

 private:
  void LoadCaptions();
  void Sync();

  dfn::DfnForm& m_form;
  dfn::SparseDialog m_dialog;
};
