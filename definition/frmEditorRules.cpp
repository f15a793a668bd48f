/*
 * Carries out the save, compile, execute and close of an editor slot as server commands and judges
 * the replies. Text goes to the server through AssignEditorText, and a director call naming the
 * object then works on it; what the server says is read from g_Session.strLogText. The slot's
 * changed mark decides whether an execute saves first and whether a close asks. Slot numbers that
 * are out of range are passed over quietly.
 */
#include "frmEditorRules.h"

#include <QRegularExpression>

#include "AppState.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "MenuState.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "UserInteraction.h"

namespace {

// Slot 0 is never a valid one: with a list of 5 the usable numbers are 1 to 4. The pointer is into
// the list, so it must not be kept across a resize.
EditorSlot* Slot(int slot) {
  return slot > 0 && slot < g_aEditorSlots.size() ? &g_aEditorSlots[slot] : nullptr;
}

// "compile NAME" takes the name as a word; a name of another form goes quoted.
QString CompileStatement(const QString& name) {
  // SALES.Q1 goes out bare, while 2X, which starts with a digit, goes out as compile '2X'.
  static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
  if (word.match(name).hasMatch()) return QStringLiteral("compile ") + name;
  return QStringLiteral("compile '") + QuoteNestedString(name) + QStringLiteral("'");
}

QString NamedCall(const char* program, const QString& name) {
  return QStringLiteral("Call ") + QLatin1String(program) + QStringLiteral("('") + QuoteNestedString(name) +
         QStringLiteral("')");
}

// Sends the text to vb.Text. A failure is shown here (the channel shows none for a bare
// command), once for a lost connection.
bool AssignEditorText(const QString& text) {
  // Asked before the send, so that a loss caused by this send is not taken for one already shown.
  const bool reported = ConnectionLostInAction();
  if (AssignServerText(text, QStringLiteral("vb.Text"))) return true;
  if (!reported) {
    const QString log = g_Session.strLogText.trimmed();
    ShowMessage(log.isEmpty() ? GetResString(7412) : log, QString(), MsgIcon::Exclamation);
  }
  return false;
}

}  // namespace

QString EditorObject(int slot) {
  const EditorSlot* s = Slot(slot);
  return s ? s->strObject : QString();
}

bool EditorChanged(int slot) {
  const EditorSlot* s = Slot(slot);
  return s && s->bDirty != 0;
}

void MarkEditorChanged(int slot, bool changed) {
  if (EditorSlot* s = Slot(slot)) s->bDirty = changed ? -1 : 0;
}

bool IsObjectBeingEdited(const QString& name) {
  // The comparison is exact, so it relies on slots holding upper-case names. Free slots are
  // skipped, so an empty name matches none.
  const QString key = name.toUpper();
  for (const EditorSlot& s : g_aEditorSlots)
    if (!s.strObject.isEmpty() && s.strObject == key) return true;
  return false;
}

QString EditorCaption(const QString& name) { return GetResString(7321) + name; }

bool SaveEditorText(int slot, const QString& text, SaveStatus status) {
  const QString name = EditorObject(slot);
  if (name.isEmpty()) return false;
  // Paired with SetBusy(-1) below; there must be no return between the two.
  UI().SetBusy(0);
  if (status.running) UI().ShowStatus(GetResString(status.running) + name + QStringLiteral("..."));
  // The save call is skipped when the text did not arrive, as it would otherwise work on whatever
  // vb.Text held before.
  const bool sent = AssignEditorText(text) && RunDirector(QString(), NamedCall("vdl.SaveObj", name));
  // Copied at once, before later calls can change the log. After a failed send it stays empty,
  // which avoids a second message for a failure already shown.
  const QString refusal = sent ? g_Session.strLogText.trimmed() : QString();
  if (status.done) UI().ShowStatus(GetResString(status.done));
  UI().SetBusy(-1);
  if (!refusal.isEmpty()) {
    // A close passes no statuses, so the title then falls back to string 5720.
    ShowMessage(refusal, GetResString(status.running ? status.running : 5720) + name, MsgIcon::Exclamation);
    return false;
  }
  if (!sent) return false;
  MarkEditorChanged(slot, false);
  return true;
}

QString CompileErrorsWithName(const QString& log, const QString& name) {
  return ReplaceAll(ReplaceAll(log, QStringLiteral("VB.TEMPPRG"), name), QStringLiteral("VDL.TEMPMODEL"), name);
}

void CompileEditorText(int slot, const QString& text, const std::function<void()>& showErrors) {
  const QString name = EditorObject(slot);
  if (name.isEmpty()) return;
  UI().ShowStatus(GetResString(5722) + name + QStringLiteral("..."));
  const bool ran = AssignEditorText(text) && RunDirector(QString(), NamedCall("vdl.Compile", name));
  // Here a log that is not empty means errors. It is rewritten in place before showErrors, which
  // takes no argument. When the run itself failed, neither message appears.
  if (ran && !g_Session.strLogText.isEmpty()) {
    g_Session.strLogText = CompileErrorsWithName(g_Session.strLogText, name);
    if (showErrors) showErrors();
  } else if (ran) {
    UI().MessageBox(GetResString(5718), GetResString(5719) + name, MsgIcon::Information, MsgButtons::Ok);
  }
  UI().ShowStatus(GetResString(5723));
}

void ExecuteEditor(int slot, const QString& text, const ExecuteRoutes& routes) {
  const EditorSlot* s = Slot(slot);
  if (!s || s->strObject.isEmpty()) return;
  // Name and context are copied so that nothing after the save reads through the slot pointer.
  const QString name = s->strObject;
  const QString context = s->strContext;
  if (EditorChanged(slot) && !SaveEditorText(slot, text, {5724, 5725})) return;
  const QVariant type = FetchValue(context, QStringLiteral("Obj(Type '") + QuoteLiteral(name) + QStringLiteral("')"));
  if (!type.isValid()) {
    ShowMessage(GetResString(7412), QString(), MsgIcon::Exclamation);
    return;
  }
  const QVariant loader =
      FetchValue(QStringLiteral("Local"), QStringLiteral("Obj (property 'DLFILE' '") + QuoteLiteral(name) + QStringLiteral("')"));
  if (!loader.toString().isEmpty()) {
    // Must be set before runLoader, which gets no argument and takes the name from here.
    g_strCommand = name;
    if (routes.runLoader) routes.runLoader();
    return;
  }
  // For SALES, the type "program" gives "Call SALES"; any other type gives "SALES".
  const bool program = type.toString().trimmed().toUpper() == QLatin1String("PROGRAM");
  if (routes.commandWindow) routes.commandWindow(program ? QStringLiteral("Call ") + name : name);
}

bool EditorCloseRequest(int slot, const QString& text) {
  const QString name = EditorObject(slot);
  if (name.isEmpty()) return true;
  // The result is not looked at, so a failed compile does not keep the window open.
  RunDirector(QString(), CompileStatement(name));
  if (EditorChanged(slot)) {
    const MsgAnswer answer = UI().MessageBox(GetResString(5715) + name + GetResString(5716), GetResString(5717),
                                             MsgIcon::Question, MsgButtons::YesNoCancel);
    // The save runs only on Yes. On No the changed text is dropped and the slot is freed below.
    if (answer == MsgAnswer::Cancel || (answer == MsgAnswer::Yes && !SaveEditorText(slot, text, {}))) {
      g_bDialogCancelled = true;
      return false;
    }
  }
  // Indexing directly is within range, because a name was found for this slot above. Clearing it
  // lets IsObjectBeingEdited report the object as free.
  g_aEditorSlots[slot].strObject.clear();
  MarkEditorChanged(slot, false);
  return true;
}

void ClearEditorSlot(int slot) {
  if (EditorSlot* s = Slot(slot)) *s = EditorSlot{};
}

MenuModel EditorToolbarState(bool editorActive, bool orvMode) {
  MenuModel m;
  if (editorActive) {
    for (int i : {0, 1, 2, 3, 6, 7}) m.SetToolVisible(i, false);
    return m;
  }
  m.SetToolVisible(0, !orvMode);
  m.SetToolVisible(1, !orvMode);
  m.SetToolVisible(2, true);
  m.SetToolVisible(3, false);
  return m;
}
