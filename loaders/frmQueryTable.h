#pragma once
// The relational table loader designer: a child window of the main window in which the user
// picks a table of a data source opened in SQL Connections, sees its columns and one sample
// row, maps objects dragged from the browser onto the columns and saves the design as a
// loader program. The work is frmQueryTableRules.h; this window shows its controls, calls its
// steps from the events and draws the controls again after each. Its Tag is its loader slot
// and its FormType "DATALOAD", by which closing a database finds it.
#include <QWidget>
#include <memory>

#include "frmQueryTableRules.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
namespace controls {
class Grid;
}

class frmQueryTable : public QWidget {
  Q_OBJECT
 public:
  explicit frmQueryTable(int slot, QWidget* parent = nullptr);
  ~frmQueryTable() override;

  SqlLoaderDesign& Design() { return *m_design; }
  // The MIME type of the row drags of this window's grid (it names the window's slot).
  static QString RowDragMimeType(int slot);
  // A drop on the grid, as the grid reports it.
  void ssFields_DragDrop(const QMimeData* data, int col, int row);

  QPushButton* frmODConnect = nullptr;
  QLabel* lblDb[2] = {};
  QLabel* lblSelTable = nullptr;
  QComboBox* cboSQLTables = nullptr;
  QLabel* lblReader = nullptr;
  controls::Grid* ssFields = nullptr;
  QLabel* lblField = nullptr;
  QLineEdit* txtSelField = nullptr;
  QGroupBox* Frame3D2 = nullptr;
  QLabel* lblMore[3] = {};
  QComboBox* cboMore[3] = {};
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdClose = nullptr;
  QPushButton* cmdHelp = nullptr;
  QLabel* FormType = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void LoadCaptions();
  void Wire();
  void WireGrid();
  void ShowControls();

  std::unique_ptr<SqlLoaderDesign> m_design;
  bool m_unloaded = false;
};
