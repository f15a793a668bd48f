#pragma once
// The program and model editor: a child window of the main window on one program or model,
// with its own menu bar (File: Save, Close; Edit: Cut, Copy, Paste; Tools: Compile,
// Execute) over a text box that fills it. Its Tag is its editor slot and its FormType
// "EDITOR", by which closing a database finds it. The work is frmEditorRules.h; this window
// shows it and converts the text's line ends at its text box (CR LF outside, LF inside).
#include <QWidget>

class QAction;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

class frmEditor : public QWidget {
  Q_OBJECT
 public:
  explicit frmEditor(QWidget* parent = nullptr);
  ~frmEditor() override;

  // The slot this window edits (its Tag).
  int Slot() const;
  void SetSlot(int slot);

  // The text with CR LF line ends; setting it marks the slot changed, as typing does.
  QString Text() const;
  void SetText(const QString& crlfText);

  // The menu commands, as the menus run them: 0 Save, 2 Close.
  void mnuFile_Click(int index);
  void DoFileCommand(int index);
  // 0 Cut, 1 Copy, 2 Paste.
  void mnuEDIT_Click(int index);
  // 0 Compile, 2 Execute.
  void mnuTools_Click(int index);

  // Follows the activation of its child window in the main window's area (once it is in
  // one): activating it hides the main toolbar's buttons that do not serve it.
  void WatchActivation();

  // Brings the menus' availability up to date, as each menu does when it opens.
  void UpdateFileMenu();
  void UpdateEditMenu();

  QMenuBar* menuBar = nullptr;
  QMenu* mnuEditor[3] = {};
  QAction* mnuFile[3] = {};
  QAction* mnuEDIT[3] = {};
  QAction* mnuTools[3] = {};
  QPlainTextEdit* txtEditor = nullptr;
  QLabel* FormType = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void LoadCaptions();
  void Activated();
  void Deactivated(QMdiSubWindow* now);
  void Unload();

  bool m_bActive = false;
  bool m_bUnloaded = false;
};
