/*
 * Shows the log text held in the session in a read-only box. The constructor takes the text when
 * the box is built, so g_Session.strLogText must be filled before ShowModal is called; a log that
 * arrives later does not appear in an open box.
 */
#include "frmCmpError.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "ResStrings.h"
#include "SessionState.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmCmpError::frmCmpError(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCmpError"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  txtCompErr = new QPlainTextEdit(this);
  txtCompErr->setObjectName(QStringLiteral("txtCompErr"));
  txtCompErr->setReadOnly(true);
  // Long log lines stay on one line and are reached by scrolling sideways.
  txtCompErr->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtCompErr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtCompErr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette pal = txtCompErr->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  txtCompErr->setPalette(pal);
  SetTwipGeometry(txtCompErr, 240, 240, 6795, 2115);

  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  SetTwipGeometry(cmdOK, 3240, 2535, 1200, 375);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  setFixedSize(TwipsToPixelsSize(7308, 3060));
  PlaceForm(this, 2);
  LoadCaptions();
  SetHelpContextId(this, 9);
  QString log = g_Session.strLogText;
  // CR LF pairs go first: replacing single CRs first would turn each pair into two line breaks.
  // The work is done on a copy, so the session's text keeps its own line ends.
  log.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  log.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  txtCompErr->setPlainText(log);
}

void frmCmpError::LoadCaptions() {
  setWindowTitle(GetResString(2601));
  cmdOK->setText(GetResString(1001));
}

void frmCmpError::ShowModal(QWidget* parent) {
  frmCmpError box(parent);
  box.exec();
}
