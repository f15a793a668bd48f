/*
 * Builds the calculation-scope dialog and passes its outcome to the rules as global flags. The
 * constructor creates the controls, then LoadCalc clears the cancel flag and decides the starting
 * choice. OK leads to CalcOk, while Cancel, Escape and the close box meet in reject, which calls
 * CalcCancel.
 */
#include "frmCalc.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "ResStrings.h"
#include "WindowHelpers.h"
#include "frmCalcRules.h"
#include "modHelp.h"

frmCalc::frmCalc(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCalc"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(4800, 1500));
  setWindowTitle(GetResString(2501));
  fraCalc = new QGroupBox(GetResString(2502), this);
  SetTwipGeometry(fraCalc, 120, 60, 3300, 1260);
  // Option 0 takes string 2504 and option 1 takes 2503, so the ids run against the array order.
  const int captions[2] = {2504, 2503};
  for (int i = 0; i < 2; ++i) {
    optCalc[i] = new QRadioButton(GetResString(captions[i]), fraCalc);
    optCalc[i]->setObjectName(QStringLiteral("optCalc(%1)").arg(i));
    SetTwipGeometry(optCalc[i], 120, 330 + 390 * i, 3060, 255);
  }
  const int buttons[3] = {1001, 1002, 1008};
  for (int i = 0; i < 3; ++i) {
    cmdCalc[i] = new QPushButton(GetResString(buttons[i]), this);
    cmdCalc[i]->setObjectName(QStringLiteral("cmdCalc(%1)").arg(i));
    SetTwipGeometry(cmdCalc[i], 3600, 120 + 450 * i, 1080, 375);
    // QDialog's push buttons are autoDefault unless told otherwise; with it off, Enter presses OK
    // even when Help has the focus.
    cmdCalc[i]->setAutoDefault(false);
  }
  cmdCalc[0]->setDefault(true);
  connect(cmdCalc[0], &QPushButton::clicked, this, [this] {
    CalcOk(optCalc[0]->isChecked());
    done(QDialog::Accepted);
  });
  connect(cmdCalc[1], &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdCalc[2], &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  PlaceForm(this, 2);
  SetHelpContextId(this, 6);
  const CalcDialog d = LoadCalc();
  optCalc[d.allChosen ? 1 : 0]->setChecked(true);
  optCalc[0]->setEnabled(d.currentEnabled);
}

void frmCalc::reject() {
  CalcCancel();
  done(QDialog::Rejected);
}
