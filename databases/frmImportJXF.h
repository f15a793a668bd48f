#pragma once
// The interchange import dialog: the file to import, its objects with a check box each,
// how dimension values merge and what else is imported, and the database made first. Its
// grid, listing and import are frmImportJXFRules.h's.
#include <QDialog>

#include "frmImportJXFRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class Grid;
}

class frmImportJXF : public QDialog {
  Q_OBJECT
 public:
  explicit frmImportJXF(QWidget* parent = nullptr);
  ~frmImportJXF() override;

  // Loads the dialog and shows it modally; returns when it has closed.
  static void ShowModal(QWidget* parent);

  // 0 OK, 1 Cancel, 2 Select All, 3 Clear All; ignored while the hourglass shows.
  void Cmd_Click(int index);
  void cmdFile_Click();
  void ListJxfFile();
  // The path of the listed file ("" when none).
  QString FilePath() const { return m_strFilePath; }

  QLabel* lblDataFile;
  QLineEdit* lblFile;
  QPushButton* cmdFile;
  QGroupBox* fraImp[3];
  QRadioButton* optImpMAR[3];
  QCheckBox* optImpDDU[3];
  QLabel* lblReader1;
  QLabel* txtNumObjects;
  controls::Grid* ssFields;
  QLabel* Label1;
  QComboBox* cboDB;
  QPushButton* cmd[4];
  QPushButton* cmdHelp;

 protected:
  void reject() override;  // Esc and the close box act as Cancel
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
  void FormatObjectGrid();
  void EnableListed(bool listed);
  void ShowFile(const QString& path);

  ImportObjectGrid m_grid;
  QString m_strFilePath;
};
