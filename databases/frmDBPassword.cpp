/*
 * Asks for a database password and leaves the answer in the global g_strDbPassword, which the
 * caller reads after ShowModal returns. OK stores the text; Cancel, Esc and the close box all go
 * through cmdCancel_Click, which stores an empty string. m_bAnswered records that one of the two
 * has run, so that a later close event does not change the answer.
 */
#include "frmDBPassword.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "DatabaseCommands.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmDBPassword::frmDBPassword(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDBPassword"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(5295, 2040));
  Image1 = new QLabel(this);
  // The 480 twips of the label are 32 pixels at 96 dots per inch, the size asked for here.
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  SetTwipGeometry(Image1, 240, 240, 480, 480);
  for (int i = 0; i < 2; ++i) lblName[i] = new QLabel(this);
  SetTwipGeometry(lblName[0], 960, 240, 2760, 255);
  SetTwipGeometry(lblName[1], 960, 540, 2760, 255);
  txtPassword = new QLineEdit(this);
  txtPassword->setObjectName(QStringLiteral("txtPassword"));
  SetPasswordBox(txtPassword);
  SetTwipGeometry(txtPassword, 960, 960, 2760, 315);
  lblName[0]->setBuddy(txtPassword);
  InstallKeyFilter(txtPassword, KeyFilterKind::ObjectName);
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  SetTwipGeometry(cmdOK, 3960, 240, 1095, 375);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  SetTwipGeometry(cmdCancel, 3960, 720, 1095, 375);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 3960, 1320, 1095, 375);

  LoadCaptions();
  SetHelpContextId(this, 19);
  // The path after the captions, so that the label shows it.
  lblName[1]->setText(g_strPasswordDatabase);
  // The box starts empty and textChanged comes only with an edit, so the first state is set by
  // hand. An empty password can't be confirmed, which keeps "" free to mean cancelled.
  cmdOK->setEnabled(false);

  connect(txtPassword, &QLineEdit::textChanged, this, [this](const QString& text) { cmdOK->setEnabled(!text.isEmpty()); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  txtPassword->installEventFilter(this);
}

void frmDBPassword::LoadCaptions() {
  setWindowTitle(GetResString(3001));
  lblName[0]->setText(GetResString(3003));
  cmdOK->setText(GetResString(1001));
  cmdCancel->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
}

void frmDBPassword::cmdOK_Click() {
  // The text is copied before the box is cleared, and the flag is set before accept, so that
  // closeEvent can't take the answer for a cancel and wipe it.
  g_strDbPassword = txtPassword->text();
  txtPassword->clear();
  m_bAnswered = true;
  accept();
}

void frmDBPassword::cmdCancel_Click() {
  g_strDbPassword.clear();
  txtPassword->clear();
  m_bAnswered = true;
  // Qualified, because the class's own reject calls this method.
  QDialog::reject();
}

void frmDBPassword::reject() { cmdCancel_Click(); }

void frmDBPassword::closeEvent(QCloseEvent* event) {
  // After OK the flag is set, so a close event leaves the stored password alone.
  if (!m_bAnswered) cmdCancel_Click();
  event->accept();
}

void frmDBPassword::ShowModal(QWidget* parent) {
  frmDBPassword dialog(parent);
  PlaceForm(&dialog, 2);
  dialog.txtPassword->setFocus();
  dialog.exec();
}
