/*
 * Lays out the language dialog and keeps its widgets a mere view of m_lang. Each pick or button
 * changes m_lang first and then calls Sync, which refills the list, the combo and the state of
 * Delete from it. The languages are loaded in the constructor, so the server is asked before the
 * dialog appears.
 */
#include "frmLang.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ResStrings.h"
#include "SetupWidgets.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmLang::frmLang(QWidget* parent, const QString& scope, const QString& database)
    : QDialog(parent), m_lang(scope, database) {
  setObjectName(QStringLiteral("frmLang"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(4860, 3720));
  for (int i = 0; i < 2; ++i) lblLang[i] = new QLabel(this);
  SetTwipGeometry(lblLang[0], 120, 120, 2880, 255);
  lstLang = new QListWidget(this);
  lstLang->setObjectName(QStringLiteral("lstLang"));
  SetTwipGeometry(lstLang, 120, 420, 2880, 2100);
  SetTwipGeometry(lblLang[1], 120, 2640, 2880, 255);
  cboLang = new QComboBox(this);
  cboLang->setObjectName(QStringLiteral("cboLang"));
  SetTwipGeometry(cboLang, 120, 2940, 2880, 330);
  lblLang[0]->setBuddy(lstLang);
  lblLang[1]->setBuddy(cboLang);
  const int order[] = {0, 1, 2};
  // The three buttons stand at 420, 900 and 1380, a step of 480 for a height of 375.
  int top = 420;
  for (int index : order) {
    cmdLang[index] = new QPushButton(this);
    cmdLang[index]->setObjectName(QStringLiteral("cmdLang(%1)").arg(index));
    SetTwipGeometry(cmdLang[index], 3240, top, 1455, 375);
    connect(cmdLang[index], &QPushButton::clicked, this, [this, index] { cmdLang_Click(index); });
    top += 480;
  }
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 3240, 2895, 1455, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  LoadCaptions();
  // Replaces the title LoadCaptions has just set with the one for the scope, so it has to come
  // after that call.
  setWindowTitle(m_lang.Caption());
  SetHelpContextId(this, m_lang.HelpContextId());

  // The row is -1 when the list has no current item; SelectLanguage takes that as no selection.
  connect(lstLang, &QListWidget::currentRowChanged, this, [this](int row) {
    m_lang.SelectLanguage(row);
    Sync();
  });
  // Only the user's pick sends the current language; the dialog's own choices do not.
  connect(cboLang, &QComboBox::activated, this, [this](int entry) {
    m_lang.PickCurrent(entry);
    Sync();
  });

  m_lang.Load();
  Sync();
}

void frmLang::LoadCaptions() {
  setWindowTitle(GetResString(6901));
  lblLang[0]->setText(GetResString(6906));
  lblLang[1]->setText(GetResString(6905));
  cmdLang[0]->setText(GetResString(6904));
  cmdLang[1]->setText(GetResString(6903));
  cmdLang[2]->setText(GetResString(6902));
  cmdHelp->setText(GetResString(1008));
}

void frmLang::Sync() {
  ShowItems(lstLang, m_lang.Languages(), m_lang.SelectedLanguage());
  ShowItems(cboLang, m_lang.Entries(), m_lang.CurrentEntry());
  cmdLang[2]->setEnabled(m_lang.DeleteEnabled());
}

void frmLang::cmdLang_Click(int index) {
  switch (index) {
    // Returns without Sync, as the dialog is ending. Esc also arrives here through reject();
    // done() does not call reject(), so there is no recursion.
    case 0: done(QDialog::Accepted); return;
    case 1: m_lang.Add(); break;
    case 2: m_lang.Delete(); break;
    default: break;
  }
  Sync();
}

void frmLang::ShowModal(QWidget* parent, const QString& scope, const QString& database) {
  frmLang dialog(parent, scope, database);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
