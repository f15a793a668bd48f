#pragma once
// The text loader designer: a child window of the main window in which the user names a
// data file, chooses the delimited or fixed-width layout and the delimiters, reads a
// sample record and maps objects onto the field grid, then saves the design as a loader
// program. The work is frmLoadASCIIRules.h; this window shows its controls, calls its steps
// from the events and draws the controls again after each. Its Tag is its loader slot and
// its FormType "DATALOAD", by which closing a database finds it.
#include <QWidget>
#include <memory>

#include "TextLoaderDrops.h"
#include "frmLoadASCIIRules.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class Grid;
}

class frmLoadASCII : public QWidget {
  Q_OBJECT
 public:
  explicit frmLoadASCII(int slot, QWidget* parent = nullptr);
  ~frmLoadASCII() override;

  TextLoaderDesign& Design() { return *m_design; }
  // The MIME type of the row drags of this window's grid (it names the window's slot).
  static QString RowDragMimeType(int slot);

  QLabel* lblDataFile = nullptr;
  QLineEdit* lblFile = nullptr;
  QPushButton* cmdFile = nullptr;
  QGroupBox* Frame3D1 = nullptr;
  QRadioButton* optFileType[2] = {};
  QGroupBox* DelimFrame = nullptr;
  QLabel* TextStartLbl = nullptr;
  QLineEdit* TextStartDelim = nullptr;
  QLabel* lblTSNull = nullptr;
  QLabel* TextEndLbl = nullptr;
  QLineEdit* TextEndDelim = nullptr;
  QLabel* lblTENull = nullptr;
  QLabel* GenFldLbl = nullptr;
  QComboBox* cboGenFldSel = nullptr;
  QLineEdit* GenFldDelim = nullptr;
  QLabel* lblGFNull = nullptr;
  QGroupBox* fraFileSample = nullptr;
  QLabel* lblReader[3] = {};
  QComboBox* cboRecord = nullptr;
  QPlainTextEdit* txtLine = nullptr;
  controls::Grid* ssFields = nullptr;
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
  // Draws every control from the design's controls.
  void ShowControls();
  void SampleSelection(int& start, int& length) const;
  // A drop on the field grid, told apart by its MIME type; the outcome played: a beep, a
  // message, or the property dialog (shown once the drop has ended).
  void ssFields_DragDrop(const QMimeData* data, int col, int row);
  void PlayDrop(const DropOutcome& outcome);
  void Unload();

  std::unique_ptr<TextLoaderDesign> m_design;
  std::unique_ptr<TextLoaderDrops> m_drops;
  bool m_showing = false;
  bool m_unloaded = false;
};
