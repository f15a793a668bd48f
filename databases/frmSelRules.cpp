/*
 * Builds the texts of the vdl.SelMnt calls and runs them for the saved selections of one
 * dimension. A choice at one level sends its call, copies the reply out of the shared session
 * state and then makes the first choice of the level below, so Load can run down to
 * ChooseSelection(0). Edits stay in the object and raise the changed flag until Save sends them or
 * a reread replaces them. The Choose methods do not ask about pending edits, so the caller runs
 * PromptSaveSelection before it leaves a selection.
 */
#include "frmSelRules.h"

#include "CommandChannel.h"
#include "CommandText.h"
#include "NamePrompts.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SetupCommands.h"
#include "UserInteraction.h"

namespace {

constexpr const char* kSelectionDimension = "tv_sel";

// The arguments arrive already quoted and separated; Call("'INIT'") gives Call vdl.SelMnt('INIT').
QString Call(const QString& arguments) {
  return QStringLiteral("Call vdl.SelMnt(") + arguments + QLatin1Char(')');
}

// The operation goes between quotes as it stands, so it must be a literal without quotes; the two
// names are data and pass through QuoteNestedArgument.
QString Place(const char* op, const QString& database, const QString& dimension) {
  return QLatin1Char('\'') + QLatin1String(op) + QStringLiteral("',") + QuoteNestedArgument(database) +
         QLatin1Char(',') + QuoteNestedArgument(dimension);
}

QString Bit(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QString WithCrLf(const QString& text) {
  QString out = text;
  // Existing CR LF pairs shrink to LF first, or the next step would turn them into CR CR LF. The
  // text a CR LF b LF c ends with CR LF in both places.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return out;
}

// The selected field as a flag: a Boolean, a number other than 0, or YES or TRUE.
bool FieldFlag() {
  const QString t = FieldText();
  return t == QLatin1String("YES") || t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
         (t.toDouble() != 0.0);
}

// A list command: its rows' edge texts, or nothing shown and an empty list after a refusal.
QStringList ListOf(const QString& command) {
  if (!RunChecked(command, 7742, MsgIcon::Exclamation)) return {};
  return ReplyEdgeTexts();
}

}  // namespace

QString SelectionsInitCommand() { return Call(QStringLiteral("'INIT'")); }
QString SelectionDatabasesCommand() { return Call(QStringLiteral("'GET_DB'")); }
QString SelectionDimensionsCommand(const QString& database) {
  return Call(QStringLiteral("'GET_DIM',") + QuoteNestedArgument(database));
}
QString SelectionsCommand(const QString& database, const QString& dimension) {
  return Call(Place("GET_SEL", database, dimension));
}
QString SelectionInfoCommand(const QString& database, const QString& dimension, int number) {
  return Call(Place("GET_SELINFO", database, dimension) + QStringLiteral(", ") + QString::number(number));
}
// NA holds the place of the selection number that RENAME_SEL passes, which keeps the name as the
// fifth argument.
QString ValidSelectionCommand(const QString& database, const QString& dimension, const QString& name) {
  return Call(Place("VALID_SEL", database, dimension) + QStringLiteral(", NA, ") + QuoteNestedArgument(name));
}
QString NewSelectionCommand(const QString& database, const QString& dimension, const QString& name) {
  return Call(Place("NEW_SEL", database, dimension) + QStringLiteral(", NA, ") + QuoteNestedArgument(name));
}
// The script flag travels as -1 or 0, the other three as 1 or 0. Number 4 with script and sort on,
// limit and default off, ends in 4, NA, -1, the hierarchy, then 1,0,0. Text and description are
// not arguments, so they must be in their scratch variables before this runs.
QString SaveSelectionCommand(const QString& database, const QString& dimension, int number, bool script,
                             const QString& hierarchy, bool sort, bool limit, bool isDefault) {
  return Call(Place("SAVE_SEL", database, dimension) + QLatin1Char(',') + QString::number(number) +
              QStringLiteral(", NA, ") + (script ? QStringLiteral("-1") : QStringLiteral("0")) + QLatin1Char(',') +
              QuoteNestedArgument(hierarchy) + QLatin1Char(',') + Bit(sort) + QLatin1Char(',') + Bit(limit) +
              QLatin1Char(',') + Bit(isDefault));
}
QString DeleteSelectionCommand(const QString& database, const QString& dimension, int number) {
  return Call(Place("DEL_SEL", database, dimension) + QLatin1Char(',') + QString::number(number));
}
QString RenameSelectionCommand(const QString& database, const QString& dimension, int number, const QString& name) {
  return Call(Place("RENAME_SEL", database, dimension) + QStringLiteral(", ") + QString::number(number) +
              QStringLiteral(", ") + QuoteNestedArgument(name));
}
QString SelectionTextVariable(int number) {
  return QStringLiteral("TV_SELVALUE(TV_SEL ") + QString::number(number) + QLatin1Char(')');
}
QString SelectionDescriptionVariable(int number) {
  return QStringLiteral("TV_SELLANGSCRIPT(TV_SEL ") + QString::number(number) + QLatin1Char(')');
}

// Starts afresh: a pending edit is dropped without a question, because changed is reset before the
// first database is chosen.
void SavedSelections::Load() {
  BusyLevel busy;
  databases = ListOf(SelectionDatabasesCommand());
  database = -1;
  changed = false;
  if (!databases.isEmpty()) ChooseDatabase(0);
}

void SavedSelections::ChooseDatabase(int index) {
  // A bad index leaves the present choice alone, whereas ChooseDimension and ChooseSelection clear
  // what they show.
  if (index < 0 || index >= databases.size()) return;
  BusyLevel busy;
  database = index;
  m_database = databases[index];
  dimensions = ListOf(SelectionDimensionsCommand(m_database));
  dimension = -1;
  if (dimensions.isEmpty()) {
    // A database without installed dimensions shows nothing of the one before.
    m_dimension.clear();
    ClearSelections();
    return;
  }
  ChooseDimension(0);
}

void SavedSelections::ClearSelections() {
  selections.clear();
  // None stays at position 0, so hierarchy = 0 is a valid index when Save reads
  // hierarchies[hierarchy]; names from the server start at position 1.
  hierarchies = QStringList{QStringLiteral("None")};
  hierarchy = 0;
  hierarchyEnabled = false;
  ClearSelectionInfo();
}

void SavedSelections::ChooseDimension(int index) {
  if (index < 0 || index >= dimensions.size()) {
    ClearSelections();
    return;
  }
  BusyLevel busy;
  dimension = index;
  m_dimension = dimensions[index];
  // Clearing comes before the call, so a refusal leaves an empty list and not the selections of
  // the previous dimension.
  ClearSelections();
  if (!RunChecked(SelectionsCommand(m_database, m_dimension), 7742, MsgIcon::Exclamation)) return;
  const int blocks = g_Session.iDataBlocks;
  // Hierarchies come from the second block, which may be absent; the list then holds None alone
  // and hierarchyEnabled stays false.
  if (blocks >= 2 && SelectDataBlock(2)) {
    hierarchyEnabled = true;
    hierarchies << ReplyRowTexts();
  }
  if (SelectDataBlock(1)) {
    // The row count is taken after block 1 is selected, because block 2 may have been the selected
    // one until here.
    const int32_t rows = g_Session.lEdgeValues;
    for (int32_t r = 1; r <= rows; ++r) {
      // A row that cannot be reached ends the list; the entries read before it stay.
      if (!MoveToRow(static_cast<int>(r)) || !SelectField(1)) break;
      SelectionEntry e;
      e.name = FieldText();
      if (SelectField(2)) e.number = FieldText().toInt();
      selections << e;
    }
  }
  if (!selections.isEmpty()) ChooseSelection(0);
}

void SavedSelections::ChooseSelection(int index) {
  if (index < 0 || index >= selections.size()) {
    ClearSelectionInfo();
    return;
  }
  BusyLevel busy;
  current = index;
  if (!RunChecked(SelectionInfoCommand(m_database, m_dimension, selections[index].number), 7742,
                  MsgIcon::Exclamation)) {
    // After a refusal the entry stays in the list, but current returns to -1, so the edit commands
    // have nothing to work on.
    ClearSelectionInfo();
    return;
  }
  QString hierarchyName;
  if (SelectDataBlock(1)) {
    SelectField(1);
    script = FieldText() == QLatin1String("SCRIPT");
    SelectField(2);
    text = WithCrLf(FieldText());
    SelectField(3);
    description = WithCrLf(FieldText());
    SelectField(4);
    hierarchyName = FieldText();
    SelectField(5);
    sort = FieldFlag();
    SelectField(6);
    limit = FieldFlag();
  }
  // A name that is not in the list falls back to None. With None, A and B listed, B gives 2; the
  // search starts at 1 because None is no server name.
  hierarchy = 0;
  for (int i = 1; i < hierarchies.size(); ++i)
    if (hierarchies[i] == hierarchyName) hierarchy = i;
  isDefault = SelectDataBlock(2) && SelectField(1) && FieldText() == QLatin1String("1");
  m_labelId = script ? 7022 : 7023;
  deleteEnabled = renameEnabled = infoEnabled = true;
  // The fields now match the server's reply, so nothing is left to save.
  changed = false;
}

void SavedSelections::ClearSelectionInfo() {
  text.clear();
  description.clear();
  hierarchy = 0;
  isDefault = false;
  deleteEnabled = renameEnabled = infoEnabled = false;
  // With current at -1, Save, Delete and Rename return at once and Number() answers -1.
  current = -1;
  changed = false;
}

void SavedSelections::ChooseHierarchy(int index) {
  if (index < 0 || index >= hierarchies.size()) return;
  hierarchy = index;
  changed = true;
}

// Choosing the option already set does not count as an edit; SetSort, SetLimit and SetDefault
// raise changed even for an equal value.
void SavedSelections::ChooseScript(bool on) {
  if (on == script) return;  // the option that was chosen already
  script = on;
  m_labelId = on ? 7022 : 7023;
  changed = true;
}

void SavedSelections::EditText(const QString& value) {
  text = value;
  changed = true;
}

void SavedSelections::EditDescription(const QString& value) {
  description = value;
  changed = true;
}

void SavedSelections::SetSort(bool on) {
  sort = on;
  changed = true;
}

void SavedSelections::SetLimit(bool on) {
  limit = on;
  changed = true;
}

void SavedSelections::SetDefault(bool on) {
  isDefault = on;
  changed = true;
}

bool SavedSelections::PromptSaveSelection() {
  if (current < 0 || !changed) return true;
  const QString question = GetResString(7024) + selections[current].name + GetResString(7025);
  if (UI().MessageBox(question, GetResString(7026), MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes &&
      SaveEnabled() && !Save())
    return false;
  // After No, this reread replaces the edits with the server's values; after a save it shows what
  // the server stored.
  ChooseSelection(current);
  return true;
}

bool SavedSelections::Close() { return PromptSaveSelection(); }

bool SavedSelections::Save() {
  if (current < 0) return false;
  BusyLevel busy;
  const int n = Number();
  // Both texts must reach the scratch variables before SAVE_SEL is sent, and both use the number
  // of the selection being saved.
  for (const auto& [value, variable] : {std::pair{text, SelectionTextVariable(n)},
                                        std::pair{description, SelectionDescriptionVariable(n)}}) {
    if (!AssignServerText(value, variable)) {
      const QString log = g_Session.strLogText.trimmed();
      // The server's own log explains the failure best; the fixed text stands in when the log is
      // blank.
      ShowMessage(log.isEmpty() ? GetResString(7412) : log, GetResString(7031), MsgIcon::Information);
      return false;
    }
  }
  if (!RunChecked(SaveSelectionCommand(m_database, m_dimension, n, script, hierarchies[hierarchy], sort, limit,
                                       isDefault),
                  7031, MsgIcon::Information))
    return false;
  changed = false;
  return true;
}

void SavedSelections::Add() {
  // Pending edits are settled first, because choosing the new selection below overwrites the
  // fields.
  if (!PromptSaveSelection()) return;
  const QString name =
      PromptDimensionValue(GetResString(3609), GetResString(3613), QLatin1String(kSelectionDimension), 0, QString(), 0, 62);
  if (name.isEmpty() || dimension < 0) return;
  BusyLevel busy;
  if (!RunChecked(ValidSelectionCommand(m_database, m_dimension, name), 7029, MsgIcon::Exclamation)) return;
  if (!RunChecked(NewSelectionCommand(m_database, m_dimension, name), 7029, MsgIcon::Exclamation)) return;
  // The reply to NEW_SEL carries the new number, so it is read before ChooseSelection sends
  // another command.
  const int number = g_Session.iDataBlocks > 0 ? FieldText().toInt() : 0;
  selections << SelectionEntry{name, number};
  ChooseSelection(static_cast<int>(selections.size()) - 1);
  // These settings must follow ChooseSelection, which loads sort and limit from the server and
  // resets changed. Raising changed makes the new selection count as unsaved.
  limit = false;
  sort = true;
  focusValueOption = true;
  changed = true;
}

void SavedSelections::Delete() {
  if (current < 0) return;
  const QString question = GetResString(7027) + selections[current].name + QLatin1Char('?');
  if (UI().MessageBox(question, GetResString(7028), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
  BusyLevel busy;
  if (!RunChecked(DeleteSelectionCommand(m_database, m_dimension, Number()), 7031, MsgIcon::Exclamation)) return;
  // The entry goes only after the server has deleted it. Choosing the first entry, or clearing,
  // also resets changed, so edits of the deleted selection are not asked about.
  selections.removeAt(current);
  if (selections.isEmpty()) ClearSelectionInfo();
  else ChooseSelection(0);
}

void SavedSelections::Rename() {
  if (current < 0) return;
  const QString name =
      PromptDimensionValue(GetResString(3610), GetResString(3614), QLatin1String(kSelectionDimension), 0, QString(), 0, 65);
  if (name.isEmpty()) return;
  BusyLevel busy;
  if (!RunChecked(ValidSelectionCommand(m_database, m_dimension, name), 7030, MsgIcon::Exclamation)) return;
  if (!RunChecked(RenameSelectionCommand(m_database, m_dimension, Number(), name), 7031, MsgIcon::Exclamation)) return;
  // The number stays the same, so nothing is reread and pending edits remain marked as changed.
  selections[current].name = name;
}
