#pragma once
// The interchange export window: a modeless child of the main window, one at a time. The
// user drops object items of the browser onto its grid (or lists a database's objects with
// Select All), names the file and its directory and presses OK. Its list and commands are
// frmExportJXFRules.h's. It is not one of the child windows a database or a disconnect
// closes: it stays with its list, and its commands then fail as the channel reports.
#include <QWidget>

#include "frmExportJXFRules.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
namespace controls {
class Grid;
}

class frmExportJXF : public QWidget {
  Q_OBJECT
 public:
  explicit frmExportJXF(QWidget* parent = nullptr);
  ~frmExportJXF() override;

  // Shows the one window (made as a child of the main window when there is none).
  static frmExportJXF* Show();
  // The window while it exists, else null.
  static frmExportJXF* Instance();

  // 0 OK, 1 Cancel, 2 Select All, 3 Clear All; ignored while the hourglass shows.
  void Cmd_Click(int index);
  void ssFields_DragDrop(const QMimeData* data, int col, int row);
  void ssFields_KeyDown(int& keyCode, int shift);
  void cmdFile_Click();

  QLabel* Label1;
  QLineEdit* txtFileName;
  QPushButton* cmdFile;
  QLabel* lblDir[2];
  QGroupBox* Frame3D1;
  QCheckBox* optOverWrite;
  QLabel* lblReader1;
  QLabel* txtNumObjects;
  controls::Grid* ssFields;
  QPushButton* cmd[4];
  QPushButton* cmdHelp;

  const ExportObjectList& List() const { return m_list; }
  bool ExportAll() const { return m_bExportAll; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
  void FormatObjectGrid();
  void ResetObjectList();
  void ObjectAdded(ExportObjectList::Added added);
  void UpdateOkButton();
  void TakeFileName();
  void Unload();

  ExportObjectList m_list;
  QString m_strFilePath;
  bool m_bExportAll = false;
  QString m_strAllDatabase;
};
