/*
 * Shows the sort field and direction and hands the choice to the sort rules. The constructor
 * builds the controls and fills them from LoadSort; OK reads them back into the same SortDialog
 * and calls SortOk, while Cancel and Escape go through reject to SortCancel. The direction box
 * takes no typing: its text changes through the spin button, and that text itself is what OK
 * passes on.
 */
#include "frmSort.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ResStrings.h"
#include "SpinButton.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmSort::frmSort(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSort"));
  // No control box.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setFixedSize(TwipsToPixelsSize(4500, 1800));
  setWindowTitle(GetResString(3501));
  fraSort = new QGroupBox(GetResString(3502), this);
  SetTwipGeometry(fraSort, 120, 60, 3000, 1560);
  lblSort[0] = new QLabel(GetResString(3504), fraSort);
  SetTwipGeometry(lblSort[0], 120, 270, 2700, 255);
  cboSort = new QComboBox(fraSort);
  cboSort->setObjectName(QStringLiteral("cboSort"));
  SetTwipGeometry(cboSort, 120, 510, 2700, 315);
  lblSort[1] = new QLabel(GetResString(3503), fraSort);
  SetTwipGeometry(lblSort[1], 120, 900, 2700, 255);
  txtSort = new QLineEdit(fraSort);
  txtSort->setObjectName(QStringLiteral("txtSort"));
  txtSort->setReadOnly(true);
  SetTwipGeometry(txtSort, 120, 1140, 2400, 315);
  spnSort = new controls::SpinButton(fraSort);
  spnSort->setObjectName(QStringLiteral("spnSort"));
  SetTwipGeometry(spnSort, 2520, 1140, 300, 315);
  lblSort[0]->setBuddy(cboSort);
  lblSort[1]->setBuddy(txtSort);
  txtSort->installEventFilter(this);
  const int captions[3] = {1001, 1002, 1008};
  for (int i = 0; i < 3; ++i) {
    cmdSort[i] = new QPushButton(GetResString(captions[i]), this);
    cmdSort[i]->setObjectName(QStringLiteral("cmdSort(%1)").arg(i));
    SetTwipGeometry(cmdSort[i], 3300, 120 + 450 * i, 1080, 375);
    // Keeps OK the default button even while Cancel or Help has the focus.
    cmdSort[i]->setAutoDefault(false);
  }
  cmdSort[0]->setDefault(true);
  // There are two directions, so up and down both do the same: switch to the other one.
  connect(spnSort, &controls::SpinButton::SpinUp, this, [this] { Toggle(); });
  connect(spnSort, &controls::SpinButton::SpinDown, this, [this] { Toggle(); });
  connect(cmdSort[0], &QPushButton::clicked, this, [this] {
    // The controls hold the choice until now; it must be copied before SortOk, which works from
    // the SortDialog and not from the controls. The field list loaded earlier stays in it, as
    // SortOk needs it to turn the index into a name.
    m_d.fieldIndex = cboSort->currentIndex();
    m_d.direction = txtSort->text();
    SortOk(m_d);
    done(QDialog::Accepted);
  });
  connect(cmdSort[1], &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdSort[2], &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  PlaceForm(this, 2);
  SetHelpContextId(this, 75);
  m_d = LoadSort();
  cboSort->addItems(m_d.fields);
  // Must follow addItems, which makes the first entry current in an empty combo box. An index of
  // -1 then clears that, so an unknown field shows as no choice.
  cboSort->setCurrentIndex(m_d.fieldIndex);
  txtSort->setText(m_d.direction);
}

void frmSort::Toggle() { txtSort->setText(ToggledDirection(txtSort->text())); }

// Records the cancellation before the dialog ends, so that the flag is set when the caller goes
// on. The Cancel button and Escape both arrive here.
void frmSort::reject() {
  SortCancel();
  done(QDialog::Rejected);
}

bool frmSort::eventFilter(QObject* watched, QEvent* event) {
  // The direction box ignores every key but those that move the focus.
  if (watched == txtSort && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Tab and Backtab move the focus, Escape cancels and Enter presses OK; these must reach the
    // dialog. Other keys are swallowed, so the arrow keys do not move the cursor in the box
    // either.
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape && key != Qt::Key_Return &&
        key != Qt::Key_Enter)
      return true;
  }
  return QDialog::eventFilter(watched, event);
}
