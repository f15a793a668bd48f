#pragma once
// The text loader designer's work without the window: its controls as data, and every
// step of its events, so that a test drives the window's logic as the user would. The
// window (frmLoadASCII) shows the controls and the grid, calls these steps from its
// events and draws the controls again after each (onChanged).
//
// Setting a control from code runs its handler in line, as the window's handlers rely on
// (a record number set to "1" re-reads the sample); m_bSampleBusy keeps file_sample from
// running inside itself. The window acts on its own loader slot, whose number is its tag.
#include <QString>
#include <functional>

#include "FieldLayout.h"
#include "TextLoaderCommands.h"

// The window's controls that its steps read and write.
struct LoadASCIIControls {
  QString lblFile;                         // the data file, with backslashes
  int optFileType = -1;                    // 0 delimited, 1 fixed width, -1 neither
  QString TextStartDelim = QStringLiteral("\"");
  QString TextEndDelim = QStringLiteral("\"");
  QString GenFldDelim = QStringLiteral(",");
  QString lblTSNull, lblTENull, lblGFNull;  // "(null)" beside an empty box
  int cboGenFldSel = -1;
  bool GenFldDelimShown = false;           // visible and enabled (User Specified)
  bool delimitersEnabled = true;           // DelimFrame, its labels and boxes, cboGenFldSel
  QString cboRecord;
  QString txtLine;                         // the sample, with 154 blanks behind it
  int txtLineSelStart = 0;                 // the sample box's selection start
  QString lblReader0;                      // the current column
  bool lblReader0Visible = true;
  bool lblReader2Enabled = true;
  bool cmdSaveEnabled = false;
};

class TextLoaderDesign {
 public:
  TextLoaderDesign(controls::GridCells& grid, int slot);

  LoadASCIIControls c;
  FieldLayout fields;
  int slot() const { return m_slot; }
  // The grid's width in twips, for the shares of its columns (set by the window).
  double gridWidthTwips = 0;

  int m_bChanged = 0;
  int m_bSampleBusy = 0;
  int m_iDragRow = 0;
  int m_bSaved = 0;
  QString m_strLoaderName;

  // The window draws its controls again; the general delimiter box takes the focus.
  std::function<void()> onChanged;
  std::function<void()> onFocusGenFldDelim;
  std::function<void()> onFocusRecord;

  // --- events
  void Form_Load();
  void cmdFile_Click();
  void lblFile_Enter();  // Enter typed in the data-file box
  void optFileType_Click(int index);
  void cboGenFldSel_Click(int index);
  // A delimiter box's text set (0 start, 1 end, 2 general), by the user or from code.
  void SetDelimiter(int box, const QString& text);
  void Delimiter_Click() { file_sample(); }
  // The record box's text set, by the user or from code; a pick from its list.
  void SetRecord(const QString& text);
  void cboRecord_Click() { file_sample(); }
  // The sample box as a ruler: a click, double click or a move with the button down
  // (selection), a key released, the button released.
  void txtLine_Select(int selStart, int selLength);
  void txtLine_KeyUp(int selStart, int selLength);
  void txtLine_MouseUp();
  void txtLine_MouseDown(int selStart);
  // The grid's Delete key.
  void ssFields_KeyDown(int& keyCode);
  // A drag over a grid row makes its object cell the active cell.
  void ssFields_DragOver(int row);
  // Save: save, then offer to run the loader.
  void cmdSave_Click();
  // Close (and the control-menu close): true when the window is to close.
  bool cmdClose_Click();
  // The window unloads: its slot is freed.
  void Form_Unload();

  // --- steps
  void file_sample();
  void ConfigureLayoutGrid();
  void BuildFixedGrid();
  void BuildDelimitedGrid(int fieldCount);
  void ReadFixedSample();
  void ReadDelimitedSample(const QString& mode);
  void RefreshFixedSamples();
  bool CanSaveLayout() const;
  void PromptSaveLoader();
  bool GenerateLoadProgram(const QString& name);
  // The layout as the generation reads it.
  LoaderLayout Layout() const;

 private:
  void Changed();
  void DelimiterChanged(int box);
  void UpdateSave() { c.cmdSaveEnabled = CanSaveLayout(); }
  QString RecordText() const;
  bool Delimited() const { return c.optFileType == 0; }
  void WriteColumnSpec(int selStart, int selLength);
  void SetColumnWidths(const std::vector<double>& shares);
  void UpdateBrowser(QString database, const QString& name);

  int m_slot;
};
