/*
 * Sends typed command text for execution and collects the replies in a result box. cmdSend_Click
 * passes the text to ExecuteCommandText, whose log pieces return through AppendResult into
 * m_results, from which ShowResults redraws the box. Text from the link items takes the same way
 * through the hidden txtZOutput. The edit boxes hold line breaks as LF, while commands and
 * m_results use CR LF, so text is converted wherever it passes between them. The link items refer
 * to the open window and are withdrawn by the destructor.
 */
#include "frmLTVCmd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "CommandText.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmLTVCmdRules.h"
#include "modHelp.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The length of a box's text with its line breaks counted as CR LF.
qsizetype CrLfLength(const QString& text) { return text.size() + text.count(QLatin1Char('\n')); }
}  // namespace

frmLTVCmd::frmLTVCmd(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLTVCmd"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(8892, 6156));

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  SetTwipGeometry(Label1, 240, 120, 7050, 240);
  txtLTVCmd = new QPlainTextEdit(this);
  txtLTVCmd->setObjectName(QStringLiteral("txtLTVCmd"));
  txtLTVCmd->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtLTVCmd->setTabChangesFocus(true);
  SetTwipGeometry(txtLTVCmd, 240, 360, 7050, 1905);
  Label1->setBuddy(txtLTVCmd);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  SetTwipGeometry(Label2, 240, 2535, 7050, 240);
  txtLTVResult = new QPlainTextEdit(this);
  txtLTVResult->setObjectName(QStringLiteral("txtLTVResult"));
  txtLTVResult->setReadOnly(true);
  txtLTVResult->setLineWrapMode(QPlainTextEdit::NoWrap);
  SetTwipGeometry(txtLTVResult, 240, 2760, 8412, 3168);
  txtZOutput = new QLineEdit(this);
  txtZOutput->setObjectName(QStringLiteral("txtZOutput"));
  txtZOutput->hide();

  // Takes the pointer by reference, so the call itself fills the member. No button is made a
  // default one, so Enter does not press Send from another control.
  auto button = [this](QPushButton*& b, const char* name, int top) {
    b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    SetTwipGeometry(b, 7605, top, 1095, 375);
  };
  button(cmdSend, "cmdSend", 120);
  button(cmdClear, "cmdClear", 600);
  button(cmdClose, "cmdClose", 1080);
  button(cmdHelp, "cmdHelp", 1665);
  connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  connect(txtLTVCmd, &QPlainTextEdit::textChanged, this, [this] { LimitCommandText(); });
  // Setting the hidden box's text is what adds poked text to the results: it starts on a new line,
  // behind the marker.
  connect(txtZOutput, &QLineEdit::textChanged, this,
          [this](const QString& text) { AppendResult(kCrLf + QString::fromLatin1(kPokedTextMarker) + text); });
  txtLTVCmd->installEventFilter(this);

  // Form_Load.
  SetFixedFont(txtLTVCmd);
  SetFixedFont(txtLTVResult);
  PlaceForm(this, 2);
  LoadCaptions();
  SetHelpContextId(this, 46);

  // The link items, while the window is open.
  OfferCommandResultItems(CommandResultItems{[this](const QString& text) { txtZOutput->setText(text); },
                                             [this] { return m_results; }});
}

// Withdraws the items before the window they point to is gone.
frmLTVCmd::~frmLTVCmd() { OfferCommandResultItems(std::nullopt); }

void frmLTVCmd::LoadCaptions() {
  setWindowTitle(GetResString(5301));
  setProperty("Tag", GetResString(5302));
  cmdClear->setText(GetResString(5303));
  cmdSend->setText(GetResString(5304));
  Label2->setText(GetResString(5306));
  Label1->setText(GetResString(5307));
  cmdClose->setText(GetResString(1003));
  cmdHelp->setText(GetResString(1008));
}

QString frmLTVCmd::CommandText() const { return ReplaceAll(txtLTVCmd->toPlainText(), QStringLiteral("\n"), kCrLf); }

void frmLTVCmd::SetCommandText(const QString& text) {
  // A command put in by the program is kept whole; only typing stops at the limit.
  m_limiting = true;
  m_lastCommandText = ReplaceAll(text, kCrLf, QStringLiteral("\n"));
  txtLTVCmd->setPlainText(m_lastCommandText);
  m_limiting = false;
}

// Runs after each change of the command box and compares the old and new lengths with line breaks
// counted as two: "a", a break and "b" count as 4. An accepted text becomes the one to fall back
// on.
void frmLTVCmd::LimitCommandText() {
  if (m_limiting) return;
  const QString text = txtLTVCmd->toPlainText();
  if (!CommandTextGrowsPastLimit(CrLfLength(m_lastCommandText), CrLfLength(text))) {
    m_lastCommandText = text;
    return;
  }
  // Typing stops at the limit: the box goes back to its text before the key.
  m_limiting = true;
  const int grown = static_cast<int>(text.size() - m_lastCommandText.size());
  // Must be read before setPlainText moves the cursor to the start. A key typed at position 5
  // leaves the cursor at 6 with a growth of 1, so it returns to 5. Replacing a letter by a line
  // break adds to the counted length but not to the size; the growth is then 0 and the cursor is
  // not moved back.
  const int position = txtLTVCmd->textCursor().position() - qMax(0, grown);
  txtLTVCmd->setPlainText(m_lastCommandText);
  QTextCursor cursor = txtLTVCmd->textCursor();
  // The bounds keep the position inside the restored text, as setPosition needs.
  cursor.setPosition(qBound(0, position, static_cast<int>(m_lastCommandText.size())));
  txtLTVCmd->setTextCursor(cursor);
  m_limiting = false;
  QApplication::beep();
}

void frmLTVCmd::ShowResults() {
  txtLTVResult->setPlainText(ReplaceAll(m_results, kCrLf, QStringLiteral("\n")));
  ScrollToEnd(txtLTVResult);
}

// Changes m_results first and then redraws the whole box from it, so the box never holds text that
// m_results lacks.
void frmLTVCmd::AppendResult(const QString& text) {
  m_results = AppendedResults(m_results, text);
  ShowResults();
}

void frmLTVCmd::cmdSend_Click() {
  ShowHourglass();
  UI().SetBusy(0);
  // The command is taken before the old results are cleared and the execution starts; each log
  // piece is shown as it is delivered.
  const QString text = CommandText();
  m_results.clear();
  ShowResults();
  ExecuteCommandText(text, [this](const QString& log) { AppendResult(log); });
  if (txtLTVCmd->isVisible()) txtLTVCmd->setFocus();
  // The pointer and the busy state set at the top are both undone here, so an early return added
  // above would have to undo them too.
  RestorePointer();
  UI().SetBusy(-1);
}

void frmLTVCmd::cmdClear_Click() {
  txtLTVCmd->clear();
  m_results.clear();
  ShowResults();
  txtLTVCmd->setFocus();
}

void frmLTVCmd::cmdClose_Click() {
  // Clears the hint that the command box put in the status line when it gained the focus.
  UI().ShowStatus(QString());
  QDialog::done(QDialog::Accepted);
}

void frmLTVCmd::reject() {
  // Esc arrives here as well as the control-menu close; only the close closes.
  if (!isVisible()) return;
  cmdClose_Click();
}

void frmLTVCmd::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Swallows Esc, which QDialog would turn into a call of reject and so close the window.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool frmLTVCmd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtLTVCmd) {
    // The hint is shown while the command box has the focus. The events are only observed and
    // still reach the box.
    if (event->type() == QEvent::FocusIn) UI().ShowStatus(GetResString(5309));
    else if (event->type() == QEvent::FocusOut) UI().ShowStatus(QString());
  }
  return QDialog::eventFilter(watched, event);
}

void frmLTVCmd::ShowModal(QWidget* parent, const QString& command) {
  frmLTVCmd form(parent);
  // SetCommandText, unlike typing, bypasses the length limit; an empty command leaves the box as
  // constructed.
  if (!command.isEmpty()) form.SetCommandText(command);
  form.exec();
}
