/*
 * Asks for one value in a small modal form and passes it to AcceptDimensionValue, whose answer
 * decides whether the form closes. ShowModal constructs the form, which loads the standard
 * captions, then calls Prepare to lay the caller's settings over them, and then runs it. Both
 * buttons, Esc and the window's close end up in cmdDimVal_Click.
 */
#include "frmDimVal.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmDimVal::frmDimVal(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDimVal"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(5136, 1212));

  lblDimVal = new QLabel(this);
  lblDimVal->setObjectName(QStringLiteral("lblDimVal"));
  SetTwipGeometry(lblDimVal, 240, 120, 3255, 240);
  txtDimVal = new QLineEdit(this);
  txtDimVal->setObjectName(QStringLiteral("txtDimVal"));
  SetTwipGeometry(txtDimVal, 240, 360, 3255, 315);
  lblDimVal->setBuddy(txtDimVal);
  const int tops[2] = {120, 600};
  for (int i = 0; i < 2; ++i) {
    cmdDimVal[i] = new QPushButton(this);
    cmdDimVal[i]->setObjectName(QStringLiteral("cmdDimVal(%1)").arg(i));
    SetTwipGeometry(cmdDimVal[i], 3810, tops[i], 1095, 375);
    connect(cmdDimVal[i], &QPushButton::clicked, this, [this, i] { cmdDimVal_Click(i); });
  }
  cmdDimVal[0]->setDefault(true);
  // The box starts empty and sends no textChanged until its text changes, so the initial state is
  // set by hand.
  cmdDimVal[0]->setEnabled(false);
  cmdDimVal[1]->setAutoDefault(false);
  connect(txtDimVal, &QLineEdit::textChanged, this,
          [this] { cmdDimVal[0]->setEnabled(!txtDimVal->text().isEmpty()); });
  txtDimVal->installEventFilter(this);

  // Form_Load.
  PlaceForm(this, 2);
  LoadCaptions();
}

void frmDimVal::LoadCaptions() {
  setWindowTitle(GetResString(3601));
  cmdDimVal[1]->setText(GetResString(1002));
  cmdDimVal[0]->setText(GetResString(1001));
  lblDimVal->setText(GetResString(3604));
}

// Must run after the constructor, whose LoadCaptions would overwrite these texts. Empty settings
// leave the standard caption, prompt and empty box in place.
void frmDimVal::Prepare(const DimensionValuePrompt& p) {
  if (!p.caption.isEmpty()) setWindowTitle(p.caption);
  if (!p.prompt.isEmpty()) lblDimVal->setText(p.prompt);
  if (!p.defaultValue.isEmpty()) {
    txtDimVal->setText(p.defaultValue);
    txtDimVal->setSelection(0, static_cast<int>(txtDimVal->text().size()));
  }
  // A limit of 0 or less means none was given, and 32767 applies. The limit also cuts a default
  // value that is longer.
  txtDimVal->setMaxLength(p.maxLength > 0 ? p.maxLength : 32767);
  if (p.helpContextId) SetHelpContextId(this, p.helpContextId);
}

void frmDimVal::cmdDimVal_Click(int index) {
  if (index == 1) {
    CancelDimensionValue();
    QDialog::done(QDialog::Rejected);
    return;
  }
  // Guards direct calls: OK does nothing while its button is disabled, which is when the box is
  // empty.
  if (index != 0 || !cmdDimVal[0]->isEnabled()) return;
  // A refused value leaves the form open with the text still in it, so the user can correct it.
  if (AcceptDimensionValue(txtDimVal->text())) QDialog::done(QDialog::Accepted);
}

void frmDimVal::reject() { cmdDimVal_Click(1); }

bool frmDimVal::eventFilter(QObject* watched, QEvent* event) {
  // The text is selected each time the box gains the focus; the event itself still goes on to the
  // box.
  if (watched == txtDimVal && event->type() == QEvent::FocusIn) SelectAllText(txtDimVal);
  return QDialog::eventFilter(watched, event);
}

void frmDimVal::ShowModal(QWidget* parent, const DimensionValuePrompt& prompt) {
  frmDimVal form(parent);
  form.Prepare(prompt);
  form.exec();
}
