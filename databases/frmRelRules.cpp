/*
 * Builds the RelMnt calls and keeps the chain from id to database, dimensions and relation in step
 * with the server's replies. Choosing an id fetches its four stored fields and replays them
 * through the same Choose methods a user's choice runs, so each level clears and reloads what lies
 * below it. An index serves the window, and its text copy (m_id, m_database and so on) goes into
 * the commands. The Choose methods raise changed; loading an entry, setting it or answering No
 * lowers it, and PromptSetDefault relies on that.
 */
#include "frmRelRules.h"

#include "CommandChannel.h"
#include "CommandText.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SetupCommands.h"
#include "UserInteraction.h"

namespace {

QString Call(const QString& arguments) { return QStringLiteral("Call vdl.RelMnt(") + arguments + QLatin1Char(')'); }

QStringList ListOf(const QString& command) {
  // A failed command gives an empty list, so callers treat it like an answer without entries.
  // ReplyEdgeTexts takes no argument and must therefore directly follow its command.
  if (!RunChecked(command, 7728, MsgIcon::Exclamation)) return {};
  return ReplyEdgeTexts();
}

// A step of Add, Set Default or Remove: a busy level and its status text, cleared at the end.
class RelationStep {
 public:
  explicit RelationStep(int statusId) { UI().ShowStatus(GetResString(statusId)); }
  ~RelationStep() { UI().ShowStatus(GetResString(6819)); }
  RelationStep(const RelationStep&) = delete;
  RelationStep& operator=(const RelationStep&) = delete;

 private:
  // Members are destroyed after the destructor's body, so the closing status text is set while the
  // busy level is still held.
  BusyLevel m_busy;
};

// Gives -1 for a text that is not listed, which the Choose methods take as no choice.
int IndexOf(const QStringList& list, const QString& text) { return static_cast<int>(list.indexOf(text)); }

}  // namespace

QString RelationsInitCommand() { return Call(QStringLiteral("'INIT'")); }
QString RelationIdsCommand() { return Call(QStringLiteral("'GET_REL'")); }
QString RelationDatabasesCommand() { return Call(QStringLiteral("'GET_DB'")); }
QString RelationDimensionsCommand(const QString& database) {
  // NA fills the place where SET_REL and GET_RELINFO pass the id.
  return Call(QStringLiteral("'GET_DIM', NA,") + QuoteNestedArgument(database));
}
QString RelationObjectsCommand(const QString& database, const QString& first, const QString& second) {
  return Call(QStringLiteral("'GET_RELOBJ',NA,") + QuoteNestedArgument(database) + QLatin1Char(',') +
              QuoteNestedArgument(first) + QLatin1Char(',') + QuoteNestedArgument(second));
}
QString RelationInfoCommand(const QString& id) {
  return Call(QStringLiteral("'GET_RELINFO',") + QuoteNestedArgument(id));
}
QString AddRelationCommand() { return Call(QStringLiteral("'ADD_REL'")); }
QString SetRelationCommand(const QString& id, const QString& database, const QString& first, const QString& second,
                           const QString& relation) {
  return Call(QStringLiteral("'SET_REL',") + QuoteNestedArgument(id) + QLatin1Char(',') +
              QuoteNestedArgument(database) + QLatin1Char(',') + QuoteNestedArgument(first) + QLatin1Char(',') +
              QuoteNestedArgument(second) + QLatin1Char(',') + QuoteNestedArgument(relation));
}
QString RemoveRelationCommand(const QString& id) {
  return Call(QStringLiteral("'DEL_REL',") + QuoteNestedArgument(id));
}

bool DefaultRelations::SetDefaultEnabled() const {
  return !IdText().isEmpty() && database >= 0 && first >= 0 && second >= 0 && relation >= 0;
}

void DefaultRelations::Load() {
  BusyLevel busy;
  ids = ListOf(RelationIdsCommand());
  databases = ListOf(RelationDatabasesCommand());
  id = -1;
  changed = false;
  if (!ids.isEmpty()) ChooseId(0);
}

void DefaultRelations::ChooseId(int index) {
  // An index out of range leaves the current entry alone here, whereas the other Choose methods
  // take it as clearing the choice.
  if (index < 0 || index >= ids.size()) return;
  id = index;
  m_id = ids[index];
  QStringList fields;
  if (RunChecked(RelationInfoCommand(m_id), 7728, MsgIcon::Exclamation)) {
    // A field that cannot be selected still adds an empty text, so the later ones keep their
    // positions.
    for (int32_t f = 1; f <= 4; ++f) fields << (SelectField(f) ? FieldText() : QString());
  }
  while (fields.size() < 4) fields << QString();
  // The database loses its choice first, so that choosing it again reloads the dimensions.
  database = -1;
  // The order matters: each lookup searches a list that an earlier call has loaded. ChooseDatabase
  // empties m_second, so ChooseFirstDimension asks for no relations yet; they are fetched once,
  // after the second dimension.
  ChooseDatabase(IndexOf(databases, fields[0]));
  ChooseFirstDimension(IndexOf(dimensions, fields[1]));
  ChooseSecondDimension(IndexOf(dimensions, fields[2]));
  ChooseRelation(IndexOf(relations, fields[3]));
  // The calls above have raised the flag, but an entry just loaded counts as unedited.
  changed = false;
}

void DefaultRelations::ChooseDatabase(int index) {
  changed = true;
  // Everything below the database is cleared before the request, so a failed one leaves empty
  // lists and not those of the previous database.
  relations.clear();
  relation = -1;
  dimensions.clear();
  first = second = -1;
  m_first.clear();
  m_second.clear();
  m_relation.clear();
  database = index >= 0 && index < databases.size() ? index : -1;
  m_database = Entry(databases, database);
  if (!m_database.isEmpty()) dimensions = ListOf(RelationDimensionsCommand(m_database));
}

void DefaultRelations::LoadRelations() {
  relations.clear();
  relation = -1;
  // The relation choice is dropped even if the new list holds the same relation, so after a
  // dimension change it has to be chosen again.
  m_relation.clear();
  if (!m_database.isEmpty() && !m_first.isEmpty() && !m_second.isEmpty())
    relations = ListOf(RelationObjectsCommand(m_database, m_first, m_second));
}

void DefaultRelations::ChooseFirstDimension(int index) {
  changed = true;
  first = index >= 0 && index < dimensions.size() ? index : -1;
  m_first = Entry(dimensions, first);
  LoadRelations();
}

void DefaultRelations::ChooseSecondDimension(int index) {
  changed = true;
  second = index >= 0 && index < dimensions.size() ? index : -1;
  m_second = Entry(dimensions, second);
  LoadRelations();
}

void DefaultRelations::ChooseRelation(int index) {
  changed = true;
  relation = index >= 0 && index < relations.size() ? index : -1;
  m_relation = Entry(relations, relation);
}

void DefaultRelations::PromptSetDefault() {
  if (!SetDefaultEnabled() || !changed) return;
  const QString question = GetResString(6811) + m_id + GetResString(6812);
  if (UI().MessageBox(question, GetResString(6813), MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) {
    SetDefault();
    return;
  }
  // No keeps the edits on screen but stops the question from coming back until the next choice.
  // After Yes, SetDefault lowers the flag itself, and only on success.
  changed = false;
}

void DefaultRelations::Add() {
  // Asked first because ChooseId below replaces the current entry, and before the step so that its
  // busy level is not up during the question.
  PromptSetDefault();
  RelationStep step(6816);
  const QStringList made = ListOf(AddRelationCommand());
  if (made.isEmpty()) return;
  const QString newId = made.first();
  // An id already listed is chosen again instead of being added twice. A new one goes to the end:
  // with three ids listed it gets index 3.
  int at = IndexOf(ids, newId);
  if (at < 0) {
    ids << newId;
    at = static_cast<int>(ids.size()) - 1;
  }
  ChooseId(at);
}

bool DefaultRelations::SetDefault() {
  if (!SetDefaultEnabled()) return false;
  RelationStep step(6818);
  if (!RunChecked(SetRelationCommand(m_id, m_database, m_first, m_second, m_relation), 7728, MsgIcon::Exclamation))
    return false;
  changed = false;
  return true;
}

void DefaultRelations::Remove() {
  if (id < 0) return;
  const QString question = GetResString(6814) + m_id + QLatin1Char('?');
  if (UI().MessageBox(question, GetResString(6815), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
  RelationStep step(6817);
  if (!RunChecked(RemoveRelationCommand(m_id), 7728, MsgIcon::Exclamation)) return;
  // The index is used here, so it must be reset afterwards. With A, B and C listed and B removed,
  // A is chosen next.
  ids.removeAt(id);
  id = -1;
  m_id.clear();
  if (!ids.isEmpty()) {
    ChooseId(0);
    return;
  }
  // dimensions keeps its entries, but DimensionsEnabled also asks for an id, so the combos are
  // still disabled.
  database = first = second = -1;
  m_database.clear();
  m_first.clear();
  m_second.clear();
  relations.clear();
  relation = -1;
  m_relation.clear();
}
