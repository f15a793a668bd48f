/*
 * Runs one loader program from a modal dialog. The constructor builds the controls, connects their
 * signals and only then reads the loader's saved settings into them, so each value set from code
 * passes through the same handlers as a user's change. Values() gathers the controls into one
 * RunDialogValues, which the rule functions use to enable Execute, check the record range and
 * compose the call. The run's log comes back into m_results, and the results box shows a copy of
 * it.
 */
#include "frmRunDl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "AppState.h"
#include "CommandText.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmLTVCmdRules.h"
#include "modDataLoad.h"
#include "modHelp.h"

namespace {

constexpr int kWidth = 6600, kHeight = 6180;  // twips
constexpr int kHelpContext = 44;

}  // namespace

frmRunDl::frmRunDl(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(kWidth, kHeight));
  // Comes first: every later step here dereferences the control pointers that BuildControls fills.
  BuildControls();
  LoadCaptions();
  for (int box = 0; box < 4; ++box) {
    cboMore[box]->addItems(RecordBoxItems(box));
    // The save-interval list begins with 10000, so index 1 picks 1000, the same value
    // RunDialogValues starts with. The other boxes start on their first item.
    cboMore[box]->setCurrentIndex(box == 2 ? 1 : 0);
  }
  for (int i = 1; i <= 3; ++i) {
    connect(txtMore[i], &QLineEdit::textChanged, this, [this] { EnableCmd(); });
    txtMore[i]->installEventFilter(this);
  }
  for (int i = 0; i < 3; ++i) {
    connect(Check1[i], &QCheckBox::toggled, this, [this, i](bool on) {
      // The first two ticks govern the file boxes two places further on: Check1[0] the log file in
      // txtMore[2], Check1[1] the reject file in txtMore[3]. The third tick has no file box.
      if (i < 2) txtMore[i + 2]->setEnabled(on);
      EnableCmd();
    });
  }
  for (int box = 0; box < 4; ++box) {
    connect(cboMore[box], &QComboBox::editTextChanged, this, [this, box](const QString& text) {
      // Setting the text fires this signal again, but with the refilled text, so the nested call
      // does nothing more.
      if (text.isEmpty()) cboMore[box]->setEditText(RefilledRecordBox(box));
    });
    cboMore[box]->lineEdit()->installEventFilter(this);
  }
  for (int i = 0; i < 3; ++i) connect(cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  // Has to follow the connections above; otherwise a saved "off" setting would untick its box yet
  // leave the file name box enabled.
  LoadRunSettings();
  SetHelpContextId(this, kHelpContext);
  PlaceForm(this, 2);
}

frmRunDl::~frmRunDl() = default;

void frmRunDl::BuildControls() {
  auto label = [this](int index, int left, int top, int width) {
    LblMore[index] = new QLabel(this);
    SetTwipGeometry(LblMore[index], left, top, width, 255);
  };
  auto box = [this](int index, int left, int top, int width) {
    txtMore[index] = new QLineEdit(this);
    SetTwipGeometry(txtMore[index], left, top, width, 315);
  };
  auto combo = [this](int index, int left, int top) {
    cboMore[index] = new QComboBox(this);
    cboMore[index]->setEditable(true);
    cboMore[index]->setInsertPolicy(QComboBox::NoInsert);
    // Odd indexes are the boxes of the right-hand column, which are slightly wider.
    SetTwipGeometry(cboMore[index], left, top, index % 2 ? 1395 : 1260, 315);
  };
  label(4, 120, 165, 1100);
  box(1, 1260, 120, 3960);
  cmd[2] = new QPushButton(this);
  SetTwipGeometry(cmd[2], 5340, 90, 1140, 375);
  for (int i = 0; i < 2; ++i) {
    Check1[i] = new QCheckBox(this);
    SetTwipGeometry(Check1[i], 120, 600 + i * 390, 2600, 285);
    box(i + 2, 2760, 585 + i * 390, 3720);
  }
  label(0, 120, 1470, 1800);
  combo(0, 1980, 1440);
  label(1, 3330, 1470, 1700);
  combo(1, 5085, 1440);
  label(2, 120, 1890, 1800);
  combo(2, 1980, 1860);
  label(3, 3330, 1890, 1700);
  combo(3, 5085, 1860);
  Check1[2] = new QCheckBox(this);
  SetTwipGeometry(Check1[2], 120, 2280, 3000, 285);
  label(5, 120, 2670, 1500);
  txtResults = new QPlainTextEdit(this);
  txtResults->setReadOnly(true);
  txtResults->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetTwipGeometry(txtResults, 120, 2940, 6360, 2640);
  cmd[1] = new QPushButton(this);
  cmd[0] = new QPushButton(this);
  cmdHelp = new QPushButton(this);
  SetTwipGeometry(cmd[1], 1140, 5700, 1215, 375);
  SetTwipGeometry(cmd[0], 2700, 5700, 1215, 375);
  SetTwipGeometry(cmdHelp, 4260, 5700, 1215, 375);
  // No signal is connected yet, so these ticks run no handler. They agree with the file boxes,
  // which are enabled when created.
  for (int i = 0; i < 3; ++i) Check1[i]->setChecked(true);
}

void frmRunDl::LoadCaptions() {
  // Resource ids in order of label index, not of screen position: index 4 stands beside the data
  // file box and index 5 above the results.
  const int labels[] = {8203, 8204, 8205, 8206, 8202, 8207};
  for (int i = 0; i < 6; ++i) LblMore[i]->setText(GetResString(labels[i]));
  Check1[0]->setText(GetResString(8211));
  Check1[1]->setText(GetResString(8212));
  Check1[2]->setText(GetResString(8213));
  cmd[0]->setText(GetResString(8210));
  cmd[1]->setText(GetResString(8209));
  cmd[2]->setText(GetResString(8208));
  cmdHelp->setText(GetResString(1008));
  setWindowTitle(GetResString(8201));
}

void frmRunDl::LoadRunSettings() {
  // The name is copied because RunLoader later overwrites g_strCommand with the whole run call; a
  // second Execute still needs the bare name.
  m_strLoader = g_strCommand;
  setWindowTitle(GetResString(8201) + m_strLoader.toUpper());
  // Starting from what the controls hold means that a setting absent from the reply, or a request
  // that fails, leaves the initial choice in place.
  RunDialogValues v = Values();
  ::LoadRunSettings(m_strLoader, v);
  // Each control set from here runs its own handling, as the user's change would.
  txtMore[1]->setText(v.file);
  Check1[0]->setChecked(v.logOn);
  txtMore[2]->setText(v.logFile);
  Check1[1]->setChecked(v.rejectOn);
  txtMore[3]->setText(v.rejectFile);
  // An empty saved value does not stay empty: setting "" over "1" fires the refill handler, which
  // puts "1" back.
  cboMore[0]->setEditText(v.start);
  cboMore[1]->setEditText(v.end);
  cboMore[2]->setEditText(v.every);
  cboMore[3]->setEditText(v.errors);
  // Must stay last, since the changes above ran EnableCmd and may have disabled the button. The
  // next edit of a file name or tick applies the rule again.
  cmd[1]->setEnabled(true);  // Execute is enabled as the dialog opens
}

RunDialogValues frmRunDl::Values() const {
  RunDialogValues v;
  v.file = txtMore[1]->text();
  v.logOn = Check1[0]->isChecked();
  v.logFile = txtMore[2]->text();
  v.rejectOn = Check1[1]->isChecked();
  v.rejectFile = txtMore[3]->text();
  v.saveSettings = Check1[2]->isChecked();
  v.start = cboMore[0]->currentText();
  v.end = cboMore[1]->currentText();
  v.every = cboMore[2]->currentText();
  v.errors = cboMore[3]->currentText();
  return v;
}

void frmRunDl::EnableCmd() { cmd[1]->setEnabled(ExecuteEnabled(Values())); }

void frmRunDl::AppendResults(const QString& text) {
  // m_results keeps CR LF line ends for Results(), while the text box is given a copy with plain
  // LF.
  m_results = AppendedResults(m_results, text);
  QString shown = m_results;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  txtResults->setPlainText(shown);
  ScrollToEnd(txtResults);
}

void frmRunDl::Cmd_Click(int index) {
  if (index == 0) {
    done(QDialog::Accepted);
    return;
  }
  if (index == 2) {
    const QString path = LoaderHooks().ChooseFile
                             ? LoaderHooks().ChooseFile(GetResString(8217), GetResString(8218), 4101)
                             : QString();
    // A chosen C:\data\a.txt is entered as C:/data/a.txt. An empty path, from the chooser or for
    // want of one, leaves the box as it was.
    if (!path.isEmpty()) txtMore[1]->setText(ReplaceAll(path, QStringLiteral("\\"), QStringLiteral("/")));
    return;
  }
  // One snapshot serves both the range check and the run, so the values checked are the values
  // sent.
  const RunDialogValues v = Values();
  if (const std::optional<QString> refusal = RunRangeRefusal(v)) {
    ShowMessage(*refusal, QString(), MsgIcon::Exclamation);
    return;
  }
  m_results.clear();
  txtResults->clear();
  // Created after the range check, so a refusal message appears without the hourglass; its
  // destructor restores the pointer when this method returns.
  LoaderHourglass hourglass;
  UI().SetBusy(0);
  AppendResults(RunLoader(m_strLoader, v));
  UI().SetBusy(-1);
}

// QDialog sends Escape here as well as the window's close button, so all ways out end in
// done(Accepted).
void frmRunDl::reject() { Cmd_Click(0); }

bool frmRunDl::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 1; i <= 3; ++i)
    if (watched == txtMore[i] && event->type() == QEvent::FocusIn) txtMore[i]->selectAll();
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  for (int box = 0; box < 4; ++box) {
    QLineEdit* line = cboMore[box]->lineEdit();
    if (watched != line) continue;
    const int key = TypedKeyCode(*static_cast<QKeyEvent*>(event));
    // Returning false hands the key on to the line edit, which carries out the movement or
    // deletion itself.
    if (key == 0) return false;  // not a character: moving, deleting
    bool beep = false;
    // With everything selected, a typed key replaces the text instead of joining it, which is what
    // lets a digit overwrite "Last record". An empty box has no selection and counts as not whole.
    const bool whole = line->hasSelectedText() && line->selectedText() == line->text();
    if (RecordBoxTakesKey(line->text(), whole, key, beep)) return false;
    if (beep) QApplication::beep();
    // Returning true swallows the refused key before the line edit sees it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// g_strCommand must already hold the loader's name, because the constructor reads it. The call
// returns once the dialog is closed.
void frmRunDl::ShowModal(QWidget* parent) {
  frmRunDl dialog(parent);
  dialog.exec();
}
