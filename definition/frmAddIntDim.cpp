/*
 * Builds the small dialog that asks how many values to add and ties its controls to the rule
 * functions. Each key typed passes through the event filter to the key rule, each change of the
 * text decides whether OK is enabled, and OK runs the add. The dialog keeps no state beyond the
 * text in its box.
 */
#include "frmAddIntDim.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ResStrings.h"
#include "WindowHelpers.h"
#include "frmAddIntDimRules.h"
#include "modHelp.h"

frmAddIntDim::frmAddIntDim(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAddIntDim"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(4380, 1380));
  setWindowTitle(GetResString(2101));
  lblAdd = new QLabel(GetResString(2102), this);
  SetTwipGeometry(lblAdd, 120, 165, 2000, 255);
  txtAdd = new QLineEdit(this);
  txtAdd->setObjectName(QStringLiteral("txtAdd"));
  SetTwipGeometry(txtAdd, 2160, 120, 900, 315);
  // The filter sees focus and key events before the box does, which lets it swallow a key.
  txtAdd->installEventFilter(this);
  lblAdd->setBuddy(txtAdd);
  const int captions[3] = {1002, 1001, 1008};
  const int lefts[3] = {3180, 3180, 3180};
  for (int i = 0; i < 3; ++i) {
    cmdAdd[i] = new QPushButton(GetResString(captions[i]), this);
    cmdAdd[i]->setObjectName(QStringLiteral("cmdAdd(%1)").arg(i));
    cmdAdd[i]->setAutoDefault(false);
  }
  // The index is not the position: OK (1) stands on top, then Cancel (0), then Help (2), 420 twips
  // apart.
  SetTwipGeometry(cmdAdd[1], lefts[1], 120, 1080, 375);
  SetTwipGeometry(cmdAdd[0], lefts[0], 540, 1080, 375);
  SetTwipGeometry(cmdAdd[2], lefts[2], 960, 1080, 375);
  cmdAdd[1]->setDefault(true);
  // The box starts empty and textChanged has not fired yet, so OK has to be disabled here.
  cmdAdd[1]->setEnabled(false);
  connect(txtAdd, &QLineEdit::textChanged, this, [this](const QString& text) { cmdAdd[1]->setEnabled(AddIntDimOkEnabled(text)); });
  connect(cmdAdd[1], &QPushButton::clicked, this, [this] {
    // A failed add returns false and leaves the dialog open with the number still in the box.
    if (AddIntDimOk(txtAdd->text())) done(QDialog::Accepted);
  });
  connect(cmdAdd[0], &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(cmdAdd[2], &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  PlaceForm(this, 2);
  SetHelpContextId(this, 2);
  // Marks the dialog as cancelled from the start, so Cancel and the close box need no code for it.
  LoadAddIntDim();
}

// Focus selects the old number, so that typing replaces it. Returning true keeps a refused key
// from the box; a key code of 0 skips the rule, and the event goes on to the base class.
bool frmAddIntDim::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtAdd && event->type() == QEvent::FocusIn) SelectAllText(txtAdd);
  if (watched == txtAdd && event->type() == QEvent::KeyPress) {
    const int code = TypedKeyCode(*static_cast<QKeyEvent*>(event));
    if (code != 0) {
      const KeyFilterResult r = AddIntDimKey(txtAdd->text(), code);
      if (r.beep) QApplication::beep();
      if (r.key == 0) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
