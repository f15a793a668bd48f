/*
 * Handles clicks and double-clicks on the format tab and turns them into server commands. A move
 * between the two lists, or a new default, is made in the controls first and then sent through
 * ApplyFormatFormulaChange; when that returns false, the old state is written back. The lists'
 * state is kept in the form's controls and in g_strDefaultFmtFormula, which both have to be
 * restored together. Deselecting the default formula takes two commands, and the inner one reports
 * its outcome through g_bLastFormatChangeSent.
 */
#include "DfnDataFormats.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnControls.h"
#include "DfnState.h"
#include "DictionaryWindows.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"

namespace dfn {

namespace {

ListBox& Available(DfnForm& f) { return f.List(QStringLiteral("lstFmtFormula"), 0); }
ListBox& Selected(DfnForm& f) { return f.List(QStringLiteral("lstFmtFormula"), 1); }
ComboBox& Defaults(DfnForm& f) { return f.Combo(QStringLiteral("cboDftFormula")); }
Control& AddButton(DfnForm& f) { return f.Get(QStringLiteral("cmdFmtSel"), 0); }
Control& RemoveButton(DfnForm& f) { return f.Get(QStringLiteral("cmdFmtSel"), 1); }
Control& EditButton(DfnForm& f) { return f.Get(QStringLiteral("cmddefedit"), 1); }

// The tab's lists as they stood before a change, to be put back when the server refuses it.
struct TabLists {
  ListBox available, selected;
  ComboBox defaults;
  QString defaultFormula;

  explicit TabLists(DfnForm& f)
      : available(Available(f)), selected(Selected(f)), defaults(Defaults(f)), defaultFormula(g_strDefaultFmtFormula) {}
  // Writes the saved copies straight into the controls instead of using SetListIndex or AddItem,
  // so no click is raised and nothing is sent to the server again. The control objects stay where
  // they are, so references to them held by the callers remain valid.
  void PutBack(DfnForm& f) const {
    static_cast<ListBox&>(Available(f)) = available;
    static_cast<ListBox&>(Selected(f)) = selected;
    static_cast<ComboBox&>(Defaults(f)) = defaults;
    g_strDefaultFmtFormula = defaultFormula;
    if (f.onChanged) f.onChanged();
  }
};

// Whether the last change sent went through; a change raised inside another (the default
// list's click when Deselect chooses "NONE") is read by the one that raised it.
bool g_bLastFormatChangeSent = true;

void Changed(DfnForm& f) {
  if (f.onChanged) f.onChanged();
}

// Moves the chosen available entry to the end of Selected and of the default list. Both get it in
// the same call, which keeps Default position k + 1 equal to Selected position k: with two
// formulas selected, the new one lands at Selected 2 and Default 3.
void SelectChosen(DfnForm& f, bool doubleClicked) {
  ListBox& available = Available(f);
  const int at = available.listIndex;
  if (at < 0) return;
  const TabLists before(f);
  const QString entry = available.Text(at);
  f.AddItem(Selected(f), entry);
  f.AddItem(Defaults(f), entry);
  f.RemoveItem(available, at);
  // After a double-click the buttons follow what is still chosen in the lists. After the button,
  // ">>" goes off until a click in the available list turns it on again in FormatTabClicked.
  if (doubleClicked) {
    AddButton(f).enabled = available.listIndex >= 0;
    RemoveButton(f).enabled = Selected(f).listIndex >= 0;
  } else {
    AddButton(f).enabled = false;
  }
  Changed(f);
  if (!ApplyFormatFormulaChange(f, QStringLiteral("FORMATFOR"), true, entry)) before.PutBack(f);
}

void DeselectChosen(DfnForm& f, bool doubleClicked) {
  ListBox& selected = Selected(f);
  const int k = selected.listIndex;
  if (k < 0) return;
  const TabLists before(f);
  const QString entry = selected.Text(k);
  f.AddItem(Available(f), entry);
  ComboBox& defaults = Defaults(f);
  // Selected position k is the default when the default list stands at k + 1, since "NONE" holds
  // position 0. With k = 1 the entry to compare is position 2.
  if (defaults.listIndex == k + 1) {
    // Choosing "NONE" raises the list's click, which clears the default on the server first.
    g_bLastFormatChangeSent = true;
    // The flag is set to true beforehand because DefaultChosen can return early without writing
    // it, and an old false would then be taken for a refusal.
    f.SetListIndex(defaults, 0);
    if (!g_bLastFormatChangeSent) {
      before.PutBack(f);
      return;
    }
  }
  // Both removals use the same k, so the two lists lose the same formula and stay one position
  // apart.
  f.RemoveItem(defaults, k + 1);
  f.RemoveItem(selected, k);
  if (doubleClicked) AddButton(f).enabled = Available(f).listIndex >= 0;
  RemoveButton(f).enabled = false;
  EditButton(f).enabled = false;
  Changed(f);
  if (!ApplyFormatFormulaChange(f, QStringLiteral("FORMATFOR"), false, entry)) before.PutBack(f);
}

void DefaultChosen(DfnForm& f) {
  ComboBox& defaults = Defaults(f);
  const QString entry = defaults.Text(defaults.listIndex);
  if (entry == g_strDefaultFmtFormula) return;  // compared with its case
  const QString before = g_strDefaultFmtFormula;
  // The stored default is in upper case while AddDefinedFormatFormula adds entries in lower case,
  // so "MYFMT" is looked up as it stands and then as "myfmt". "NONE" is found by the first search.
  // If neither matches, previous is -1 and the text is left empty.
  const int previous = defaults.Find(before) >= 0 ? defaults.Find(before) : defaults.Find(before.toLower());
  g_strDefaultFmtFormula = entry.toUpper();
  g_bLastFormatChangeSent = ApplyFormatFormulaChange(f, QStringLiteral("FORMATFORMULA"), true, g_strDefaultFmtFormula);
  if (g_bLastFormatChangeSent) return;
  g_strDefaultFmtFormula = before;
  // Set as plain fields: SetListIndex would raise the click and send the old default again.
  defaults.listIndex = previous;
  defaults.text = defaults.Text(previous);
  Changed(f);
}

// Define passes an empty name; Edit needs a chosen Selected entry and does nothing without one.
// The dialog is shown only when its loading step returns true.
void OpenFormatFormulaDialog(DfnForm& f, bool edit) {
  const ListBox& selected = Selected(f);
  if (edit && selected.listIndex < 0) return;
  const QString name = edit ? selected.Text(selected.listIndex) : QString();
  DictionaryWindowServices& w = DictionaryWindows();
  if (!w.ShowFmtFormulaForm) return;
  if (w.ShowFmtFormulaForm(edit ? QStringLiteral("EDIT") : QStringLiteral("DEFINE"), name, f.cboDfn(0).text,
                           f.lstDfn(1).Texts()) &&
      w.ShowLoadedFmtFormulaForm)
    w.ShowLoadedFmtFormulaForm();
}

bool IsTabList(const Control& c) { return c.name == QLatin1String("lstFmtFormula"); }

}  // namespace

QString SetFmtFrmCommand(const QString& name, bool add, const QString& formula) {
  return QStringLiteral("Call vdl.SetFmtFrm(") + QuoteNestedArgument(name) + (add ? QStringLiteral(",'ADD',") : QStringLiteral(",'DELETE',")) +
         QuoteNestedArgument(formula.toUpper()) + QLatin1Char(')');
}

QString DefaultFormulaCommand(const QString& database, const QString& name, const QString& formula) {
  // "none" in any case becomes an empty value, so the property argument ends right after the
  // comma: 'FORMATFORMULA,'. The formula takes QuoteNestedString because it sits inside quotes
  // that are already open.
  const QString value = formula.toUpper() == QLatin1String("NONE") ? QString() : formula.toUpper();
  return QStringLiteral("Call vdl.SetProperty(") + QuoteNestedArgument(database) + QLatin1Char(',') + QuoteNestedArgument(name) +
         QStringLiteral(",'FORMATFORMULA,") + QuoteNestedString(value) + QStringLiteral("')");
}

bool ApplyFormatFormulaChange(DfnForm& f, const QString& keyText, bool add, const QString& formula) {
  // Returns true although nothing is sent, so the callers keep the change they have made in the
  // lists.
  if (g_bDefineMode || g_bDfnLoading || g_bBusy) return true;
  const QString key = keyText.toUpper();
  const QString name = f.txtDfn(0).text.trimmed();
  QString command;
  if (key == QLatin1String("FORMATFOR")) command = SetFmtFrmCommand(name, add, formula);
  else if (key == QLatin1String("FORMATFORMULA")) command = DefaultFormulaCommand(f.cboDfn(0).text.trimmed(), name, formula);
  else return true;
  HourglassGuard hourglass;
  UI().SetBusy(0);
  const bool ran = RunDirector(QString(), command);
  UI().SetBusy(-1);
  if (!ran) return false;
  // A command that ran can still be refused: only an empty log counts as success.
  if (g_Session.strLogText.isEmpty()) return true;
  UI().MessageBox(g_Session.strLogText, GetResString(3406), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

bool FormatTabClicked(DfnForm& f, Control& c) {
  if (IsTabList(c)) {
    if (c.index == 0) AddButton(f).enabled = true;
    else {
      RemoveButton(f).enabled = true;
      EditButton(f).enabled = true;
    }
  } else if (c.name == QLatin1String("cmdFmtSel")) {
    if (c.index == 0) SelectChosen(f, false);
    else DeselectChosen(f, false);
  } else if (c.name == QLatin1String("cboDftFormula")) {
    DefaultChosen(f);
  } else if (c.name == QLatin1String("cmddefedit")) {
    OpenFormatFormulaDialog(f, c.index == 1);
  } else {
    return false;
  }
  Changed(f);
  return true;
}

bool FormatTabDoubleClicked(DfnForm& f, Control& c) {
  if (!IsTabList(c)) return false;
  if (c.index == 0) SelectChosen(f, true);
  else DeselectChosen(f, true);
  return true;
}

// Only the two lists change here; nothing is sent. Adding to both keeps their positions in step.
void AddDefinedFormatFormula(DfnForm& f, const QString& name) {
  f.AddItem(Selected(f), name.toLower());
  f.AddItem(Defaults(f), name.toLower());
}

}  // namespace dfn
