#pragma once
// The work of the default-relation window frmRel without its window: the chain id ->
// database -> dimensions -> relation, each choice loading what depends on it from the
// server (a choice made here runs the same step as the user's), the control states, and
// Add, Set Default and Remove.
//
// Every reply's log is looked at: a refused Add, Set Default or Remove is shown and leaves
// the window as it was (the entry stays changed after a refused Set Default).
#include <QString>
#include <QStringList>

QString RelationsInitCommand();
QString RelationIdsCommand();
QString RelationDatabasesCommand();
QString RelationDimensionsCommand(const QString& database);
QString RelationObjectsCommand(const QString& database, const QString& first, const QString& second);
QString RelationInfoCommand(const QString& id);
QString AddRelationCommand();
QString SetRelationCommand(const QString& id, const QString& database, const QString& first, const QString& second,
                           const QString& relation);
QString RemoveRelationCommand(const QString& id);

class DefaultRelations {
 public:
  // Lists the ids and the databases, and chooses the first id.
  void Load();

  // The user's choices; a choice also runs whatever depends on it. -1: no choice.
  void ChooseId(int index);
  void ChooseDatabase(int index);
  void ChooseFirstDimension(int index);
  void ChooseSecondDimension(int index);
  void ChooseRelation(int index);

  // Before the user leaves the entry (a drop-down of or a key in the id combo, Close,
  // Add): offers to set an edited default.
  void PromptSetDefault();
  void Close() { PromptSetDefault(); }
  void Add();
  bool SetDefault();
  void Remove();

  // What the window shows.
  QStringList ids;
  int id = -1;
  QStringList databases;
  int database = -1;
  QStringList dimensions;  // both dimension combos hold these
  int first = -1;
  int second = -1;
  QStringList relations;
  int relation = -1;
  bool changed = false;

  // The control states.
  bool DatabaseEnabled() const { return !IdText().isEmpty(); }
  bool RemoveEnabled() const { return !IdText().isEmpty(); }
  bool SetDefaultEnabled() const;
  bool DimensionsEnabled() const { return !dimensions.isEmpty() && !IdText().isEmpty(); }
  bool RelationsEnabled() const { return !relations.isEmpty() && !IdText().isEmpty(); }

 private:
  QString IdText() const { return id >= 0 ? ids[id] : QString(); }
  static QString Entry(const QStringList& list, int index) { return index >= 0 ? list[index] : QString(); }
  void LoadRelations();

  QString m_id, m_database, m_first, m_second, m_relation;
};
