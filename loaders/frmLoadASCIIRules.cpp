/*
 * Holds the working state of a text loader design and the steps that change it, without a window.
 * A step updates the control values and the field mappings, then calls onChanged so that a window
 * can draw them. A chosen file, record or delimiter leads to sample commands sent to the server;
 * their replies land in g_Session and are read from there before the next command replaces them.
 * Samples fill the field grid, and a finished mapping is turned into a loader program when the
 * design is saved. The flags m_bChanged and m_bSaved use -1 for true.
 */
#include "frmLoadASCIIRules.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "NamePrompts.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "modBrowser.h"
#include "modDataLoad.h"

using controls::GridRange;
using controls::GridReDrawPause;

namespace {

// One heading row and 74 field rows, used once a file is named.
constexpr int kFixedRows = 75;
constexpr int kSampleTail = 154;
const QString kNull = QStringLiteral("(null)");

QString SampleTitle() { return GetResString(6285).remove(QLatin1Char(':')).trimmed(); }

// The number after `word` in a column spec ("Col 10 Width 6"), up to the next blank.
int SpecNumber(const QString& spec, const QString& word) {
  // In "Col 10 Width 6" the word "Width " stands at position 8, counted from 1, so the rest starts
  // at index 7 + 6 = 13 and reads 6. A missing word gives 0.
  const int at = InStrNoCase(spec, word);
  if (at == 0) return 0;
  const QString rest = spec.mid(at - 1 + word.size());
  return rest.section(QLatin1Char(' '), 0, 0).toInt();
}

}  // namespace

TextLoaderDesign::TextLoaderDesign(controls::GridCells& grid, int slot) : fields(grid), m_slot(slot) {
  fields.ResetRecords(grid.MaxRows());
}

void TextLoaderDesign::Changed() {
  if (onChanged) onChanged();
}

QString TextLoaderDesign::RecordText() const { return c.cboRecord.isEmpty() ? GetResString(6210) : c.cboRecord; }

// --- events

void TextLoaderDesign::Form_Load() {
  m_bChanged = 0;
  m_bSampleBusy = 0;
  c.cboRecord = QStringLiteral("1");
  cboRecord_Click();
  cboGenFldSel_Click(0);
  c.lblTSNull.clear();
  c.lblTENull.clear();
  c.lblGFNull.clear();
  {
    GridReDrawPause pause(fields.Grid());
    optFileType_Click(0);
  }
  Changed();
}

void TextLoaderDesign::cmdFile_Click() {
  const QString path = LoaderHooks().ChooseFile
                           ? LoaderHooks().ChooseFile(GetResString(6290), GetResString(6291), 4101)
                           : QString();
  if (path.isEmpty()) return;
  LoaderHourglass hourglass;
  {
    GridReDrawPause pause(fields.Grid());
    RunDirector(QString(), FileCheckCommand(path));
    c.lblFile = ReplaceAll(path, QStringLiteral("/"), QStringLiteral("\\"));
    lblFile_Enter();
    // Cleared after lblFile_Enter, because a sample read on the way marks the design changed.
    m_bChanged = 0;
  }
  Changed();
}

// Starts over for a new file: record 1, the delimited layout and, through ConfigureLayoutGrid, a
// grid without mappings. Until then -1 stands for neither layout, so ReadFixedSample shows no
// server message on the way.
void TextLoaderDesign::lblFile_Enter() {
  c.optFileType = -1;
  SetRecord(QStringLiteral("1"));
  optFileType_Click(0);
}

// Choosing a layout, even the current one, rebuilds the grid and drops the mappings made so far.
// The fields learn the layout first because ConfigureLayoutGrid asks them for the object column.
void TextLoaderDesign::optFileType_Click(int index) {
  c.optFileType = index;
  fields.SetFixedWidth(index == 1);
  {
    GridReDrawPause pause(fields.Grid());
    ConfigureLayoutGrid();
    UpdateSave();
    c.delimitersEnabled = index == 0;
  }
  Changed();
}

void TextLoaderDesign::cboGenFldSel_Click(int index) {
  static const char* const kDelimiters[] = {",", "\t", "%", ";", ""};
  if (index < 0 || index > 4) return;
  c.cboGenFldSel = index;
  SetDelimiter(2, QString::fromLatin1(kDelimiters[index]));
  c.GenFldDelimShown = index == 4;
  // The user-specified entry empties the delimiter and waits: the character typed into the box
  // comes back through SetDelimiter with box 2.
  if (index == 4) {
    if (onFocusGenFldDelim) onFocusGenFldDelim();
  } else {
    file_sample();
  }
  Changed();
}

void TextLoaderDesign::SetDelimiter(int box, const QString& text) {
  QString& target = box == 0 ? c.TextStartDelim : box == 1 ? c.TextEndDelim : c.GenFldDelim;
  if (target == text) return;
  target = text;
  DelimiterChanged(box);
  Changed();
}

// A field delimiter equal to the edited text delimiter is not sampled. With "," as both field and
// start delimiter, message 6292 appears and no sample is read; two empty boxes are equal as well
// but are passed over in silence.
void TextLoaderDesign::DelimiterChanged(int box) {
  QString& label = box == 0 ? c.lblTSNull : box == 1 ? c.lblTENull : c.lblGFNull;
  const QString& text = box == 0 ? c.TextStartDelim : box == 1 ? c.TextEndDelim : c.GenFldDelim;
  label = text.isEmpty() ? kNull : QString();
  auto refuse = [](int id) { UI().MessageBox(GetResString(id), GetResString(6294), MsgIcon::Exclamation, MsgButtons::Ok); };
  if (box < 2) {
    if (text != c.GenFldDelim) file_sample();
    else if (text.size() == 1) refuse(box == 0 ? 6292 : 6293);
  } else if (text != c.TextStartDelim && text != c.TextEndDelim) {
    file_sample();
  } else if (text.size() == 1) {
    refuse(text == c.TextStartDelim ? 6292 : 6293);
  }
  UpdateSave();
}

void TextLoaderDesign::SetRecord(const QString& text) {
  if (c.cboRecord == text) return;
  c.cboRecord = text;
  file_sample();
  Changed();
}

// Stores the marked columns as the active row's field. Start 9 and length 6 are written as column
// 10, width 6, since the spec counts from 1. RefreshFixedSamples later finds the numbers by the
// words "Col " and "Width ", so the resource texts must contain them.
void TextLoaderDesign::WriteColumnSpec(int selStart, int selLength) {
  const int row = fields.Grid().ActiveRow();
  if (row < 2 || row > fields.LastRow()) return;  // the heading row holds no field
  const QString spec = GetResString(6275) + QString::number(selStart + 1) + GetResString(6276) + QString::number(selLength);
  fields.Grid().SetText(2, row, spec);
  fields.Record(row).strColumnSpec = spec;
  fields.Grid().SetText(3, row, c.txtLine.mid(selStart, selLength));
}

void TextLoaderDesign::txtLine_Select(int selStart, int selLength) {
  c.txtLineSelStart = selStart;
  if (c.optFileType != 1) return;
  WriteColumnSpec(selStart, selLength);
  Changed();
}

void TextLoaderDesign::txtLine_KeyUp(int selStart, int selLength) {
  c.txtLineSelStart = selStart;
  if (c.optFileType == 1) WriteColumnSpec(selStart, selLength);
  c.lblReader0 = GetResString(6223) + QString::number(selStart + 1);
  UpdateSave();
  Changed();
}

void TextLoaderDesign::txtLine_MouseDown(int selStart) {
  c.txtLineSelStart = selStart;
  g_bMouseDown = true;
  c.lblReader0 = GetResString(6224) + QString::number(selStart + 1);
  Changed();
}

void TextLoaderDesign::txtLine_MouseUp() {
  g_bMouseDown = false;
  // The other members of a series take their columns from its first row, so a new spec there means
  // sampling them all again.
  const int row = fields.Grid().ActiveRow();
  if (c.optFileType == 1 && row >= 2 && row <= fields.LastRow() && fields.Record(row).bSeriesStart == -1)
    RefreshFixedSamples();
  UpdateSave();
  Changed();
}

void TextLoaderDesign::ssFields_KeyDown(int& keyCode) {
  if (fields.KeyDown(keyCode)) {
    m_bChanged = -1;  // a removed mapping is a change of the design
    UpdateSave();
  }
  Changed();
}

void TextLoaderDesign::ssFields_DragOver(int row) {
  if (row >= 2 && row <= fields.LastRow()) fields.Grid().SetActiveCell(fields.ObjectCol(), row);
}

void TextLoaderDesign::Form_Unload() {
  ReleaseLoaderSlot(m_slot);
  g_strLoadSpecName.clear();
}

// --- steps

void TextLoaderDesign::file_sample() {
  // Set before any test, so a new record or delimiter counts as a change even when no file is
  // named.
  m_bChanged = -1;
  if (m_bSampleBusy) {
    if (c.cboRecord.isEmpty()) c.cboRecord = GetResString(6210);
    return;
  }
  // SetRecord below calls file_sample again; the flag makes that inner call return at once, and
  // the outer one goes on with the default record.
  m_bSampleBusy = -1;
  if (c.cboRecord.isEmpty()) SetRecord(GetResString(6210));
  if (!c.lblFile.isEmpty()) {
    if (Delimited()) {
      GridReDrawPause pause(fields.Grid());
      ReadDelimitedSample(QStringLiteral("FILESAMPLE"));
    }
    ReadFixedSample();
  }
  m_bSampleBusy = 0;
}

// Each share is a fraction of gridWidthTwips: at 6840 twips, 0.25 gives 1710. The first share
// belongs to column 1. Without a known width the columns stay as they are.
void TextLoaderDesign::SetColumnWidths(const std::vector<double>& shares) {
  controls::GridCells& g = fields.Grid();
  if (gridWidthTwips <= 0 || g.DigitWidthTwips() <= 0) return;
  for (std::size_t k = 0; k < shares.size(); ++k)
    g.SetColWidth(static_cast<int>(k) + 1, g.TwipsToColWidth(shares[k] * gridWidthTwips));
}

void TextLoaderDesign::ConfigureLayoutGrid() {
  controls::GridCells& g = fields.Grid();
  GridReDrawPause pause(g);
  g.SetProtect(true);
  g.SetKind(GridRange::All(), controls::CellKind::StaticText);
  // Row 1 holds the headings: the grid's own heading row and column are not shown.
  g.SetRowHidden(0, true);
  g.SetColHidden(0, true);
  g.SetFontBold(GridRange::Row(1), true);
  if (c.optFileType == 1) {
    g.SetMaxCols(4);
    g.SetLocked(GridRange::Row(1), true);
    for (int col = 1; col <= 3; ++col) g.SetLocked(GridRange::Column(col), true);
    BuildFixedGrid();
  } else {
    g.SetMaxCols(3);
    // In the fixed-width layout column 3 holds samples and is locked; here it takes the objects
    // and must be opened.
    g.SetLocked(GridRange::Column(3), false);
    g.SetLocked(GridRange::Row(1), true);
    for (int col = 1; col <= 2; ++col) g.SetLocked(GridRange::Column(col), true);
    ReadDelimitedSample(QStringLiteral("ALL"));
  }
  ReadFixedSample();
  g.SetActiveCell(fields.ObjectCol(), 2);
}

void TextLoaderDesign::BuildFixedGrid() {
  controls::GridCells& g = fields.Grid();
  GridReDrawPause pause(g);
  const int rows = c.lblFile.isEmpty() ? 2 : kFixedRows;
  g.SetMaxRows(rows);
  fields.ResetRecords(rows);
  g.SetMaxCols(4);
  SetColumnWidths({0.15, 0.25, 0.35, 0.25});
  for (int col = 1; col <= 4; ++col) g.SetText(col, 1, GetResString(6263 + col));
  for (int row = 2; row <= rows; ++row) {
    g.SetText(1, row, GetResString(6268) + QString::number(row - 1));
    for (int col = 2; col <= 4; ++col) g.SetText(col, row, QString());
  }
  g.SetActiveCell(4, 2);
  c.lblReader2Enabled = true;
  c.lblReader0Visible = true;
  c.lblReader0 = GetResString(6222) + QString::number(c.txtLineSelStart + 1);
}

// Sizes and labels the grid for the fields plus the heading, so 5 fields make 6 rows. Clearing
// columns 2 and 3 is left to ReadDelimitedSample, which knows whether the mappings are to be kept.
void TextLoaderDesign::BuildDelimitedGrid(int fieldCount) {
  controls::GridCells& g = fields.Grid();
  g.SetMaxRows(fieldCount + 1);
  g.SetMaxCols(3);
  SetColumnWidths({0.20, 0.40, 0.40});
  for (int col = 1; col <= 3; ++col) g.SetText(col, 1, GetResString(6270 + col));
  for (int row = 2; row <= fieldCount + 1; ++row) g.SetText(1, row, GetResString(6274) + QString::number(row - 1));
}

void TextLoaderDesign::ReadFixedSample() {
  if (c.lblFile.isEmpty()) return;
  // Unsent, the session still holds the last reply, which is no sample of this file.
  const bool sent = RunDirector(QString(), RuledSampleCommand(c.lblFile, RecordText()));
  const QString text = sent && g_Session.iDataBlocks > 0 ? g_Session.strValue : QString();
  // In the fixed-width layout the sample box is all the user reads: say why it is empty.
  if (sent && c.optFileType == 1 && !g_Session.strLogText.isEmpty())
    UI().MessageBox(g_Session.strLogText, SampleTitle(), MsgIcon::Exclamation, MsgButtons::Ok);
  // The added blanks let the user mark columns beyond the end of a short record.
  c.txtLine = text + QString(kSampleTail, QLatin1Char(' '));
}

// Reads the record split into fields. "FILESAMPLE" keeps the mappings as long as the number of
// fields stays the same; "ALL" clears them. Without a file, or with a reply that has no fields,
// one field row remains.
void TextLoaderDesign::ReadDelimitedSample(const QString& requested) {
  controls::GridCells& g = fields.Grid();
  GridReDrawPause pause(g);
  QString mode = requested;
  int n = 1;
  bool sample = false;
  if (!c.lblFile.isEmpty()) {
    RunDirector(QString(), StructuredSampleCommand(c.lblFile, RecordText(), c.TextStartDelim, c.TextEndDelim,
                                                   c.GenFldDelim));
    if (g_Session.strLogText.isEmpty()) {
      sample = g_Session.iDataBlocks > 0;
      n = sample ? static_cast<int>(g_Session.lEdgeValues) : 0;
      if (n == 0) n = 1;
    } else {
      // The server says why it gives no sample; the grid keeps its rows and mappings, unless
      // it is being made afresh anyway.
      UI().MessageBox(g_Session.strLogText, SampleTitle(), MsgIcon::Exclamation, MsgButtons::Ok);
      if (mode != QLatin1String("ALL") && g.MaxCols() == 3) return;
      mode = QStringLiteral("ALL");
    }
  }
  // Compared before BuildDelimitedGrid changes the row count. A grid of 6 rows suits 5 fields;
  // with 7 fields, 8 differs from 6 and the old mappings, tied to field positions, are dropped.
  if (n + 1 != g.MaxRows()) mode = QStringLiteral("ALL");
  BuildDelimitedGrid(n);
  if (mode == QLatin1String("ALL")) {
    for (int row = 2; row <= g.MaxRows(); ++row) {
      g.SetText(2, row, QString());
      g.SetText(3, row, QString());
    }
    fields.ResetRecords(g.MaxRows() + 1);
  }
  if (sample) {
    for (int i = 1; i <= static_cast<int>(g_Session.lEdgeValues); ++i) {
      // After the move to row i, g_Session.strValue holds the value of field i, which belongs in
      // grid row i + 1, under the heading.
      SelectField(1);
      MoveToRow(i);
      g.SetText(2, i + 1, g_Session.strValue);
      fields.Record(i + 1).strColumnSpec = GetResString(6274) + QString::number(i);
    }
  }
  c.lblReader0Visible = false;
}

// Rereads the sample texts from the current record. A plain row uses its own spec; a series is
// worked out from its first row, each member starting the width plus the spacing after the one
// before. With column 10, width 6 and spacing 2, the members start at 10, 18 and 26.
void TextLoaderDesign::RefreshFixedSamples() {
  controls::GridCells& g = fields.Grid();
  GridReDrawPause pause(g);
  const int last = std::min(fields.LastRow(), static_cast<int>(fields.Records().size()) - 1);
  for (int row = 2; row <= last; ++row) {
    const TextFieldMapping& r = fields.Record(row);
    if (r.strColumnSpec.isEmpty()) continue;
    const int s = SpecNumber(r.strColumnSpec, QStringLiteral("Col ")), w = SpecNumber(r.strColumnSpec, QStringLiteral("Width "));
    if (r.bSeriesStart != -1) {
      g.SetText(fields.SampleCol(), row, c.txtLine.mid(s - 1, w));
      continue;
    }
    const int sp = r.strSpacing.mid(2).trimmed().toInt();
    int col = s;
    int k = row;
    for (; k <= last; ++k) {
      // A series ends at a row that is no member or that starts a series of its own.
      if (k != row && (fields.Record(k).bSeriesMember != -1 || fields.Record(k).bSeriesStart == -1)) break;
      // Each member's sample is the text of the column it is labelled with.
      g.SetText(fields.SampleCol(), k, c.txtLine.mid(col - 1, w));
      g.SetText(2, k, GetResString(6269) + QString::number(col) + GetResString(6270) + QString::number(w));
      col += sp + w;
    }
    // The loop's own step then lands on row k, the first one after the series.
    row = k - 1;
  }
}

// A delimited design needs a field delimiter unlike both text delimiters and at least one object.
// A fixed-width one needs at least one row with both spec and object, and none with only one of
// them.
bool TextLoaderDesign::CanSaveLayout() const {
  if (c.lblFile.isEmpty()) return false;
  const controls::GridCells& g = fields.Grid();
  if (c.optFileType == 0) {
    if (c.TextStartDelim == c.GenFldDelim || c.TextEndDelim == c.GenFldDelim) return false;
    for (int row = 2; row <= g.MaxRows(); ++row)
      if (!g.Text(3, row).isEmpty()) return true;
    return false;
  }
  if (c.optFileType != 1) return false;
  bool both = false;
  for (int row = 2; row <= g.MaxRows(); ++row) {
    const bool spec = !g.Text(2, row).isEmpty(), object = !g.Text(4, row).isEmpty();
    if (spec != object) return false;
    both = both || (spec && object);
  }
  return both;
}

LoaderLayout TextLoaderDesign::Layout() const {
  LoaderLayout l;
  if (m_slot >= 0 && m_slot < g_aLoaderSlots.size()) l.strDatabase = g_aLoaderSlots[m_slot].strDatabase;
  l.fixedWidth = c.optFileType == 1;
  l.strFile = c.lblFile;
  l.startDelimiter = c.TextStartDelim;
  l.endDelimiter = c.TextEndDelim;
  l.fieldDelimiter = c.GenFldDelim;
  return l;
}

// Repeats the fixed-width checks of CanSaveLayout with a message for the user, then asks for a
// name. Every early return leaves m_bSaved at 0, which is how the callers learn that nothing was
// saved.
void TextLoaderDesign::PromptSaveLoader() {
  m_bSaved = 0;
  const controls::GridCells& g = fields.Grid();
  auto refuse = [](const QString& text, int title) {
    UI().MessageBox(text, GetResString(title), MsgIcon::Exclamation, MsgButtons::Ok);
  };
  if (c.optFileType == 1) {
    bool both = false;
    for (int row = 2; row <= g.MaxRows(); ++row) {
      const bool spec = !g.Text(2, row).isEmpty(), object = !g.Text(4, row).isEmpty();
      if (spec != object) {
        refuse(GetResString(6235) + QString::number(row - 1) + GetResString(6236), 6237);
        return;
      }
      both = both || spec;
    }
    if (!both) {
      refuse(GetResString(6238), 6239);
      return;
    }
  }
  if (c.cboRecord.isEmpty() || c.cboRecord == QLatin1String("0")) {
    refuse(GetResString(c.cboRecord.isEmpty() ? 6240 : 6244), c.cboRecord.isEmpty() ? 6241 : 6245);
    if (onFocusRecord) onFocusRecord();
    return;
  }
  QString database = Layout().strDatabase;
  const QString name = PromptObjectName(GetResString(6288), GetResString(6289), 0, QString(), 16, 0, true, database, -1, 66);
  if (name.isEmpty()) return;
  // Stored before GenerateLoadProgram, whose own Layout call takes the database from the slot.
  if (m_slot >= 0 && m_slot < g_aLoaderSlots.size()) g_aLoaderSlots[m_slot].strDatabase = database;
  RunDirector(QString(), ValidObjCommand(name));
  if (!g_Session.strLogText.isEmpty()) {
    refuse(g_Session.strLogText, 6251);
    return;
  }
  if (g_Session.iDataBlocks > 0 && !g_Session.strValue.isEmpty() &&
      UI().MessageBox(g_Session.strValue, GetResString(6250), MsgIcon::Question, MsgButtons::OkCancel) != MsgAnswer::Ok)
    return;
  m_bSaved = GenerateLoadProgram(name) ? -1 : 0;
  m_strLoaderName = name;
}

void TextLoaderDesign::UpdateBrowser(QString database, const QString& name) {
  ShowLoaderInBrowser(std::move(database), name);
}

bool TextLoaderDesign::GenerateLoadProgram(const QString& name) {
  LoaderHourglass hourglass;
  const LoaderLayout layout = Layout();
  const GeneratedLoader generated = GenerateLoaderCommand(name, layout, fields.Records());
  for (std::size_t row = 0; row < fields.Records().size(); ++row)
    fields.Records()[row].strJoinVar = generated.joinVariables[row];
  const bool sent = RunDirector(QString(), generated.command);
  if (!g_Session.strLogText.isEmpty()) {
    UI().MessageBox(g_Session.strLogText, QString(), MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  if (!sent) return false;  // the failed execute was reported; the loader is not there
  UpdateBrowser(layout.strDatabase, name);
  return true;
}

void TextLoaderDesign::cmdSave_Click() {
  m_bSaved = 0;
  PromptSaveLoader();
  if (m_bSaved == -1) {
    m_bChanged = 0;
    if (UI().MessageBox(GetResString(6229) + m_strLoaderName + GetResString(6230), GetResString(6231), MsgIcon::Question,
                        MsgButtons::YesNo) == MsgAnswer::Yes) {
      g_strCommand = m_strLoaderName;
      if (LoaderHooks().ShowRunDialog) LoaderHooks().ShowRunDialog();
    }
  }
  Changed();
}

// Returns whether the window may close. The question is asked only for a changed design that could
// be saved, so an unfinished one closes without a word.
bool TextLoaderDesign::cmdClose_Click() {
  if (!m_bChanged || !c.cmdSaveEnabled) return true;
  switch (UI().MessageBox(GetResString(6227), GetResString(6228), MsgIcon::None, MsgButtons::YesNoCancel)) {
    case MsgAnswer::No: return true;
    case MsgAnswer::Yes:
      PromptSaveLoader();
      Changed();
      return m_bSaved == -1;  // the window closes only once the design is saved
    default: return false;
  }
}
