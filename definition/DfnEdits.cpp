/*
 * Sends a changed field of an open object to the server at once. ApplyPropertyChange checks the
 * guards and builds an Edit, which copies the window into EditInputs and raises the busy level.
 * EditCommands turns that copy into command text without touching the window, and the Edit sends
 * the text and brings the browser, g_HierState and the boxes into line. A send can fail in two
 * ways: RunDirector returns false when the channel fails, while a refused command leaves its log
 * in g_Session.strLogText.
 */
#include "DfnEdits.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnControls.h"
#include "DfnFormatTab.h"
#include "DfnHooks.h"
#include "DfnNumberFormat.h"
#include "DfnProperties.h"
#include "DfnState.h"
#include "DfnWindow.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SharedChecks.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace dfn {

namespace {

QString Q(const QString& value) { return QuoteNestedString(value); }
QString TrueFalse(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// The entry goes in as it stands, so callers must already have quoted the value inside it. A short
// name of Prod gives the entry SHORTNAME,Prod.
QString SetPropertyCommand(const EditInputs& in, const QString& entry) {
  return QStringLiteral("Call vdl.SetProperty('") + Q(in.database) + QStringLiteral("','") + Q(in.name) +
         QStringLiteral("','") + entry + QStringLiteral("')");
}

// For an object named prod with User Visible ticked and no hierarchy this gives Call
// VDL.DmInst('PROD', False, True, True).
QString InstallCommand(const EditInputs& in, bool hierarchical) {
  return QStringLiteral("Call VDL.DmInst('") + Q(in.name.toUpper()) + QStringLiteral("', ") + TrueFalse(hierarchical) +
         QStringLiteral(", ") + TrueFalse(in.userVisible) + QStringLiteral(", True)");
}

// Both endings close the quote opened before the database. The extra True limits the uninstall to
// the hierarchy, as unticking Hierarchical needs.
QString UninstallCommand(const EditInputs& in, bool hierarchyOnly) {
  return QStringLiteral("Call vdl.dmUnInst('") + Q(in.name.toUpper()) + QStringLiteral("','") + Q(in.database) +
         (hierarchyOnly ? QStringLiteral("', True)") : QStringLiteral("')"));
}

// The property box each text box stands for (none for Name and Width).
QString KeyOfTextBox(int index) {
  // These pairs must match kTexts in ReadInputs. A box listed here but not there would have its
  // key sent with an empty text.
  switch (index) {
    case 1: return QStringLiteral("LD");
    case 2: return QStringLiteral("SHORTNAME");
    case 3: return QStringLiteral("EQ");
    case 5: return QStringLiteral("SHORTPLURNAME");
    case 6: return QStringLiteral("HIERDESC");
    case 7: return QStringLiteral("LONGPLURNAME");
    case 8: return QStringLiteral("LONGNAME");
    default: return QString();
  }
}

// Copies the window once, so boxes changed later by the edit do not alter its commands. The key
// must already be in upper case, because the comparisons below are case-sensitive.
EditInputs ReadInputs(DfnForm& f, const QString& key) {
  EditInputs in;
  in.name = f.txtDfn(0).text.trimmed();
  in.database = f.cboDfn(0).text.trimmed();
  in.hierarchy = f.Combo("cboHier").text;
  in.kind = g_strDfnObjType;
  in.drillDirection = f.cboDfn(10).listIndex;
  in.hierarchical = f.chkDfn(1).value;
  in.userVisible = f.chkDfn(0).value;
  static const struct {
    const char* key;
    int box;
  } kTexts[] = {{"LD", 1}, {"SHORTNAME", 2}, {"EQ", 3}, {"SHORTPLURNAME", 5}, {"HIERDESC", 6}, {"LONGPLURNAME", 7}, {"LONGNAME", 8}};
  // Text stays empty for a key outside this table, and ticked stays false for a key outside the
  // next one.
  for (const auto& t : kTexts)
    if (key == QLatin1String(t.key)) in.text = f.txtDfn(t.box).text;
  static const struct {
    const char* key;
    int box;
  } kTicks[] = {{"USERDATA", 0}, {"HIERARCHY", 1}, {"INPLACE", 2}, {"INSTALL", 3}, {"HIERDEFAULT", 6}};
  for (const auto& t : kTicks)
    if (key == QLatin1String(t.key)) in.ticked = f.chkDfn(t.box).value;
  return in;
}

// One busy level for the send, left early when an error is shown.
class BusyLevel {
 public:
  BusyLevel() { UI().SetBusy(0); }
  ~BusyLevel() { Leave(); }
  BusyLevel(const BusyLevel&) = delete;
  BusyLevel& operator=(const BusyLevel&) = delete;
  // May be called more than once: held_ makes the second call do nothing, so the destructor does
  // not lower the level again after Refused has done so.
  void Leave() {
    if (held_) UI().SetBusy(-1);
    held_ = false;
  }

 private:
  bool held_ = true;
};

// One immediate edit under way: the window, what it sends and its busy level.
class Edit {
 public:
  // Members are initialised in the order they are declared, so the inputs are read before busy_
  // raises the busy level.
  Edit(DfnForm& f, const QString& key) : f_(f), in_(ReadInputs(f, key)) {}

  const EditInputs& in() const { return in_; }

  // Sends a command whose reply is not examined; false when the channel failed (RunDirector
  // has said so).
  bool Send(const QString& command) { return RunDirector(QString(), command); }
  // Sends a command whose log is an error: false, with the log shown, when it is one.
  bool SendChecked(const QString& command) {
    // The log is looked at after the channel has succeeded; a channel failure has already been
    // reported and gets no second message.
    if (!Send(command)) return false;
    if (g_Session.strLogText.isEmpty()) return true;
    Refused(g_Session.strLogText);
    return false;
  }
  // The busy level is dropped before the message, so the program is not marked busy by this edit
  // while the user reads it.
  void Refused(const QString& log) {
    busy_.Leave();
    UI().MessageBox(log, GetResString(3413), MsgIcon::Exclamation, MsgButtons::Ok);
  }

  void Equation();
  void UserData();
  void Install();
  void Hierarchy();

 private:
  // Removes the objects a reply's rows name from the browser.
  void RemoveRowsFromBrowser();
  // A property reply applied as the window's loading applies one.
  void ApplyReply() {
    // With the loading flag up, ApplyPropertyChange returns at once, so values written from the
    // reply are not sent back to the server. The former value is restored, not cleared, in case a
    // load was already under way.
    const bool loading = g_bDfnLoading;
    g_bDfnLoading = true;
    DfnPropertyTarget target(f_);
    ApplyPropertyReply(target);
    g_bDfnLoading = loading;
  }
  bool Ask(int text, int title) {
    return UI().MessageBox(GetResString(text) + in_.name.toUpper() + QStringLiteral("?"), GetResString(title),
                           MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
  }
  // Ticks a box again by program after the user kept it.
  void Revert(CheckBox& box) {
    // Install and Hierarchy both return early on a ticked box while this flag is up, so putting
    // the tick back does not start an install.
    f_.m_bRevertingCheck = true;
    f_.SetValue(box, true);
    f_.m_bRevertingCheck = false;
  }

  DfnForm& f_;
  EditInputs in_;
  BusyLevel busy_;
};

// The equation travels in two stages: its text is first stored in VB.TEXT, then the EQ command
// inserts it from there. The dependency warning comes last and is skipped when a command is
// refused.
void Edit::Equation() {
  const bool assigned = AssignServerText(f_.txtDfn(3).text, QStringLiteral("VB.TEXT"));
  if (!assigned || !g_Session.strLogText.isEmpty()) {
    // Without the text in VB.TEXT the formula would get another equation: nothing is sent.
    Refused(g_Session.strLogText.isEmpty() ? GetResString(7412) : g_Session.strLogText);
    return;
  }
  const QStringList commands = EditCommands(QStringLiteral("EQ"), in_);
  for (const QString& c : commands)
    if (!SendChecked(c)) return;
  WarnFormulaDependencies(f_.txtDfn(3).text);
}

// The browser is touched after the server has accepted the flag. The User Visible view gains or
// loses the one object, the search results are refreshed whole, and with neither view checked
// nothing is done.
void Edit::UserData() {
  if (!SendChecked(EditCommands(QStringLiteral("USERDATA"), in_).front())) return;
  QString database = in_.database;
  if (IsViewChecked(BrowserView::UserVisible)) {
    if (in_.ticked) {
      InsertObjectInBrowser(database, g_strDfnObjType, in_.name);
    } else {
      QString name = in_.name;
      RemoveObjectFromBrowser(name, database);
    }
  } else if (IsViewChecked(BrowserView::SearchResults)) {
    RefreshBrowserView();
  }
}

void Edit::RemoveRowsFromBrowser() {
  // The edge count is used when the reply has a data block. Without one the count is 0, so the
  // loop and the refresh are both skipped. Rows are numbered from 1.
  const int rows = g_Session.iDataBlocks > 0 ? static_cast<int>(g_Session.lEdgeValues) : 0;
  bool removed = true;
  for (int r = 1; r <= rows; ++r) {
    if (!MoveToRow(r)) return;
    QString name = CurrentValueText().toString();
    removed = RemoveObjectFromBrowser(name, in_.database);
  }
  if (rows > 0 && !removed) RefreshBrowserView();
}

// Ticked, this sends the install and then a property fetch whose reply fills the window. Cleared,
// it asks first, then sends the uninstall and takes the objects named in the reply out of the
// browser. The second command exists for a ticked box alone, so commands[1] must not be read on
// the other path.
void Edit::Install() {
  QString database = in_.database;
  const QStringList commands = EditCommands(QStringLiteral("INSTALL"), in_);
  if (in_.ticked) {
    if (f_.m_bRevertingCheck) return;
    UI().ShowStatus(GetResString(3439));
    // The fetch depends on the install: when the channel fails on the first command, the second is
    // not sent.
    if (Send(commands[0])) {
      AddInstalledObjects(database);
      if (Send(commands[1])) ApplyReply();
      // Other kinds fetched NUMFMT, so their currency patterns are rebuilt; a dimension fetched
      // label, parent and order properties instead.
      if (in_.kind != QLatin1String("DIMENSION")) RebuildCurrencyPatterns(f_);
    }
    UI().ShowStatus(QStringLiteral("OFF"));
    return;
  }
  const bool dimension = in_.kind == QLatin1String("DIMENSION");
  if (!Ask(dimension ? 3409 : 3411, dimension ? 3410 : 3412)) {
    Revert(f_.chkDfn(3));
    return;
  }
  // Must be up before Hierarchical is cleared below. Hierarchy tests it ahead of its own question,
  // so the user is asked once and no second uninstall is sent.
  f_.m_bUninstalling = true;
  UI().ShowStatus(GetResString(3441));
  if (Send(commands[0])) RemoveRowsFromBrowser();
  g_HierState.strLongLabelVar.clear();
  g_HierState.strShortLabelVar.clear();
  g_HierState.strParentRel.clear();
  g_HierState.strOrderVar.clear();
  g_HierState.strHierDim.clear();
  f_.SetValue(f_.chkDfn(1), false);
  f_.m_bUninstalling = false;
  UI().ShowStatus(QStringLiteral("OFF"));
}

// Works like Install for the hierarchy part alone. Building the command before the question is
// harmless, since EditCommands sends nothing.
void Edit::Hierarchy() {
  const QString command = EditCommands(QStringLiteral("HIERARCHY"), in_).front();
  if (in_.ticked) {
    if (f_.m_bRevertingCheck) return;
    UI().ShowStatus(GetResString(3435));
    QString database = in_.database;
    if (Send(command)) AddInstalledObjects(database);
    f_.SetValue(f_.chkDfn(3), true);
    UI().ShowStatus(QStringLiteral("OFF"));
    return;
  }
  if (f_.m_bUninstalling) return;
  if (!Ask(3407, 3408)) {
    Revert(f_.chkDfn(1));
    return;
  }
  f_.m_bRevertingCheck = false;
  UI().ShowStatus(GetResString(3437));
  if (Send(command)) RemoveRowsFromBrowser();
  // The long and short label variables are kept here, unlike in Install, because this uninstall
  // covers the hierarchy alone.
  g_HierState.strParentRel.clear();
  g_HierState.strOrderVar.clear();
  g_HierState.strHierDim.clear();
  UI().ShowStatus(QStringLiteral("OFF"));
}

}  // namespace

// Depends on its arguments alone. ApplyPropertyChange calls front() on the result, so a key it
// dispatches must have a branch here that returns at least one command.
QStringList EditCommands(const QString& key, const EditInputs& in) {
  // For the object SALES and the text Net sales this gives cns SALES;ld 'Net sales'.
  if (key == QLatin1String("LD"))
    return {QStringLiteral("cns ") + in.name + QStringLiteral(";ld '") + Q(in.text) + QLatin1Char('\'')};
  if (IsOneOf(key, {"SHORTNAME", "SHORTPLURNAME", "LONGNAME", "LONGPLURNAME"}))
    return {SetPropertyCommand(in, key + QLatin1Char(',') + Q(in.text))};
  // The equation text itself is not part of the command, so Edit::Equation has to fill VB.TEXT
  // first.
  if (key == QLatin1String("EQ"))
    return {QStringLiteral("cns ") + in.name + QStringLiteral(";&inschars('eq ' VB.TEXT)"), QStringLiteral("cmp ") + in.name};
  if (key == QLatin1String("HIERDESC"))
    return {QStringLiteral("Call vdl.HierMnt(3,'") + Q(in.name) + QStringLiteral("','") + Q(in.hierarchy) +
            QStringLiteral("','") + Q(in.text) + QStringLiteral("')")};
  if (key == QLatin1String("USERDATA")) return {SetPropertyCommand(in, QStringLiteral("USERDATA,") + TrueFalse(in.ticked))};
  // Clearing the tick sends a keyword of its own: chgdfn SALES PERMANENT instead of chgdfn SALES
  // INPLACE.
  if (key == QLatin1String("INPLACE"))
    return {QStringLiteral("chgdfn ") + in.name + (in.ticked ? QStringLiteral(" INPLACE") : QStringLiteral(" PERMANENT"))};
  // Clearing the tick sends HIERDEFAULT, with nothing after the comma.
  if (key == QLatin1String("HIERDEFAULT"))
    return {SetPropertyCommand(in, QStringLiteral("HIERDEFAULT,") + (in.ticked ? Q(in.hierarchy) : QString()))};
  if (key == QLatin1String("DRILLDIR"))
    return {SetPropertyCommand(in, QStringLiteral("DRILLDIR,") + QString::number(in.drillDirection))};
  if (key == QLatin1String("INSTALL")) {
    if (!in.ticked) return {UninstallCommand(in, false)};
    // Each alternative begins with the quote that closes the object name. The doubled backslashes
    // reach the server as single ones, so it sees \N between the property names.
    const QString fetch = in.kind == QLatin1String("DIMENSION")
                              ? QStringLiteral("', 'LONGLABELVAR-\\NSHORTLABELVAR-\\NPARENTREL-\\NORDER')")
                              : QStringLiteral("', 'ALL', NA, 'NUMFMT')");
    return {InstallCommand(in, in.hierarchical), QStringLiteral("Call vdl.GetProperty('") + Q(in.name) + fetch};
  }
  if (key == QLatin1String("HIERARCHY")) return {in.ticked ? InstallCommand(in, true) : UninstallCommand(in, true)};
  return {};
}

// The guards come before m_bTextChanged is cleared, so a change turned away here stays marked as
// pending. Clearing it before the send keeps a later leave of the box from sending the same text
// again.
void ApplyPropertyChange(DfnForm& f, const QString& keyText) {
  if (g_bDefineMode || g_bDfnLoading || g_bBusy) return;
  HourglassGuard hourglass;
  f.m_bTextChanged = false;
  const QString key = keyText.toUpper();
  // Has to follow the g_bBusy test, as the Edit raises a busy level of its own. It is destroyed
  // before the hourglass.
  Edit edit(f, key);
  if (key == QLatin1String("EQ")) {
    edit.Equation();
  } else if (key == QLatin1String("USERDATA")) {
    edit.UserData();
  } else if (key == QLatin1String("INSTALL")) {
    edit.Install();
  } else if (key == QLatin1String("HIERARCHY")) {
    edit.Hierarchy();
  } else if (IsOneOf(key, {"LD", "SHORTNAME", "SHORTPLURNAME", "LONGNAME", "LONGPLURNAME", "INPLACE"})) {
    // For these keys a log means a refusal and is shown to the user.
    edit.SendChecked(EditCommands(key, edit.in()).front());
  } else if (IsOneOf(key, {"HIERDESC", "HIERDEFAULT", "DRILLDIR"})) {
    if (key == QLatin1String("DRILLDIR")) {
      // The hierarchies need calculating again, whatever the server answers.
      g_HierState.bChanged = true;
      g_bRecalcAllHierarchies = true;
    }
    // For these three keys the log is not examined, so a channel failure is the one error
    // reported.
    edit.Send(EditCommands(key, edit.in()).front());
  }
}

void TextBoxLeft(DfnForm& f, int index) {
  if (g_bDefineMode || g_bDfnLoading || !f.m_bTextChanged) return;
  IDfnView* view = ActiveDfnView();
  // The focus is read before the send, so a message box or another effect of the send cannot
  // change the decision made below.
  Control* now = view ? view->Focused() : nullptr;
  const QString key = KeyOfTextBox(index);
  if (key.isEmpty()) return;
  ApplyPropertyChange(f, key);
  // A check box or a list took the focus: it goes back to the box that was left.
  if (view && now && now->type != ControlType::Button && now->type != ControlType::TextBox &&
      now->type != ControlType::IndexTab)
    view->SetFocus(f.txtDfn(index));
}

void SendPendingEdit(DfnForm& f, Control* focused) {
  // TextBoxLeft applies its own guards, so a box whose text was not changed sends nothing.
  if (focused && focused->name == QLatin1String("txtDfn")) TextBoxLeft(f, focused->index);
}

// Callers such as ComboClicked test the hook before using it. Until this has run, a new drill
// direction is not sent.
void InstallImmediateEdits() {
  DfnHooks& h = Hooks();
  h.ApplyPropertyChange = [](DfnForm& f, const QString& key) { ApplyPropertyChange(f, key); };
  h.TextBoxLeft = [](DfnForm& f, int index) { TextBoxLeft(f, index); };
  InstallFormatTab();
}

}  // namespace dfn
