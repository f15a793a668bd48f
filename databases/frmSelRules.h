#pragma once
// The work of the saved-selections window frmSel without its window: the chain database ->
// dimension -> selection, each choice loading what depends on it from the server (a choice
// made here runs the same step as the user's), the edits of the current selection, and
// Add, Save, Delete and Rename.
//
// Texts are kept with CR LF line breaks, as the command helpers take them; the window
// converts at its boxes. Every reply's log is looked at: a refusal is shown and changes
// nothing here (a refused save keeps the selection marked changed; a refused delete or
// rename keeps the list), and a failed scratch assignment stops the save.
#include <QList>
#include <QString>
#include <QStringList>

QString SelectionsInitCommand();
QString SelectionDatabasesCommand();
QString SelectionDimensionsCommand(const QString& database);
QString SelectionsCommand(const QString& database, const QString& dimension);
QString SelectionInfoCommand(const QString& database, const QString& dimension, int number);
QString ValidSelectionCommand(const QString& database, const QString& dimension, const QString& name);
QString NewSelectionCommand(const QString& database, const QString& dimension, const QString& name);
QString SaveSelectionCommand(const QString& database, const QString& dimension, int number, bool script,
                             const QString& hierarchy, bool sort, bool limit, bool isDefault);
QString DeleteSelectionCommand(const QString& database, const QString& dimension, int number);
QString RenameSelectionCommand(const QString& database, const QString& dimension, int number, const QString& name);
// The scratch variables SAVE_SEL reads: the script or values, and the description.
QString SelectionTextVariable(int number);
QString SelectionDescriptionVariable(int number);

struct SelectionEntry {
  QString name;
  int number = 0;
  bool operator==(const SelectionEntry&) const = default;
};

class SavedSelections {
 public:
  // Lists the databases and chooses the first.
  void Load();

  // The user's choices; a choice also runs whatever depends on it.
  void ChooseDatabase(int index);
  void ChooseDimension(int index);
  void ChooseSelection(int index);
  void ChooseHierarchy(int index);
  // The user's edits of the current selection.
  void ChooseScript(bool script);
  void EditText(const QString& text);
  void EditDescription(const QString& text);
  void SetSort(bool on);
  void SetLimit(bool on);
  void SetDefault(bool on);

  // Before the user leaves the current selection (a press on the list, a drop-down of or a
  // key in the database or dimension combo, Close, Add): asks whether to save an edited
  // one, then reads it back from the server. False when the user wanted it saved and the
  // save was refused: the edits stay and the caller does not leave.
  bool PromptSaveSelection();
  bool Close();  // true: the window may close
  void Add();
  bool Save();
  void Delete();
  void Rename();

  // What the window shows.
  QStringList databases;
  int database = -1;
  QStringList dimensions;
  int dimension = -1;
  QStringList hierarchies{QStringLiteral("None")};
  int hierarchy = 0;
  bool hierarchyEnabled = false;
  QList<SelectionEntry> selections;
  int current = -1;  // the list position of the current selection
  bool script = false;
  QString text;
  QString description;
  bool sort = false;
  bool limit = false;
  bool isDefault = false;
  bool infoEnabled = false;   // the Selection Information frame
  bool deleteEnabled = false;
  bool renameEnabled = false;
  bool focusValueOption = false;  // set by Add: the focus goes to the Value option
  bool changed = false;

  bool SaveEnabled() const { return !text.isEmpty() && !description.isEmpty(); }
  bool HierarchyBoxesEnabled() const { return hierarchy > 0; }
  int TextLabelId() const { return m_labelId; }
  int Number() const { return current >= 0 ? selections[current].number : -1; }
  const QString& DatabaseName() const { return m_database; }
  const QString& DimensionName() const { return m_dimension; }

 private:
  void ClearSelectionInfo();
  void ClearSelections();

  QString m_database;
  QString m_dimension;
  int m_labelId = 7013;
};
