/*
 * Presents the dense dimensions and the composites set so far, and passes selections and buttons
 * to the sparse rules. m_dialog holds the state: LoadSparseDialog fills it, the rule functions
 * change it, and Sync then copies it to the list, the label and the buttons. Sync may also change
 * the selection in the list, so it blocks the list's signals to keep its own changes from coming
 * back as clicks.
 */
#include "frmSparse.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmSparse::frmSparse(dfn::DfnForm& form, QWidget* parent) : QDialog(parent), m_form(form) {
  setObjectName(QStringLiteral("frmSparse"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(4920, 4200));
  lblobjs[0] = new QLabel(this);
  SetTwipGeometry(lblobjs[0], 120, 120, 3000, 255);
  lstObjs = new QListWidget(this);
  lstObjs->setObjectName(QStringLiteral("lstObjs"));
  lstObjs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SetTwipGeometry(lstObjs, 120, 400, 3120, 2400);
  lblobjs[0]->setBuddy(lstObjs);
  FrameSparse = new QGroupBox(this);
  FrameSparse->setObjectName(QStringLiteral("FrameSparse"));
  SetTwipGeometry(FrameSparse, 120, 2940, 4680, 1140);
  lblobjs[1] = new QLabel(FrameSparse);
  lblobjs[1]->setObjectName(QStringLiteral("lblobjs(1)"));
  lblobjs[1]->setWordWrap(true);
  // Plain text keeps Qt from reading characters such as < in the composites as markup.
  lblobjs[1]->setTextFormat(Qt::PlainText);
  lblobjs[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetTwipGeometry(lblobjs[1], 120, 300, 4440, 780);
  for (int i = 0; i < 4; ++i) {
    cmdObjs[i] = new QPushButton(this);
    cmdObjs[i]->setObjectName(QStringLiteral("cmdObjs(%1)").arg(i));
    SetTwipGeometry(cmdObjs[i], 3480, 400 + i * 480, 1320, 375);
    connect(cmdObjs[i], &QPushButton::clicked, this, [this, i] { cmdObjs_Click(i); });
  }
  cmdObjs[0]->setDefault(true);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 3480, 400 + 4 * 480, 1320, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  SetHelpContextId(this, 74);
  LoadCaptions();
  connect(lstObjs, &QListWidget::itemSelectionChanged, this, [this] {
    // The selection is gathered anew as list positions in ascending order, not in the order in
    // which the user picked them.
    QVector<int> picked;
    for (int i = 0; i < lstObjs->count(); ++i)
      if (lstObjs->item(i)->isSelected()) picked << i;
    dfn::SparseObjsClicked(m_dialog, picked);
    Sync();
  });
  // The state is loaded after the controls are built and before the first Sync, which needs both.
  dfn::LoadSparseDialog(m_form, m_dialog);
  Sync();
}

void frmSparse::LoadCaptions() {
  setWindowTitle(GetResString(4901));
  FrameSparse->setTitle(GetResString(4902));
  lblobjs[0]->setText(GetResString(4908));
  // The captions follow the button indexes used by cmdObjs_Click: OK, Cancel, Set, Clear.
  const int buttons[] = {1001, 1002, 4905, 4904};
  for (int i = 0; i < 4; ++i) cmdObjs[i]->setText(GetResString(buttons[i]));
  cmdHelp->setText(GetResString(1008));
}

void frmSparse::Sync() {
  {
    // Without the block, clear and setSelected would fire itemSelectionChanged, whose handler
    // calls Sync again.
    QSignalBlocker block(lstObjs);
    bool same = lstObjs->count() == m_dialog.objs.size();
    // The count is compared first, so the index is valid in both lists; the loop stops at the
    // first text that differs.
    for (int i = 0; same && i < lstObjs->count(); ++i) same = lstObjs->item(i)->text() == m_dialog.objs[i];
    // The entries are replaced when they have changed. After a mere click they stay, which keeps
    // the scroll position and the current item.
    if (!same) {
      lstObjs->clear();
      lstObjs->addItems(m_dialog.objs);
    }
    // The rules may have changed the picks, so each item is set from m_dialog.picked, selected or
    // not.
    for (int i = 0; i < lstObjs->count(); ++i) lstObjs->item(i)->setSelected(m_dialog.picked.contains(i));
  }
  lblobjs[1]->setText(m_dialog.composites);
  cmdObjs[0]->setEnabled(m_dialog.okEnabled);
  cmdObjs[2]->setEnabled(m_dialog.setEnabled);
  cmdObjs[3]->setEnabled(m_dialog.clearEnabled);
}

void frmSparse::cmdObjs_Click(int index) {
  switch (index) {
    case 0:
      // When SparseOk refuses, the dialog stays open and the Sync below shows whatever state the
      // rules left.
      if (dfn::SparseOk(m_form, m_dialog)) done(QDialog::Accepted);
      break;
    case 1:
      // The rules see the cancellation before the dialog ends. Returning skips Sync, as nothing
      // more needs to be shown.
      dfn::SparseCancel(m_form, m_dialog);
      done(QDialog::Rejected);
      return;
    case 2: dfn::SparseSet(m_form, m_dialog); break;
    case 3: dfn::SparseClear(m_form, m_dialog); break;
    default: break;
  }
  Sync();
}

// The form is held by reference; since exec blocks until the dialog closes, it needs to live no
// longer than this call.
void frmSparse::ShowModal(dfn::DfnForm& form, QWidget* parent) {
  frmSparse dialog(form, parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
