// The designer's steps as the user drives them: samples, delimiters, the ruler, the save
// with its checks and name prompt, the browser update and the close question.
#include <gtest/gtest.h>

#include "OutlineItems.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "modBrowser.h"

#include "LoaderFixture.h"

namespace {

// Drives the design through the handlers its controls would call. Replies are queued in the order
// of the commands, and Sent hands over the commands since its last call, which is why some tests
// call it just to drop earlier ones.
class Designer : public LoaderFixture {
 protected:
  // The name prompt answers name (and keeps the database offered).
  void AnswerName(const QString& name) {
    // The hook holds its own copy of the name, so a later AnswerName replaces the answer for the
    // saves that follow. An empty name counts as Cancel, but the prompt is recorded either way.
    NamePromptHooks().ShowObjectName = [this, name](const ObjectNamePrompt& p) {
      prompts.push_back(p);
      g_NameDialog.strName = name;
      g_NameDialog.strDatabase = p.databases.value(p.databaseIndex);
      g_bDialogCancelled = name.isEmpty();
    };
    NamePromptHooks().AttachedDatabases = [] { return QStringList{"SALES", "OTHER"}; };
  }
  void MapSales() {
    // The mapping has to be written twice: the check for a complete layout looks at the grid
    // cells, while the command is generated from the records. Neither write goes through a
    // handler, so the state of the save button is worked out again here.
    design->fields.Record(2) = MappedRecord("sales", "VARIABLE", design->fields.Record(2).strColumnSpec);
    grid.SetText(3, 2, "sales");
    design->c.cmdSaveEnabled = design->CanSaveLayout();
  }
  std::vector<ObjectNamePrompt> prompts;
};

TEST_F(Designer, ANewWindowIsDelimitedWithOneEmptyField) {
  design->Form_Load();
  EXPECT_EQ(design->c.optFileType, 0);
  EXPECT_EQ(design->c.cboRecord, "1");
  EXPECT_EQ(design->c.GenFldDelim, ",");
  EXPECT_EQ(design->c.TextStartDelim, "\"");
  // Row 1 is the heading, so a field's number is its row less one: two rows hold the single Field
  // 1.
  EXPECT_EQ(grid.MaxRows(), 2);
  EXPECT_EQ(grid.MaxCols(), 3);
  EXPECT_EQ(grid.Text(1, 1), "Field #:");
  EXPECT_EQ(grid.Text(1, 2), "Field 1");
  EXPECT_EQ(design->c.txtLine, "");
  EXPECT_FALSE(design->c.cmdSaveEnabled);
  EXPECT_TRUE(Sent().empty()) << "nothing is asked without a data file";
  // A window that was just opened is unchanged and closes without a question.
  EXPECT_TRUE(design->cmdClose_Click());
  EXPECT_TRUE(s.ui.messages.isEmpty());
  design->optFileType_Click(1);
  EXPECT_EQ(grid.MaxRows(), 2) << "the fixed-width layout without a data file";
  EXPECT_EQ(grid.MaxCols(), 4);
}

TEST_F(Designer, BrowseReadsTheSamplesOfTheChosenFile) {
  design->Form_Load();
  // An empty path is how the file dialog reports Cancel.
  LoaderHooks().ChooseFile = [](const QString&, const QString&, unsigned) { return QString(); };
  design->cmdFile_Click();
  EXPECT_TRUE(Sent().empty()) << "a cancelled choice changes nothing";
  unsigned flags = 0;
  QString title;
  // This hook writes to the test's own variables by reference, so it must not be called after the
  // test returns.
  LoaderHooks().ChooseFile = [&](const QString& t, const QString&, unsigned f) {
    title = t;
    flags = f;
    return QStringLiteral("C:\\data\\sales.txt");
  };
  // One choice of a file sends three commands and uses these replies in turn: an empty one passes
  // the file check, then come the fields of the structured sample and the plain line of the ruled
  // one.
  s.md.replies = {ScriptedReply{}, Fields({"tent", "12", "3.5"}), Text("tent,12,3.5")};
  design->cmdFile_Click();
  EXPECT_EQ(title, "Select an ASCII File");
  EXPECT_EQ(flags, 4101u);
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "Call dl.GetSample('C:/data/sales.txt')",
                        "Call dl.GetSample('C:/data/sales.txt', '1','structured', '\"', '\"', ',', 'VT.CHANGEDATA')",
                        "Call dl.GetSample('C:/data/sales.txt', '1', 'ruled', )"}));
  EXPECT_EQ(design->c.lblFile, "C:\\data\\sales.txt");
  EXPECT_EQ(grid.MaxRows(), 4);
  EXPECT_EQ(grid.Text(2, 3), "12");
  // Three values make rows 2 to 4, so the last record belongs to Field 3.
  EXPECT_EQ(design->fields.Record(4).strColumnSpec, "Field 3");
  // The 11 characters of the line are followed by 154 blanks, 165 positions here, so a column past
  // the end of the text can still be selected.
  EXPECT_EQ(design->c.txtLine, "tent,12,3.5" + QString(154, ' '));
  EXPECT_EQ(design->m_bChanged, 0) << "a chosen file counts as unchanged";
  // A drag over a field row makes its object cell the active cell; the heading row does not.
  design->ssFields_DragOver(3);
  EXPECT_EQ(grid.ActiveRow(), 3);
  EXPECT_EQ(grid.ActiveCol(), 3);
  design->ssFields_DragOver(1);
  EXPECT_EQ(grid.ActiveRow(), 3);
}

// The count of fields decides. With three fields again the samples are replaced and the records
// stay; with two the rows are built anew and the mappings go, even for row 3, which still exists.
TEST_F(Designer, AReReadWithTheSameFieldCountKeepsTheMappings) {
  LoadDelimited({"a", "b", "c"});
  grid.SetText(3, 3, "sales");
  design->fields.Record(3).vObject = "sales";
  s.md.replies = {Fields({"x", "y", "z"}), Text("x,y,z")};
  design->SetRecord("2");
  EXPECT_EQ(grid.Text(2, 3), "y");
  EXPECT_EQ(design->fields.Record(3).vObject, "sales");
  s.md.replies = {Fields({"x", "y"}), Text("x,y")};
  design->SetRecord("3");
  EXPECT_EQ(grid.MaxRows(), 3);
  EXPECT_EQ(grid.Text(3, 3), "");
  EXPECT_FALSE(design->fields.Record(3).Mapped());
}

TEST_F(Designer, ARefusedSampleSaysWhyAndKeepsTheGrid) {
  LoadDelimited({"a", "b", "c"});
  grid.SetText(3, 3, "sales");
  design->fields.Record(3).vObject = "sales";
  // The first reply refuses the structured sample and the empty second one is for the ruled
  // sample. The log is shown to the user unchanged, with its line end, and the refused read must
  // not reach the rows or their mappings.
  s.md.replies = {ScriptedReply::Log("ERROR: record 9 is past the end: sales.txt has 3 records\n"), ScriptedReply{}};
  design->SetRecord("9");
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text, "ERROR: record 9 is past the end: sales.txt has 3 records\n");
  EXPECT_EQ(s.ui.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(grid.MaxRows(), 4);
  EXPECT_EQ(design->fields.Record(3).vObject, "sales");
  EXPECT_EQ(grid.Text(3, 3), "sales");
}

TEST_F(Designer, EmptyingTheRecordBoxReadsRecordOneOnce) {
  LoadDelimited({"a"});
  s.md.replies = {Fields({"a"}), Text("a")};
  // The handler writes 1 into the box itself. Should that change start a read of its own, four
  // commands would be sent where two are expected.
  design->SetRecord("");
  EXPECT_EQ(design->c.cboRecord, "1");
  EXPECT_EQ(Sent().size(), 2u) << "one structured and one ruled sample";
}

TEST_F(Designer, DelimitersThatClashSayWhyAndReadNothing) {
  LoadDelimited({"a"});
  // The indexes are 0 for the start, 1 for the end and 2 for the general delimiter. The quote now
  // equals both text delimiters, but one message is shown, the one about the start.
  design->SetDelimiter(2, "\"");
  EXPECT_EQ(s.Messages(), QStringList{"Text Field Start and General Field Delimiter cannot be the same"});
  EXPECT_EQ(s.ui.messages[0].title, "Entry error");
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(design->CanSaveLayout());
  // Both text delimiters emptied: nothing is said, nothing is read.
  design->SetDelimiter(2, ",");
  Sent();
  s.ui.messages.clear();
  design->SetDelimiter(0, "");
  // Start and general are now equal because both are empty. That gives no message while the user
  // is typing, although the check for a complete layout still counts two empty boxes as a clash.
  design->SetDelimiter(2, "");
  design->SetDelimiter(1, "");
  EXPECT_EQ(design->c.lblTSNull, "(null)");
  EXPECT_TRUE(s.ui.messages.isEmpty()) << s.Messages().join("|").toStdString();
  // The tab character goes between the quotes as it is; User Specified empties the box.
  design->SetDelimiter(0, "\"");
  design->SetDelimiter(1, "\"");
  Sent();
  bool focused = false;
  design->onFocusGenFldDelim = [&] { focused = true; };
  s.md.replies = {Fields({"a"}), Text("a")};
  design->cboGenFldSel_Click(1);
  // The structured sample is the first command of a read and the one that carries the delimiters.
  EXPECT_EQ(Sent().front(),
            "Call dl.GetSample('C:/data/sales.txt', '1','structured', '\"', '\"', '\t', 'VT.CHANGEDATA')");
  design->cboGenFldSel_Click(4);
  EXPECT_EQ(design->c.GenFldDelim, "");
  EXPECT_EQ(design->c.lblGFNull, "(null)");
  EXPECT_TRUE(design->c.GenFldDelimShown);
  EXPECT_TRUE(focused);
}

TEST_F(Designer, TheSampleBoxIsAColumnRulerAndSeriesSamplesComeFromTheirColumns) {
  LoadDelimited({"x"});
  s.md.replies = {Text("tent   1 2 3  .......10 12 14 16 18 20 22 24 26 28")};
  design->optFileType_Click(1);
  // A fixed-width file has no fields to count, so the grid gets a set number of rows: the heading
  // and 74 fields.
  EXPECT_EQ(grid.MaxRows(), 75);
  EXPECT_EQ(grid.Text(1, 75), "Field 74");
  const QString sample = design->c.txtLine;
  // The column comes first in this call: column 4 of row 3. The selection in the sample box is
  // written to the active row.
  grid.SetActiveCell(4, 3);
  // A selection counts from 0 and a column from 1, so start 4 with length 8 becomes Col 5 Width 8.
  // The sample cell shows the same 8 characters, and the record takes the same text as the cell.
  design->txtLine_Select(4, 8);
  EXPECT_EQ(grid.Text(2, 3), "Col 5 Width 8");
  EXPECT_EQ(grid.Text(3, 3), sample.mid(4, 8));
  EXPECT_EQ(design->fields.Record(3).strColumnSpec, "Col 5 Width 8");
  // A click without a selection is taken too and leaves a width of 0.
  design->txtLine_Select(0, 0);
  EXPECT_EQ(grid.Text(2, 3), "Col 1 Width 0");

  // A series at column 10, width 5, spacing 2 over three rows.
  TextFieldMapping& start = design->fields.Record(5);
  // Each member starts one width and one spacing after the one before: 10, then 10 + 5 + 2 = 17,
  // then 24. The samples are cut one position lower, at 9, 16 and 23, because mid counts from 0.
  start.strColumnSpec = "Col 10 Width 5";
  start.strSpacing = "Sp 2";
  start.vSeriesLength = 3;
  design->fields.MarkSeries(5, "units");
  design->RefreshFixedSamples();
  EXPECT_EQ(grid.Text(2, 5), "Col 10 Width 5");
  EXPECT_EQ(grid.Text(2, 6), "Col 17 Width 5");
  EXPECT_EQ(grid.Text(2, 7), "Col 24 Width 5");
  EXPECT_EQ(grid.Text(3, 5), sample.mid(9, 5));
  EXPECT_EQ(grid.Text(3, 6), sample.mid(16, 5));
  EXPECT_EQ(grid.Text(3, 7), sample.mid(23, 5));
  EXPECT_EQ(design->fields.Record(6).strColumnSpec, "") << "only the cells are relabelled";
  // One that ends on the last row is refreshed up to it.
  TextFieldMapping& late = design->fields.Record(74);
  late.strColumnSpec = "Col 1 Width 1";
  late.strSpacing = "Sp 0";
  // Five rows from row 74 would run to row 78, but the grid ends at 75. The refresh has to stop
  // there, with row 75 at column 1 + 1 + 0 = 2.
  late.vSeriesLength = 5;
  design->fields.MarkSeries(74, "units");
  design->RefreshFixedSamples();
  EXPECT_EQ(grid.Text(2, 75), "Col 2 Width 1");
}

TEST_F(Designer, TheLayoutCanBeSavedOnlyWhenItIsComplete) {
  struct Case {
    const char* what;
    bool fixed;
    QString file, start, end, general;
    std::vector<std::pair<QString, QString>> rows;  // Field Columns (fixed) and object of rows 2, 3, ...
    bool can;
  };
  // Delimited needs a file, at least one object and a general delimiter that differs from both
  // text delimiters; those two may be the same. Fixed width leaves the delimiters out of account,
  // as its empty ones show, but wants both cells or neither in each row, and at least one full
  // row.
  const Case cases[] = {
      {"no file", false, "", "\"", "\"", ",", {{"", "sales"}}, false},
      {"delimited, one object", false, "d.txt", "\"", "\"", ",", {{"", ""}, {"", "sales"}}, true},
      {"delimited, no object", false, "d.txt", "\"", "\"", ",", {{"", ""}}, false},
      {"start equals general", false, "d.txt", ",", "\"", ",", {{"", "sales"}}, false},
      {"end equals general", false, "d.txt", "\"", ";", ";", {{"", "sales"}}, false},
      {"two empty boxes are equal", false, "d.txt", "", "\"", "", {{"", "sales"}}, false},
      {"the text delimiters may be equal", false, "d.txt", "'", "'", ",", {{"", "sales"}}, true},
      {"fixed, both cells", true, "d.txt", "", "", "", {{"Col 1 Width 2", "sales"}}, true},
      {"fixed, a column without object", true, "d.txt", "", "", "", {{"Col 1 Width 2", "sales"}, {"Col 3 Width 2", ""}}, false},
      {"fixed, an object without column", true, "d.txt", "", "", "", {{"", "sales"}}, false},
      {"fixed, nothing", true, "d.txt", "", "", "", {{"", ""}}, false},
  };
  for (const Case& c : cases) {
    design->c.optFileType = c.fixed ? 1 : 0;
    design->c.lblFile = c.file;
    design->c.TextStartDelim = c.start;
    design->c.TextEndDelim = c.end;
    design->c.GenFldDelim = c.general;
    // The object sits in column 4 for fixed width and in column 3 for delimited, so the grid gets
    // its size before the cells are written. The extra row is the heading.
    grid.SetMaxCols(c.fixed ? 4 : 3);
    grid.SetMaxRows(static_cast<int>(c.rows.size()) + 1);
    for (int i = 0; i < static_cast<int>(c.rows.size()); ++i) {
      if (c.fixed) grid.SetText(2, i + 2, c.rows[static_cast<std::size_t>(i)].first);
      grid.SetText(c.fixed ? 4 : 3, i + 2, c.rows[static_cast<std::size_t>(i)].second);
    }
    EXPECT_EQ(design->CanSaveLayout(), c.can) << c.what;
  }
}

TEST_F(Designer, SaveChecksTheLayoutAndTheNameBeforeItGenerates) {
  LoadDelimited({"tent"});
  design->optFileType_Click(1);
  // Row 5 has its columns but no object. The message counts fields and not rows, so it names field
  // 4.
  grid.SetText(2, 5, "Col 1 Width 4");
  design->cmdSave_Click();
  EXPECT_EQ(s.Messages(), QStringList{"Error in field #4.  Please make sure that there are entries for both the Field "
                                      "Columns and the Tolvar Object."});
  EXPECT_EQ(s.ui.messages[0].title, "Validation Error");
  // With the half-filled row emptied there is no wrong row left, and the save stops at the next
  // check, which wants something to save.
  grid.SetText(2, 5, "");
  s.ui.messages.clear();
  design->cmdSave_Click();
  EXPECT_EQ(s.Messages(), QStringList{"Error.  There is no information to save."});

  LoadDelimited({"tent"});
  MapSales();
  bool focused = false;
  design->onFocusRecord = [&] { focused = true; };
  // Setting the box directly, without SetRecord, reads no sample, so the 0 is still there when the
  // save checks it. That happens before the name is asked for, and the focus goes back to the box.
  design->c.cboRecord = "0";
  s.ui.messages.clear();
  design->cmdSave_Click();
  EXPECT_EQ(s.Messages(), QStringList{"The starting record must be greater than 0."});
  EXPECT_TRUE(focused);
  design->c.cboRecord = "1";

  // Cancel at the prompt comes before the name check, so not even that command is sent.
  AnswerName("");  // cancelled
  design->cmdSave_Click();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].caption, "Save Data Loader");
  EXPECT_EQ(prompts[0].prompt, "Data Loader Name:");
  EXPECT_EQ(prompts[0].maxLength, 16);
  EXPECT_EQ(prompts[0].helpContextId, 66);
  EXPECT_EQ(prompts[0].databases.value(prompts[0].databaseIndex), "SALES");
  EXPECT_TRUE(Sent().empty());

  AnswerName("LOADSALES");
  s.ui.messages.clear();
  // A text reply to the name check becomes the overwrite question. Cancel there means that the
  // description is never sent and the design does not count as saved.
  s.md.replies = {Text("The program LOADSALES exists already in database SALES. Do you want to replace it?")};
  s.ui.answers = {MsgAnswer::Cancel};
  design->cmdSave_Click();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"call vdl.ValidObj('LOADSALES','PROGRAM')"}));
  EXPECT_EQ(s.ui.messages[0].title, "Overwrite Object?");
  EXPECT_EQ(design->m_bSaved, 0);

  // A logged reply to the same command is a refusal, shown under its own title and with no
  // question to answer.
  s.md.replies = {ScriptedReply::Log("ERROR: 9x is not a valid name\n")};
  design->cmdSave_Click();
  EXPECT_EQ(s.ui.messages.back().title, "Invalid Object Name");
  Sent();

  // The server refuses the description: its log is shown, nothing more happens.
  s.md.replies = {ScriptedReply{}, ScriptedReply::Log("ERROR: Field 1 (sales): no field loads dimension product of sales\n")};
  design->cmdSave_Click();
  EXPECT_EQ(s.ui.messages.back().text, "ERROR: Field 1 (sales): no field loads dimension product of sales\n");
  EXPECT_EQ(s.ui.messages.back().title, "");
  EXPECT_EQ(design->m_bSaved, 0);
  EXPECT_EQ(design->m_bChanged, -1);
  EXPECT_EQ(Sent().back(),
            "Call dl.genload('LOADSALES', 'SALES', 'STRUCTURED', 'C:/data/sales.txt' ,' Field 1  sales= value' ,'', '', "
            "'\"', '\"', ',', 'VT.CHANGEDATA')");
}

TEST_F(Designer, ASavedLoaderIsOfferedToRunAndShownInTheBrowsersView) {
  BrowserWindow browser;
  controls::OutlineItems outline;
  browser.otlDB = &outline;
  g_frmBrowser = &browser;
  const int db = outline.AddItem("SALES");
  outline.AddItem("Program", db);
  LoadDelimited({"tent"});
  MapSales();
  AnswerName("LoadSales");
  QString opened;
  // The hook reads the command at the moment the dialog opens, which proves that the name was in
  // place by then and not set afterwards.
  LoaderHooks().ShowRunDialog = [&] { opened = g_strCommand; };
  SetViewChecked(BrowserView::AllObjects, true);
  // The name check returns no text here, so no overwrite question is asked and this Yes goes to
  // the run question.
  s.ui.answers = {MsgAnswer::Yes};
  design->cmdSave_Click();
  EXPECT_EQ(s.ui.messages.back().text, "Would you like to run LoadSales now?");
  EXPECT_EQ(s.ui.messages.back().title, "Run Data Loader?");
  EXPECT_EQ(opened, "LoadSales");
  EXPECT_EQ(design->m_bChanged, 0);
  // The browser shows the name in lower case, while the question and the run command keep it as
  // typed.
  EXPECT_EQ(outline.List(outline.ListCount() - 1), "loadsales");

  // The financial mode inserts under the real folder too.
  g_strAppType = QStringLiteral("ORV");
  AnswerName("LOAD2");
  s.ui.answers = {MsgAnswer::No};
  design->cmdSave_Click();
  bool inserted = false;
  // The whole list is searched because the place of the new item is not fixed in this mode; the
  // level tells an item inside a folder from one higher up.
  for (int i = 0; i < outline.ListCount(); ++i) inserted = inserted || (outline.List(i) == "load2" && outline.Level(i) == 3);
  EXPECT_TRUE(inserted);
  // The browser and its outline are locals of this test, so the global pointer must be cleared
  // before they are destroyed.
  g_frmBrowser = nullptr;
}

TEST_F(Designer, CloseAsksForAChangedDesignAndClosesOnlyAfterASave) {
  LoadDelimited({"tent"});
  MapSales();
  // The flag is set by hand because loading a sample and writing the mapping directly do not stand
  // for a change by the user.
  design->m_bChanged = -1;
  s.ui.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(design->cmdClose_Click());
  EXPECT_EQ(s.ui.messages.back().text, GetResString(6227)) << "the text loader's save question";
  EXPECT_EQ(s.ui.messages.back().icon, MsgIcon::None);
  // No closes without saving and leaves the flag alone, so the same design asks again at the next
  // close.
  s.ui.answers = {MsgAnswer::No};
  EXPECT_TRUE(design->cmdClose_Click());
  AnswerName("");
  s.ui.answers = {MsgAnswer::Yes};
  EXPECT_FALSE(design->cmdClose_Click()) << "the save was cancelled: the window stays";
  // With a name the save goes through, and the same Yes now lets the window close.
  AnswerName("LOADSALES");
  s.ui.answers = {MsgAnswer::Yes};
  EXPECT_TRUE(design->cmdClose_Click());

  // Unloading gives the slot back by emptying its name and database.
  design->Form_Unload();
  EXPECT_EQ(g_aLoaderSlots[1].strName, "");
  EXPECT_EQ(g_aLoaderSlots[1].strDatabase, "");
}

}  // namespace
