/*
 * Lists the open entries of g_aSqlConnections and lets the user make one current, add one or drop
 * one. Each row carries its slot number under Qt::UserRole, and the commands use that number to
 * get from the selected row back to the array. Connecting and disconnecting take effect at once,
 * so Cancel afterwards does not undo them. InstallSqlConnectionWindows separately supplies the
 * connection code with the pointer and login functions it calls through its hooks.
 */
#include "frmSQLCnct.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ResStrings.h"
#include "SQLSrc.h"
#include "SqlConnections.h"
#include "SqlFormLayout.h"
#include "frmSQLLogin.h"
#include "WindowHelpers.h"
#include "modHelp.h"
#include "UserInteraction.h"

frmSQLCnct::frmSQLCnct(QWidget* parent, std::function<QString()> chooseSource)
    : QDialog(parent), chooseSource_(std::move(chooseSource)) {
  // The default chooser captures this so that it opens over the dialog; it is kept in a member, so
  // it does not outlive the captured pointer.
  if (!chooseSource_) chooseSource_ = [this] { return ChooseOdbcDataSource(this); };
  setObjectName("frmSQLCnct");
  sqlforms::SetDialogLook(this, 4632, 3192);

  lblCnct = new QLabel(this);
  lblCnct->setObjectName("lblCnct");
  SetTwipGeometry(lblCnct, 225, 120, 2415, 255);
  lstCnct = new QListWidget(this);
  lstCnct->setObjectName("lstCnct");
  SetTwipGeometry(lstCnct, 240, 360, 2835, 2370);
  lblCnct->setBuddy(lstCnct);
  lblCur = new QLabel(this);
  lblCur->setObjectName("lblCur");
  SetTwipGeometry(lblCur, 240, 2850, 4020, 285);
  const int tops[] = {120, 1680, 1200, 600};  // by index: OK, Disconnect, Connect, Cancel
  for (int i = 0; i < 4; ++i) {
    cmdCnct[i] = new QPushButton(this);
    cmdCnct[i]->setObjectName(QString("cmdCnct(%1)").arg(i));
    SetTwipGeometry(cmdCnct[i], 3240, tops[i], 1215, 375);
    connect(cmdCnct[i], &QPushButton::clicked, this, [this, i] { cmdCnct_Click(i); });
  }
  cmdCnct[0]->setDefault(true);
  cmdCnct[0]->setEnabled(false);
  cmdCnct[1]->setEnabled(false);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName("cmdHelp");
  SetTwipGeometry(cmdHelp, 3240, 2265, 1215, 375);
  // Tab order as the buttons stand.
  setTabOrder(lstCnct, cmdCnct[0]);
  setTabOrder(cmdCnct[0], cmdCnct[3]);
  setTabOrder(cmdCnct[3], cmdCnct[2]);
  setTabOrder(cmdCnct[2], cmdCnct[1]);
  setTabOrder(cmdCnct[1], cmdHelp);

  connect(lstCnct, &QListWidget::itemSelectionChanged, this, [this] { lstCnct_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });

  // Form load.
  SetHelpContextId(this, 76);
  PlaceForm(this, 2);
  LoadCaptions();
  // This has to follow LoadCaptions, which writes another text into the same label. It remains
  // only when no listed source is the current one.
  lblCur->setText(GetResString(6510));
  for (std::size_t slot = 0; slot < g_aSqlConnections.size(); ++slot) {
    const SqlConnection& c = g_aSqlConnections[slot];
    // An unused slot has an empty name and gets no row, so row and slot numbers can differ: with
    // slots 0 and 2 in use, rows 0 and 1 carry 0 and 2.
    if (c.strDsn.isEmpty()) continue;
    auto* item = new QListWidgetItem(c.strDsn, lstCnct);
    item->setData(Qt::UserRole, static_cast<int>(slot));
    if (static_cast<int>(slot) == g_iCurrentSqlConnection) {
      lstCnct->setCurrentItem(item);
      lblCur->setText(GetResString(6511) + c.strDsn);
    }
  }
  // Without a current source no selection signal may have come, so the button states are set by a
  // direct call.
  lstCnct_Click();
}

void frmSQLCnct::LoadCaptions() {
  setWindowTitle(GetResString(6501));
  lblCnct->setText(GetResString(6507));
  lblCur->setText(GetResString(6506));
  cmdCnct[0]->setText(GetResString(1001));
  cmdCnct[3]->setText(GetResString(1002));
  cmdCnct[2]->setText(GetResString(6503));
  cmdCnct[1]->setText(GetResString(6504));
  cmdHelp->setText(GetResString(1008));
}

void frmSQLCnct::lstCnct_Click() {
  const bool selected = !lstCnct->selectedItems().isEmpty();
  cmdCnct[0]->setEnabled(selected);
  cmdCnct[1]->setEnabled(selected);
}

void frmSQLCnct::cmdCnct_Click(int index) {
  switch (index) {
    case 0: {
      const auto items = lstCnct->selectedItems();
      if (items.isEmpty()) return;
      // A source the server refuses (reported there) does not become current.
      MakeSqlConnectionCurrent(items.first()->data(Qt::UserRole).toInt());
      QDialog::accept();
      return;
    }
    case 1: Disconnect(); return;
    case 2: {
      const int slot = ConnectDataSource(chooseSource_);
      // A negative slot means that nothing was connected; the list and the label stay as they
      // were.
      if (slot < 0) return;
      auto* item = new QListWidgetItem(g_aSqlConnections[static_cast<std::size_t>(slot)].strDsn, lstCnct);
      item->setData(Qt::UserRole, slot);
      // Selecting the new row also fires the selection signal, which enables OK and Disconnect.
      lstCnct->setCurrentItem(item);
      item->setSelected(true);
      lblCur->setText(GetResString(6509) + item->text());
      return;
    }
    default: QDialog::reject(); return;
  }
}

void frmSQLCnct::Disconnect() {
  const auto items = lstCnct->selectedItems();
  if (items.isEmpty()) return;
  QListWidgetItem* item = items.first();
  if (UI().MessageBox(GetResString(6512) + item->text() + "?", GetResString(6513), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  // The slot number is read from the row before the row is deleted. Deleting a QListWidgetItem
  // also takes it out of its list.
  DisconnectSqlSlot(item->data(Qt::UserRole).toInt());
  delete item;
  // Qt can move the current row to a neighbour when one is removed. Clearing it keeps a following
  // OK or Disconnect from acting on a source the user did not pick.
  lstCnct->clearSelection();
  lstCnct->setCurrentItem(nullptr);
  lblCur->setText(GetResString(6508));
  lstCnct_Click();
}

// Runs the default branch, whose qualified QDialog::reject() call does not come back to this
// override.
void frmSQLCnct::reject() { cmdCnct_Click(3); }

void InstallSqlConnectionWindows() {
  SqlConnectionServices& hooks = SqlConnectionHooks();
  hooks.ShowHourglass = [] { ShowHourglass(); };
  hooks.RestorePointer = [] { RestorePointer(); };
  hooks.AskLogin = [](const QString& dsn, const QString& user, const QString& failure) {
    // The login opens over the active modal window, such as this dialog, because a modal window
    // blocks input to the main window beneath it; without one, the main window is the parent.
    QWidget* over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainWindow();
    return AskSqlLogin(over, dsn, user, failure);
  };
}

void ShowSqlConnectionsDialog(QWidget* parent) {
  frmSQLCnct dialog(parent);
  dialog.exec();
}
