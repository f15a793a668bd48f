#pragma once
// The local directory chooser of the personal server: a drive list and a directory list
// of this workstation. The directory list starts at the process's current directory, and
// the process's current directory follows it (also after Cancel). OK writes the directory
// to the target its Tag names (frmremdirRules.h) and to g_strCurrentDir.
#include <QDialog>
#include <QListWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

// A directory list: the path from the root down to the current directory, one entry a
// level, then the directory's subdirectories. A double-click (or Enter) opens an entry.
class DirectoryList : public QListWidget {
 public:
  explicit DirectoryList(QWidget* parent = nullptr);
  QString Path() const { return m_path; }
  // Shows dir (an existing directory; anything else is ignored) and runs onChange when it
  // differs from the one shown.
  void SetPath(const QString& dir);
  // The directory of the entry at row, "" for none.
  QString EntryPath(int row) const;
  std::function<void()> onChange;

 private:
  QString m_path;
};

class frmBrowse : public QDialog {
  Q_OBJECT
 public:
  explicit frmBrowse(const QString& tag, QWidget* parent = nullptr);

  // 0 OK, 1 Cancel.
  void cmdBrowse_Click(int index);
  void drvNew_Change();

  QString Tag() const { return m_tag; }

  QLabel* lblNew[4] = {};  // 0 the prompt line, 1 "Drives:", 3 "Directories:"
  DirectoryList* dirNew = nullptr;
  QComboBox* drvNew = nullptr;
  QPushButton* cmdBrowse[2] = {};
  QPushButton* cmdHelp = nullptr;

 protected:
  void reject() override;  // Esc and the control-menu close
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();

  QString m_tag;
};
