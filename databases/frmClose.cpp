/*
 * Builds a fixed-size dialog in code, lets the user mark several database names and passes the
 * marked names to DetachSelectedDatabases. ShowModal keeps the dialog on the stack, fills and
 * preselects the list and then blocks in exec until the dialog ends. While the list has the focus,
 * a hint stands in the status line.
 */
#include "frmClose.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "DatabaseCommands.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmClose::frmClose(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmClose"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(4620, 2760));
  Label1 = new QLabel(this);
  SetTwipGeometry(Label1, 120, 120, 3000, 255);
  lstDB = new QListWidget(this);
  lstDB->setObjectName(QStringLiteral("lstDB"));
  lstDB->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SetTwipGeometry(lstDB, 120, 420, 3000, 1860);
  Label1->setBuddy(lstDB);
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  SetTwipGeometry(cmdOK, 3360, 420, 1095, 375);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  SetTwipGeometry(cmdCancel, 3360, 900, 1095, 375);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 3360, 1500, 1095, 375);
  LoadCaptions();
  SetHelpContextId(this, 31);
  // Without this filter eventFilter would not see the list's focus events, and the status hint
  // would not appear.
  lstDB->installEventFilter(this);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
}

void frmClose::LoadCaptions() {
  setWindowTitle(GetResString(5201));
  Label1->setText(GetResString(5205));
  cmdOK->setText(GetResString(1001));
  cmdCancel->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
}

bool frmClose::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstDB) {
    if (event->type() == QEvent::FocusIn) UI().ShowStatus(GetResString(5207));
    if (event->type() == QEvent::FocusOut) UI().ShowStatus(QString());
  }
  return QDialog::eventFilter(watched, event);
}

void frmClose::cmdOK_Click() {
  // Both buttons go off before the work starts, so a click cannot start a second run or cancel
  // half way. Nothing turns them on again, because accept ends the dialog.
  cmdOK->setEnabled(false);
  cmdCancel->setEnabled(false);
  QStringList chosen;
  // Walking the rows by index gives the names in list order, whatever order they were selected in.
  for (int i = 0; i < lstDB->count(); ++i) {
    if (lstDB->item(i)->isSelected()) chosen << lstDB->item(i)->text();
  }
  DetachSelectedDatabases(chosen);
  accept();
  UI().ShowStatus(QString());
}

void frmClose::ShowModal(QWidget* parent, const QStringList& names, const QList<int>& selected) {
  frmClose dialog(parent);
  dialog.lstDB->addItems(names);
  for (int i : selected) {
    // Indexes outside the list are skipped: with three names, -1 and 3 select nothing.
    if (i >= 0 && i < dialog.lstDB->count()) dialog.lstDB->item(i)->setSelected(true);
  }
  // NoUpdate moves only the current row. The default would reduce an extended selection to this
  // one row.
  if (!selected.isEmpty() && selected.first() < dialog.lstDB->count()) dialog.lstDB->setCurrentRow(selected.first(), QItemSelectionModel::NoUpdate);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
