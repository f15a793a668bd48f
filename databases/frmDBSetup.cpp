/*
 * Shows the databases in a list beside the buttons that act on the selected one. The constructor
 * builds the controls, connects them and then loads m_setup, which holds the entries and the
 * selection. A click goes through cmdDB_Click to m_setup or to another dialog, and Sync then
 * copies the names, the selection and the button states back to the window, so the widgets follow
 * m_setup.
 */
#include "frmDBSetup.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ResStrings.h"
#include "SetupCommands.h"
#include "SetupWidgets.h"
#include "WindowHelpers.h"
#include "frmDBProp.h"
#include "frmLang.h"
#include "modHelp.h"

frmDBSetup::frmDBSetup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDBSetup"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(4860, 3360));
  lblDB = new QLabel(this);
  SetTwipGeometry(lblDB, 120, 120, 2880, 255);
  lstDB = new QListWidget(this);
  lstDB->setObjectName(QStringLiteral("lstDB"));
  SetTwipGeometry(lstDB, 120, 420, 2880, 2760);
  lblDB->setBuddy(lstDB);
  // Top to bottom the buttons are Close, Install, Properties, Uninstall and Language, at 420, 900,
  // 1380, 1860 and 2340 twips. Index 1 is not created and stays null in cmdDB.
  const int order[] = {0, 3, 4, 2, 5};
  int top = 420;
  for (int index : order) {
    cmdDB[index] = new QPushButton(this);
    cmdDB[index]->setObjectName(QStringLiteral("cmdDB(%1)").arg(index));
    SetTwipGeometry(cmdDB[index], 3240, top, 1455, 375);
    connect(cmdDB[index], &QPushButton::clicked, this, [this, index] { cmdDB_Click(index); });
    top += 480;
  }
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp(2)"));
  SetTwipGeometry(cmdHelp, 3240, 2805, 1455, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  LoadCaptions();
  SetHelpContextId(this, 21);
  // Select must run before Sync, which reads the new selection back to set the buttons.
  connect(lstDB, &QListWidget::currentRowChanged, this, [this](int row) {
    m_setup.Select(row);
    Sync();
  });
  connect(lstDB, &QListWidget::itemDoubleClicked, this, [this] { lstDB_DblClick(); });

  m_setup.Load();
  Sync();
}

void frmDBSetup::LoadCaptions() {
  setWindowTitle(GetResString(3101));
  lblDB->setText(GetResString(3106));
  cmdDB[0]->setText(GetResString(1003));
  cmdDB[3]->setText(GetResString(3104));
  cmdDB[4]->setText(GetResString(3103));
  cmdDB[2]->setText(GetResString(3105));
  cmdDB[5]->setText(GetResString(3102));
  cmdHelp->setText(GetResString(1008));
}

void frmDBSetup::Sync() {
  QStringList names;
  for (const SetupEntry& e : m_setup.Entries()) names << e.name;
  ShowItems(lstDB, names, m_setup.Selected());
  const SetupButtons b = m_setup.Buttons();
  cmdDB[3]->setEnabled(b.install);
  cmdDB[2]->setEnabled(b.uninstall);
  cmdDB[4]->setEnabled(b.properties);
  cmdDB[5]->setEnabled(b.language);
}

void frmDBSetup::lstDB_DblClick() {
  if (cmdDB[4]->isEnabled()) cmdDB_Click(4);
  if (cmdDB[3]->isEnabled()) cmdDB_Click(3);
}

void frmDBSetup::cmdDB_Click(int index) {
  switch (index) {
    // done() is used because reject() is overridden to call this method and would come straight
    // back here. The return skips Sync, as the dialog is closing.
    case 0: done(QDialog::Accepted); return;
    case 2: m_setup.Uninstall(); break;
    case 3: m_setup.Install(); break;
    case 4: frmDBProp::ShowModal(this, m_setup.SelectedName()); break;
    case 5:
      g_strLanguageScope = QStringLiteral("DATABASE");
      frmLang::ShowModal(this, g_strLanguageScope, m_setup.SelectedName());
      break;
    default: break;
  }
  Sync();
}

void frmDBSetup::ShowModal(QWidget* parent) {
  frmDBSetup dialog(parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
