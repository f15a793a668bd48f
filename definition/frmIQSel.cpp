/*
 * Lets the user edit the text of an SQL script in a modal dialog of fixed size. The box is filled
 * from the script on opening, and the first button writes it back and submits it to
 * AcceptSqlScript. The caller finds the outcome in the script, as ShowModal returns nothing.
 */
#include "frmIQSel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "LineBreaks.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmIQSel::frmIQSel(dfn::DfnForm& form, dfn::SqlScript& script, QWidget* parent)
    : QDialog(parent), m_form(form), m_script(script) {
  setObjectName(QStringLiteral("frmIQSel"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(6840, 4200));
  lblIQ = new QLabel(this);
  SetTwipGeometry(lblIQ, 120, 120, 5000, 255);
  txtIQ = new QPlainTextEdit(this);
  txtIQ->setObjectName(QStringLiteral("txtIQ"));
  txtIQ->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtIQ->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtIQ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetTwipGeometry(txtIQ, 120, 400, 5100, 3660);
  SetFixedFont(txtIQ);
  lblIQ->setBuddy(txtIQ);
  for (int i = 0; i < 2; ++i) {
    cmdIQ[i] = new QPushButton(this);
    cmdIQ[i]->setObjectName(QStringLiteral("cmdIQ(%1)").arg(i));
    // The buttons land at 400 and 880; Help below continues the 480 step at 1360.
    SetTwipGeometry(cmdIQ[i], 5400, 400 + i * 480, 1320, 375);
    connect(cmdIQ[i], &QPushButton::clicked, this, [this, i] { cmdIQ_Click(i); });
  }
  // Enter presses this button from the other controls, but in the text box it starts a new line.
  cmdIQ[0]->setDefault(true);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 5400, 1360, 1320, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  SetHelpContextId(this, 71);
  setWindowTitle(GetResString(4701));
  lblIQ->setText(GetResString(4704));
  cmdIQ[0]->setText(GetResString(1001));
  cmdIQ[1]->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
  txtIQ->setPlainText(dfn::BoxText(m_script.text));
}

void frmIQSel::cmdIQ_Click(int index) {
  if (index == 0) {
    // Stored before the check, which works on the script itself. If it is refused, the dialog
    // stays open with the typed text.
    m_script.text = dfn::CrLfText(txtIQ->toPlainText());
    if (!dfn::AcceptSqlScript(m_form, m_script)) return;
    done(QDialog::Accepted);
    return;
  }
  dfn::CancelSqlScript(m_script);
  done(QDialog::Rejected);
}

void frmIQSel::ShowModal(dfn::DfnForm& form, dfn::SqlScript& script, QWidget* parent) {
  // The dialog holds references to form and script; exec returns only once it is closed, so both
  // outlast it.
  frmIQSel dialog(form, script, parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
