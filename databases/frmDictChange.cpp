/*
 * Asks for a new object name and passes it, with the operation's tag, to DictChangeOk. ShowModal
 * builds the dialog, and Fill replaces the default texts with those of the form and keeps its tag,
 * which also picks the help page. OK closes the dialog only when DictChangeOk returns true;
 * Cancel, Esc and the close box share one path through cmdCancel_Click.
 */
#include "frmDictChange.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmDictChange::frmDictChange(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDictChange"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(5160, 1860));
  lblFrom = new QLabel(this);
  SetTwipGeometry(lblFrom, 240, 240, 3480, 255);
  lblTo = new QLabel(this);
  SetTwipGeometry(lblTo, 240, 720, 3480, 255);
  txtTo = new QLineEdit(this);
  txtTo->setObjectName(QStringLiteral("txtTo"));
  txtTo->setMaxLength(kMaxObjectNameLength);
  SetTwipGeometry(txtTo, 240, 1020, 3480, 315);
  lblTo->setBuddy(txtTo);
  InstallKeyFilter(txtTo, KeyFilterKind::ObjectName);
  txtTo->installEventFilter(this);
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  SetTwipGeometry(cmdOK, 3900, 240, 1095, 375);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  SetTwipGeometry(cmdCancel, 3900, 720, 1095, 375);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 3900, 1260, 1095, 375);
  LoadCaptions();

  // Connected after LoadCaptions, so the default text set there does not run the OK rule; the text
  // that Fill puts in does so when it differs.
  connect(txtTo, &QLineEdit::textChanged, this, [this](const QString& text) { cmdOK->setEnabled(DictChangeOkEnabled(text)); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
}

void frmDictChange::LoadCaptions() {
  setWindowTitle(GetResString(5501));
  cmdOK->setText(GetResString(1001));
  cmdCancel->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
  txtTo->setText(GetResString(5504));
  lblFrom->setText(GetResString(5505));
  lblTo->setText(GetResString(5506));
}

void frmDictChange::Fill(const DictChangeForm& form) {
  setWindowTitle(form.caption);
  lblFrom->setText(form.lblFrom);
  lblTo->setText(form.lblTo);
  txtTo->setText(form.txtTo);
  txtTo->selectAll();
  m_tag = form.tag;
  SetHelpContextId(this, DictChangeHelpContext(m_tag));
}

void frmDictChange::cmdOK_Click() {
  // This method is public and can be called without the button, so the button's state is tested
  // again.
  if (!cmdOK->isEnabled()) return;
  if (DictChangeOk(m_tag, txtTo->text())) accept();
}

void frmDictChange::cmdCancel_Click() {
  DictChangeCancel();
  // The base class is named on purpose: the override of reject() calls this method and would
  // recurse.
  QDialog::reject();
}

void frmDictChange::reject() { cmdCancel_Click(); }

bool frmDictChange::eventFilter(QObject* watched, QEvent* event) {
  // The selection waits for the next turn of the event loop, because the mouse press that gave the
  // focus would otherwise place the cursor and clear it.
  if (watched == txtTo && event->type() == QEvent::FocusIn) QTimer::singleShot(0, txtTo, [this] { txtTo->selectAll(); });
  return QDialog::eventFilter(watched, event);
}

void frmDictChange::ShowModal(QWidget* parent, const DictChangeForm& form) {
  frmDictChange dialog(parent);
  dialog.Fill(form);
  PlaceForm(&dialog, 2);
  dialog.txtTo->setFocus();
  dialog.exec();
}
