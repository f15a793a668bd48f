/*
 * Builds the saved-selections dialog and keeps it a view of m_sel. User actions run a step on
 * m_sel, and Sync then copies the result back, blocking the signals of the text boxes, options and
 * check boxes it sets. LayOut has to come first, since LoadCaptions and Wire use its widgets, and
 * Load fills m_sel before the first Sync. Presses on the selection list and on the database and
 * dimension combos pass through eventFilter first, where unsaved edits are dealt with and the move
 * can be stopped.
 */
#include "frmSel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ResStrings.h"
#include "SetupWidgets.h"
#include "WindowHelpers.h"
#include "modHelp.h"

namespace {

// The boxes show line feeds; the selection's texts hold CR LF.
QString ToBox(const QString& text) {
  QString out = text;
  // "a\r\nb" becomes "a\nb" for the box, and FromBox turns it back. Sync compares in the box's
  // form, so line ends alone never count as a difference.
  return out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
QString FromBox(const QString& text) {
  QString out = text;
  // Expects bare line feeds, which is what toPlainText gives; a CR LF passed in would end up with
  // two CRs.
  return out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

}  // namespace

frmSel::frmSel(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSel"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(8280, 6000));
  LayOut();
  LoadCaptions();
  SetHelpContextId(this, 72);
  Wire();
  m_sel.Load();
  Sync();
}

void frmSel::LayOut() {
  for (int i = 0; i < 3; ++i) lblSel[i] = new QLabel(this);
  const auto combo = [this](int index, int top) {
    cboSel[index] = new QComboBox(this);
    cboSel[index]->setObjectName(QStringLiteral("cboSel(%1)").arg(index));
    SetTwipGeometry(cboSel[index], 120, top, 2640, 330);
  };
  SetTwipGeometry(lblSel[0], 120, 120, 2640, 255);
  // Qt's default tab order follows creation, so it runs from databases (0) to dimensions (2) and
  // then the list. Combo 1, the hierarchies, is made later inside its own frame.
  combo(0, 380);
  SetTwipGeometry(lblSel[2], 120, 840, 2640, 255);
  combo(2, 1100);
  SetTwipGeometry(lblSel[1], 120, 1560, 2640, 255);
  lstSel = new QListWidget(this);
  lstSel->setObjectName(QStringLiteral("lstSel(0)"));
  SetTwipGeometry(lstSel, 120, 1820, 2640, 3420);

  fraSel[0] = new QGroupBox(this);
  SetTwipGeometry(fraSel[0], 2880, 120, 5280, 5120);
  QGroupBox* info = fraSel[0];
  fraSel[1] = new QGroupBox(info);
  // Positions from here on count from the enclosing frame: 120, 300 inside fraSel[0] is 3000, 420
  // in the window.
  SetTwipGeometry(fraSel[1], 120, 300, 2520, 660);
  for (int i = 0; i < 2; ++i) {
    optSel[i] = new QRadioButton(fraSel[1]);
    optSel[i]->setObjectName(QStringLiteral("optSel(%1)").arg(i));
    SetTwipGeometry(optSel[i], 120 + i * 1200, 300, 1140, 285);
  }
  chkSel[2] = new QCheckBox(info);
  SetTwipGeometry(chkSel[2], 2880, 540, 2280, 255);
  lblSel[3] = new QLabel(info);
  SetTwipGeometry(lblSel[3], 120, 1020, 5040, 255);
  txtSel[0] = new QPlainTextEdit(info);
  SetTwipGeometry(txtSel[0], 120, 1280, 5040, 1500);
  lblSel[4] = new QLabel(info);
  SetTwipGeometry(lblSel[4], 120, 2880, 5040, 255);
  txtSel[1] = new QPlainTextEdit(info);
  SetTwipGeometry(txtSel[1], 120, 3140, 5040, 780);
  for (int i = 0; i < 2; ++i) txtSel[i]->setObjectName(QStringLiteral("txtSel(%1)").arg(i));
  fraSel[2] = new QGroupBox(info);
  SetTwipGeometry(fraSel[2], 120, 4020, 5040, 960);
  lblSel[5] = new QLabel(fraSel[2]);
  SetTwipGeometry(lblSel[5], 120, 330, 900, 255);
  cboSel[1] = new QComboBox(fraSel[2]);
  cboSel[1]->setObjectName(QStringLiteral("cboSel(1)"));
  SetTwipGeometry(cboSel[1], 1020, 290, 1860, 330);
  for (int i = 0; i < 2; ++i) {
    chkSel[i] = new QCheckBox(fraSel[2]);
    SetTwipGeometry(chkSel[i], 3000, 240 + i * 330, 1980, 255);
  }
  for (int i = 0; i < 3; ++i) chkSel[i]->setObjectName(QStringLiteral("chkSel(%1)").arg(i));
  lblSel[0]->setBuddy(cboSel[0]);
  lblSel[2]->setBuddy(cboSel[2]);
  lblSel[1]->setBuddy(lstSel);
  lblSel[3]->setBuddy(txtSel[0]);
  lblSel[4]->setBuddy(txtSel[1]);
  lblSel[5]->setBuddy(cboSel[1]);

  for (int i = 0; i < 5; ++i) {
    cmdSel[i] = new QPushButton(this);
    cmdSel[i]->setObjectName(QStringLiteral("cmdSel(%1)").arg(i));
    // The buttons stand 1350 apart and are 1215 wide, leaving gaps of 135. Help takes the sixth
    // place at 120 + 5 * 1350 = 6870 and ends at 8085 of the 8280 twips.
    SetTwipGeometry(cmdSel[i], 120 + i * 1350, 5460, 1215, 375);
  }
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 120 + 5 * 1350, 5460, 1215, 375);
}

void frmSel::LoadCaptions() {
  setWindowTitle(GetResString(7001));
  lblSel[0]->setText(GetResString(7019));
  lblSel[2]->setText(GetResString(7021));
  lblSel[1]->setText(GetResString(7020));
  fraSel[0]->setTitle(GetResString(7003));
  fraSel[1]->setTitle(GetResString(7009));
  optSel[0]->setText(GetResString(7010));
  optSel[1]->setText(GetResString(7011));
  lblSel[3]->setText(GetResString(7013));
  lblSel[4]->setText(GetResString(7012));
  fraSel[2]->setTitle(GetResString(7005));
  lblSel[5]->setText(GetResString(7008));
  chkSel[0]->setText(GetResString(7007));
  chkSel[1]->setText(GetResString(7006));
  chkSel[2]->setText(GetResString(7004));
  const int buttons[] = {7017, 7016, 7015, 7014, 7002};
  for (int i = 0; i < 5; ++i) cmdSel[i]->setText(GetResString(buttons[i]));
  cmdHelp->setText(GetResString(1008));
}

void frmSel::Wire() {
  // The handler takes any number of arguments, so one wrapper serves signals that pass an int, a
  // bool or nothing.
  const auto then = [this](auto step) {
    return [this, step](auto... args) {
      step(args...);
      Sync();
    };
  };
  connect(cboSel[0], &QComboBox::currentIndexChanged, this, then([this](int i) { m_sel.ChooseDatabase(i); }));
  connect(cboSel[2], &QComboBox::currentIndexChanged, this, then([this](int i) { m_sel.ChooseDimension(i); }));
  connect(cboSel[1], &QComboBox::currentIndexChanged, this, then([this](int i) { m_sel.ChooseHierarchy(i); }));
  connect(lstSel, &QListWidget::currentRowChanged, this, then([this](int row) { m_sel.ChooseSelection(row); }));
  // clicked reports the user's press only, whereas toggled would fire for both options at each
  // change and also for setChecked.
  connect(optSel[0], &QRadioButton::clicked, this, then([this](bool) { m_sel.ChooseScript(true); }));
  connect(optSel[1], &QRadioButton::clicked, this, then([this](bool) { m_sel.ChooseScript(false); }));
  connect(chkSel[0], &QCheckBox::clicked, this, then([this](bool on) { m_sel.SetSort(on); }));
  connect(chkSel[1], &QCheckBox::clicked, this, then([this](bool on) { m_sel.SetLimit(on); }));
  connect(chkSel[2], &QCheckBox::clicked, this, then([this](bool on) { m_sel.SetDefault(on); }));
  connect(txtSel[0], &QPlainTextEdit::textChanged, this,
          then([this] { m_sel.EditText(FromBox(txtSel[0]->toPlainText())); }));
  connect(txtSel[1], &QPlainTextEdit::textChanged, this,
          then([this] { m_sel.EditDescription(FromBox(txtSel[1]->toPlainText())); }));
  for (int i = 0; i < 5; ++i) connect(cmdSel[i], &QPushButton::clicked, this, [this, i] { cmdSel_Click(i); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  // Leaving the current selection: a press on the list or on the two combos.
  for (QObject* o : {static_cast<QObject*>(lstSel), static_cast<QObject*>(lstSel->viewport()),
                     static_cast<QObject*>(cboSel[0]), static_cast<QObject*>(cboSel[2])})
    o->installEventFilter(this);
}

// Key presses reach the list itself but mouse presses reach its viewport, which is why both are
// watched. The hierarchy combo is not, because it edits the current selection and does not leave
// it.
bool frmSel::eventFilter(QObject* watched, QEvent* event) {
  // Installed on the list, its viewport and the database and dimension combos only.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
    // Asked on the press, before the list or the combo moves; a refused save keeps it here.
    const bool leave = m_sel.PromptSaveSelection();
    // Runs whatever the answer was, because the prompt may have changed the selections or their
    // state.
    Sync();
    // Swallowing the press means the list or combo never moves, so the current selection and its
    // edits stay in place.
    if (!leave) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmSel::Sync() {
  ShowItems(cboSel[0], m_sel.databases, m_sel.database);
  ShowItems(cboSel[2], m_sel.dimensions, m_sel.dimension);
  ShowItems(cboSel[1], m_sel.hierarchies, m_sel.hierarchy);
  cboSel[1]->setEnabled(m_sel.hierarchyEnabled);
  QStringList names;
  for (const SelectionEntry& e : m_sel.selections) names << e.name;
  ShowItems(lstSel, names, m_sel.current);
  for (int i = 0; i < 2; ++i) {
    // Without the blocker, setPlainText would emit textChanged, which stores the text as an edit
    // and calls Sync again.
    const QSignalBlocker block(txtSel[i]);
    const QString text = ToBox(i == 0 ? m_sel.text : m_sel.description);
    // Typing comes through here at each change, and setPlainText would reset the cursor and the
    // undo history, so an equal text is left alone.
    if (txtSel[i]->toPlainText() != text) txtSel[i]->setPlainText(text);
  }
  {
    // Checking one option unchecks the other, so both are blocked.
    const QSignalBlocker a(optSel[0]), b(optSel[1]);
    optSel[m_sel.script ? 0 : 1]->setChecked(true);
  }
  const bool flags[] = {m_sel.sort, m_sel.limit, m_sel.isDefault};
  for (int i = 0; i < 3; ++i) {
    const QSignalBlocker block(chkSel[i]);
    chkSel[i]->setChecked(flags[i]);
  }
  chkSel[0]->setEnabled(m_sel.HierarchyBoxesEnabled());
  chkSel[1]->setEnabled(m_sel.HierarchyBoxesEnabled());
  // Replaces the caption from LoadCaptions, since the label over the text box depends on the
  // current state.
  lblSel[3]->setText(GetResString(m_sel.TextLabelId()));
  // Disabling this frame also disables everything inside it, including the hierarchy combo and
  // check boxes enabled above.
  fraSel[0]->setEnabled(m_sel.infoEnabled);
  cmdSel[2]->setEnabled(m_sel.SaveEnabled());
  cmdSel[3]->setEnabled(m_sel.deleteEnabled);
  cmdSel[4]->setEnabled(m_sel.renameEnabled);
  // A one-time request from m_sel, cleared here so that later calls do not pull the focus back. It
  // is handled after the enabling above, because a disabled option cannot take the focus.
  if (m_sel.focusValueOption) {
    m_sel.focusValueOption = false;
    optSel[1]->setFocus();
  }
}

void frmSel::cmdSel_Click(int index) {
  switch (index) {
    case 0:
      // Close can refuse; the window then stays open and falls through to Sync. Escape and the
      // title bar's close button take the same path through reject().
      if (m_sel.Close()) {
        done(QDialog::Accepted);
        return;
      }
      break;
    case 1: m_sel.Add(); break;
    case 2: m_sel.Save(); break;
    case 3: m_sel.Delete(); break;
    case 4: m_sel.Rename(); break;
    default: break;
  }
  Sync();
}

void frmSel::ShowModal(QWidget* parent) {
  // The dialog and its m_sel live only for this call, so each opening loads the lists anew.
  frmSel dialog(parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
