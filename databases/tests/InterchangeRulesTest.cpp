// The interchange export, import and conversion without their windows: the export list in
// the grid's cells, the command texts letter by letter, the outcome and its messages, the
// import's batches and modes, and the conversion's question.
#include "BrowserFixture.h"
#include "GridCells.h"
#include "ResStrings.h"
#include "frmConvertRules.h"
#include "frmExportJXFRules.h"
#include "frmImportJXFRules.h"

// GoogleTest looks for PrintTo in the namespace of the printed type, so both overloads stand
// outside the unnamed namespace. With them a failed comparison shows readable text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const ListedObject& o, std::ostream* out) {
  *out << o.name.toStdString() << "," << o.type.toStdString();
}

namespace {

QString S(int id) { return GetResString(id); }

// " N01 N02 ... " names from..to, each after a blank.
QString Names(int from, int to) {
  // Numbers are padded to two digits, so 1 gives " N01". The leading blank matches the way the
  // commands write their names, and a range with from above to gives an empty text.
  QString out;
  for (int i = from; i <= to; ++i) out += QStringLiteral(" N%1").arg(i, 2, 10, QLatin1Char('0'));
  return out;
}
// The leading blank would give an empty first name, which SkipEmptyParts drops.
QStringList NameList(int count) { return Names(1, count).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

const QString kPath = QStringLiteral("C:/DATA/SALES.JXF");
// The expected text of a batch that is not the last: k is the batch number, counted from 1, and no
// database is named.
QString Add(const QString& names, int k) {
  return "Call JXF.Export('ADD', '" + names + "', " + QString::number(k) + " , 'C:/DATA/SALES.JXF' , 'REWRITE')";
}
// The closing command also carries the database, with a blank before its name.
QString Final(const QString& names, int k) {
  return "Call JXF.Export('EXPORT', '" + names + "', " + QString::number(k) +
         " , 'C:/DATA/SALES.JXF' , 'REWRITE' , ' SALES')";
}

TEST(databases_ExportRules, TheBatchTextsOf24To50Objects) {
  // A batch is sent as soon as it holds 25 names, and the closing EXPORT takes what is left, even
  // if that is nothing. So 24 names need one command, 25 need two with an empty second, and 50
  // need three. The last number is the count divided by 25, rounded down, plus 1.
  const struct {
    int objects;
    QStringList texts;
  } cases[] = {
      {24, {Final(Names(1, 24), 1)}},
      {25, {Add(Names(1, 25), 1), Final("", 2)}},
      {26, {Add(Names(1, 25), 1), Final(" N26", 2)}},
      {50, {Add(Names(1, 25), 1), Add(Names(26, 50), 2), Final("", 3)}},
  };
  for (const auto& c : cases) {
    ExportRequest r{NameList(c.objects), kPath, true, QStringLiteral("SALES"), false, QString()};
    EXPECT_EQ(ExportCommands(r), c.texts) << c.objects;
  }
  // For a whole database the three names are ignored and the command names BUDGET, the last field
  // of the request, rather than SALES.
  ExportRequest all{NameList(3), kPath, false, QStringLiteral("SALES"), true, QStringLiteral("BUDGET")};
  EXPECT_EQ(ExportCommands(all),
            QStringList{"Call JXF.Export('ALL', '', 1 , 'C:/DATA/SALES.JXF' , 'NOREWRITE' , 'BUDGET')"});
  // Names, the path and the database are quoted for a value inside a Director command.
  ExportRequest odd{{"O'NE", "T\\WO"}, "C:/it's/A\\B.JXF", false, "DB'X", false, QString()};
  // Two levels of quoting: a quote becomes two backslashes and a quote, and a backslash becomes
  // four. The backslash in the path is kept as a character here, because turning it into a slash
  // is the work of ExportFilePath.
  EXPECT_EQ(ExportCommands(odd), QStringList{"Call JXF.Export('EXPORT', ' O\\\\'NE T\\\\\\\\WO', 1 , "
                                             "'C:/it\\\\'s/A\\\\\\\\B.JXF' , 'NOREWRITE' , ' DB\\\\'X')"});
}

TEST(databases_ExportRules, TheFilePath) {
  // Backslashes become slashes and exactly one slash joins the parts: none is added after "C:\" or
  // "/", and an empty directory gives the bare file name.
  const struct {
    const char* dir;
    const char* file;
    const char* path;
  } cases[] = {
      {"C:\\", "SALES.JXF", "C:/SALES.JXF"},        {"C:\\DATA", "SALES.JXF", "C:/DATA/SALES.JXF"},
      {"C:\\DATA\\", "SALES.JXF", "C:/DATA/SALES.JXF"}, {"/home/ann", "S.JXF", "/home/ann/S.JXF"},
      {"/", "S.JXF", "/S.JXF"},                     {"", "S.JXF", "S.JXF"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportFilePath(c.dir, c.file), c.path) << c.dir;
}

TEST(databases_ExportRules, TheSuccessMessage) {
  const QString tail = S(3747);
  QString ten;
  // Twelve stripped items, P0 to P11, more than StrippedItems will return.
  for (int i = 0; i < 12; ++i) ten += QStringLiteral("Because P%1 was stripped, ...\n").arg(i);
  // Additional dimensions are those written beyond the ones listed: 5 written for 1 listed gives
  // 4. Fewer written than listed, as 2 for 3, mentions none. "That object" or "those objects"
  // follows the listed count, "dimension" or "dimensions" the difference. A mention of stripping
  // that ends the log after the success mark, as in the third case, adds no sentence.
  const struct {
    int written, listed;
    QString log;
    QString message;
  } cases[] = {
      {1, 1, "*SUCCESS", "1 object successfully exported."},
      {2, 3, "x *success", "2 objects successfully exported."},
      {2, 1, "*SUCCESS Because X was stripped", "2 objects successfully exported:  1 object as requested and 1 additional dimension of that object."},
      {5, 1, "*SUCCESS", "5 objects successfully exported:  1 object as requested and 4 additional dimensions of that object."},
      {6, 3, "*SUCCESS", "6 objects successfully exported:  3 objects as requested and 3 additional dimensions of those objects."},
      {4, 3, "because MYPROG was stripped, it is bare\n*SUCCESS",
       "4 objects successfully exported:  3 objects as requested and 1 additional dimension of those objects.  "
       "The following item is stripped, MYPROG, " + tail},
      {3, 3, "Because A was stripped Because B was stripped Because C WAS STRIPPED *SUCCESS",
       "3 objects successfully exported.  The following items are stripped, A, B, C, " + tail},
      {12, 12, ten + "*SUCCESS", "12 objects successfully exported.  Many items are stripped, " + tail},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportSuccessMessage(c.written, c.listed, c.log), c.message) << c.log.toStdString();
  // Collecting stops at ten, and the message for this log says "Many items" instead of naming
  // them.
  EXPECT_EQ(StrippedItems(ten).size(), 10);
  // The mark counts in any case and at any place in the log.
  EXPECT_TRUE(ExportSucceeded("done: *Success"));
  // A log of 32767 characters without the mark is not taken as a success that was cut off.
  EXPECT_FALSE(ExportSucceeded(QString(32767, QLatin1Char('x'))));
}

TEST(databases_ExportRules, TheListKeepsItsNamesUniqueAndFromOneDatabase) {
  controls::GridCells grid;
  ExportObjectList list(grid);
  list.Format();
  // An empty list still has two rows, the header and the row that receives the next object.
  EXPECT_EQ(grid.MaxRows(), 2);
  EXPECT_EQ(grid.Text(1, 1), S(3748));
  using A = ExportObjectList::Added;
  // The first object also settles the database for those that follow.
  EXPECT_EQ(list.Add(2, "units", "Variable", "SALES"), A::Added);       // the empty last row: appended
  EXPECT_EQ(list.Add(3, "price", "Variable", "SALES"), A::Added);
  EXPECT_EQ(list.Add(3, "UNITS", "Variable", "SALES"), A::AlreadyListed);  // exact, after upper-casing
  EXPECT_EQ(list.Add(4, "time", "Dimension", "BUDGET"), A::OtherDatabase);
  // An empty name gets the same answer as a duplicate and adds no row.
  EXPECT_EQ(list.Add(4, "", "Dimension", "SALES"), A::AlreadyListed);
  EXPECT_EQ(grid.MaxRows(), 4);
  EXPECT_EQ(list.Names(), (QStringList{"UNITS", "PRICE"}));
  EXPECT_EQ(grid.Text(2, 3), "VARIABLE");
  // A drop on the header lands on row 2 and replaces it; the replaced name can come back.
  EXPECT_EQ(list.Add(1, "time", "Dimension", "SALES"), A::Added);
  EXPECT_EQ(list.Names(), (QStringList{"TIME", "PRICE"}));
  // A row far past the end counts as the empty last one, so the object is appended.
  EXPECT_EQ(list.Add(99, "units", "Variable", "SALES"), A::Added);
  EXPECT_EQ(list.Names(), (QStringList{"TIME", "PRICE", "UNITS"}));
  // The header and the empty last row cannot be deleted, so the list keeps the two rows it relies
  // on.
  EXPECT_FALSE(list.Delete(1));
  EXPECT_FALSE(list.Delete(grid.MaxRows()));
  // Row 3 is PRICE. Once deleted it is no longer a duplicate and can be added again below.
  EXPECT_TRUE(list.Delete(3));
  EXPECT_EQ(list.Names(), (QStringList{"TIME", "UNITS"}));
  EXPECT_EQ(list.Add(4, "price", "Variable", "SALES"), A::Added);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(ExportCountLabel(1, true), "Export 1 Object");
  EXPECT_EQ(ExportCountLabel(3, true), "Export 3 Objects");
  // Once empty, the list takes objects of any database.
  list.Format();
  EXPECT_EQ(list.Add(2, "time", "Dimension", "BUDGET"), A::Added);
  EXPECT_EQ(list.Database(), "BUDGET");
}

// Runs the whole export against scripted answers. The tests look at the outcome, the messages and
// whether the unload callback was called.
class databases_ExportRun : public BrowserTest {
 protected:
  ExportRequest Request(int objects) { return {NameList(objects), kPath, true, QStringLiteral("SALES"), false, {}}; }
  static ScriptedReply Value(const std::string& text) {
    return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str(text)));
  }
  // The final export answers in two ways at once: its value is the number of objects written and
  // its log tells whether it worked.
  static ScriptedReply Written(const std::string& log, int count) {
    ScriptedReply r = ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(count)));
    r.log = log;
    return r;
  }
  int unloads = 0;
};

TEST_F(databases_ExportRun, ABatchErrorIsShownAndTheFinalLogDecides) {
  // Thirty names make one ADD of 25 and a closing EXPORT of 5. The ADD goes through but its value
  // reports an error: that is shown, without its "*ERROR" mark, and the export carries on.
  On("Call JXF.Export('ADD'", Value("*ERRORbatch refused"));
  On("Call JXF.Export('EXPORT'", Written("*SUCCESS 30 objects written", 30));
  EXPECT_EQ(RunExport(Request(30), [this] { ++unloads; }), ExportOutcome::Exported);
  EXPECT_EQ(SentMatching("Call JXF.Export").size(), 2);
  ASSERT_EQ(ui.messages.size(), 2);
  EXPECT_EQ(ui.messages[0].text, "batch refused");
  EXPECT_EQ(ui.messages[0].title, S(3728));
  EXPECT_EQ(ui.messages[1].text, "30 objects successfully exported.");
  EXPECT_EQ(ui.messages[1].title, S(3729));
  // Unloaded once, on success, despite the earlier batch error.
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(ui.busyLevel, 0);
}

TEST_F(databases_ExportRun, AFullLogWithoutSuccessIsAFailure) {
  const std::string full(32767, 'x');
  On("Call JXF.Export('EXPORT'", Written(full, 3));
  // The value says that 3 objects were written, but without the success mark in the log the
  // outcome is still a failure. The callback is not run.
  EXPECT_EQ(RunExport(Request(3), [this] { ++unloads; }), ExportOutcome::Failed);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text.size(), 32767);
  EXPECT_EQ(ui.messages[0].title, S(3730));
  EXPECT_EQ(unloads, 0);
}

TEST_F(databases_ExportRun, ABatchThatDoesNotGoThroughStopsTheExport) {
  // Unlike an "*ERROR" value, this is a command that fails as a whole. The export ends there, the
  // closing command is never sent, and a fixed text is shown in place of the log.
  On("Call JXF.Export('ADD'", ScriptedReply::Log("ERROR: no", 1));
  EXPECT_EQ(RunExport(Request(26), [this] { ++unloads; }), ExportOutcome::NotSent);
  EXPECT_EQ(SentMatching("Call JXF.Export").size(), 1);
  EXPECT_EQ(Messages(), QStringList{S(7412)});
  EXPECT_EQ(ui.busyLevel, 0);
}

TEST(databases_ImportRules, TheModeTextsAndTheRequests) {
  // The numbers 0, 1 and 2 give APPEND, MATCH and REPLACE. The flags then add DATA, DFNS and
  // UPDATE in that order, each word with a blank after it, the last one too.
  const struct {
    int merge;
    bool data, dfns, update;
    const char* mode;
  } modes[] = {
      {0, true, false, false, "APPEND DATA "}, {1, false, false, false, "MATCH "},
      {2, true, true, true, "REPLACE DATA DFNS UPDATE "}, {0, false, true, false, "APPEND DFNS "},
      {1, false, false, true, "MATCH UPDATE "},
  };
  for (const auto& m : modes) EXPECT_EQ(ImportModeText(m.merge, m.data, m.dfns, m.update), m.mode);

  // ALL replaces the names, so 30 of them still make a single request.
  EXPECT_EQ(ImportRequests(NameList(30), true, kPath, "APPEND DATA "),
            QStringList{"Call jxf.import ('Import ALL from JXF file ', 'C:/DATA/SALES.JXF' , 'APPEND DATA ')"});
  const QStringList two = ImportRequests({"A", "B"}, false, kPath, "MATCH ");
  EXPECT_EQ(two, QStringList{"Call jxf.import ('Import A B from JXF file ', 'C:/DATA/SALES.JXF' , 'MATCH ')"});
  // Exactly 25 names make one request. The import needs no closing command, so there is no empty
  // second one as there is in the export.
  EXPECT_EQ(ImportRequests(NameList(25), false, kPath, "M ").size(), 1);
  const QStringList batches = ImportRequests(NameList(26), false, kPath, "M ");
  ASSERT_EQ(batches.size(), 2);
  EXPECT_TRUE(batches[1].startsWith("Call jxf.import ('Import N26 from JXF file '"));
  // Names and path are quoted twice, as in the export commands.
  EXPECT_EQ(ImportRequests({"O'NE", "T\\WO"}, false, "C:/a'b\\c.JXF", "APPEND "),
            QStringList{"Call jxf.import ('Import O\\\\'NE T\\\\\\\\WO from JXF file ', 'C:/a\\\\'b\\\\\\\\c.JXF' , "
                        "'APPEND ')"});
}

TEST(databases_ImportRules, TheGridSortsByTypeThenNameAndTicks) {
  controls::GridCells grid;
  ImportObjectGrid g(grid);
  g.Format();
  EXPECT_EQ(grid.MaxRows(), 2);
  // Deliberately out of order, with one entry that has no type.
  g.Fill({ListedObjectOf("units,VARIABLE"), ListedObjectOf("time,DIMENSION"), ListedObjectOf("area,DIMENSION"),
          ListedObjectOf("loose")});
  // The header and four objects: this grid keeps no empty last row.
  EXPECT_EQ(grid.MaxRows(), 5);
  EXPECT_EQ(grid.Text(2, 2), "loose");  // no type sorts first
  EXPECT_EQ(grid.Text(2, 3), "area");
  EXPECT_EQ(grid.Text(2, 4), "time");
  EXPECT_EQ(grid.Text(3, 5), "VARIABLE");
  EXPECT_EQ(grid.Kind(1, 3), controls::CellKind::CheckBox);
  // Filling the grid ticks every object.
  EXPECT_EQ(g.TickedCount(), 4);
  // A click beside the box clears the tick of that row. A click on the box is left to the grid,
  // since toggling it here as well would undo the user's change, so "time" is still ticked below.
  g.Click(3, 3);  // the type of area
  g.Click(1, 4);  // the box itself: the grid toggles it
  g.Click(2, 1);  // the header
  EXPECT_EQ(g.TickedNames(), (QStringList{"loose", "time", "units"}));
  g.TickAll(false);
  EXPECT_EQ(g.TickedCount(), 0);
  g.TickAll(true);
  EXPECT_EQ(g.TickedCount(), 4);
  g.Fill({});
  // An empty listing leaves just the header, one row fewer than Format does.
  EXPECT_EQ(grid.MaxRows(), 1);
}

// The server is scripted for the listings on either side of an import. The second listing is what
// puts new objects into the browser, so it names two that are not there at the start.
class databases_ImportRun : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    objects[QStringLiteral("SALES")] = {{QStringLiteral("Dimension"), {"time"}}};
    AddDatabase(QStringLiteral("SALES"));
    On("Call DBObject.list ('BEFORE')", Value("*SUCCESS 1 objects noted"));
    On("Call DBObject.list ('AFTER')", List({"units,VARIABLE", "area,DIMENSION"}));
  }
  static ScriptedReply Value(const std::string& text) {
    return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str(text)));
  }
  // The flag says whether all listed objects are ticked. It decides between one request for ALL
  // and batches of names.
  ImportRequest Request(int ticked, bool all) {
    return {QStringLiteral("SALES"), NameList(ticked), all, kPath, QStringLiteral("APPEND DATA ")};
  }
  int unloads = 0;
};

TEST_F(databases_ImportRun, EveryBatchIsReadAndAFailureInBatchTwoStopsWithWhatArrivedShown) {
  // Counts the requests, so that the first batch of 25 succeeds and the second, with the other 5,
  // fails.
  int batch = 0;
  On("Call jxf.import", [&](const QString&) {
    return Value(++batch == 1 ? "*SUCCESS 25 objects imported" : "*ERROR N26 is not in the file");
  });
  EXPECT_EQ(RunImport(Request(30, false), [this] { ++unloads; }), ImportOutcome::Stopped);
  EXPECT_EQ(SentMatching("Call jxf.import").size(), 2);
  // The "*ERROR" mark is cut off and the blank after it stays.
  EXPECT_EQ(Messages(), QStringList{" N26 is not in the file"});
  EXPECT_EQ(ui.messages[0].title, S(4524));
  EXPECT_EQ(unloads, 0);
  // The target is put first once for the whole run, not again for each batch.
  EXPECT_EQ(SentMatching("dtb attach 'SALES' first").size(), 1);
  // The closing listing is made after a failure too. Without it the objects of the first batch
  // would be on the server but not in the browser.
  EXPECT_EQ(SentMatching("Call DBObject.list ('AFTER')").size(), 1);
  EXPECT_NE(IndexOf("\\SALES\\Variable\\units"), -1);
  EXPECT_NE(IndexOf("\\SALES\\Dimension\\area"), -1);
}

TEST_F(databases_ImportRun, AllTickedIsOneRequestAndSuccessUnloadsFirst) {
  On("Call jxf.import", Value("*SUCCESS 30 objects imported"));
  EXPECT_EQ(RunImport(Request(30, true), [this] {
              ++unloads;
              // Checked inside the callback, because the order matters: the window is unloaded
              // before the success message appears.
              EXPECT_TRUE(ui.messages.isEmpty());
            }),
            ImportOutcome::Imported);
  EXPECT_EQ(SentMatching("Call jxf.import").size(), 1);
  EXPECT_EQ(Messages(), QStringList{S(4525) + kPath + S(4526)});
  EXPECT_EQ(unloads, 1);
}

TEST_F(databases_ImportRun, AnAnswerThatIsNeitherErrorNorSuccessStopsSilently) {
  On("Call jxf.import", Value("maybe"));
  // With nothing new to list, the browser keeps the same number of items.
  On("Call DBObject.list ('AFTER')", Value("*NULL"));
  const int before = items.ListCount();
  EXPECT_EQ(RunImport(Request(3, false), [this] { ++unloads; }), ImportOutcome::Stopped);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(items.ListCount(), before);
}

TEST_F(databases_ImportRun, NothingTickedOrARefusedNoteStopsBeforeAnyImport) {
  EXPECT_EQ(RunImport(Request(0, false), nullptr), ImportOutcome::Stopped);
  EXPECT_EQ(Messages(), QStringList{S(4529)});
  // The listing before the import had already been asked for when the empty selection was found.
  EXPECT_EQ(SentMatching("Call DBObject.list ('BEFORE')").size(), 1);
  ui.messages.clear();
  // A later rule is tried before an earlier one, so this overrides the answer set in SetUp.
  On("Call DBObject.list ('BEFORE')", Value("*ERROR no database is attached"));
  EXPECT_EQ(RunImport(Request(3, false), nullptr), ImportOutcome::Stopped);
  EXPECT_EQ(Messages(), QStringList{" no database is attached"});
  EXPECT_TRUE(SentMatching("Call jxf.import").isEmpty());
  // A database that cannot be put first: the objects would go into another one.
  ui.messages.clear();
  On("dtb attach 'SALES' first", ScriptedReply::Log("ERROR: database SALES is not attached\n"));
  EXPECT_EQ(RunImport(Request(3, false), nullptr), ImportOutcome::Stopped);
  EXPECT_EQ(Messages(), QStringList{"ERROR: database SALES is not attached"});
  EXPECT_TRUE(SentMatching("Call jxf.import").isEmpty());
}

TEST_F(databases_ImportRun, AListingLogIsShownOnOneLine) {
  On("Call jxf.list", ScriptedReply::Log("ERROR: JXF file X cannot be read:\nline 3: cut short\n"));
  // A failed listing gives no value at all, while a file without objects gives an empty list, as
  // the last check shows. The line end inside the log becomes a blank and the final one is
  // dropped.
  EXPECT_EQ(ListJxfObjects("C:/X.JXF"), std::nullopt);
  EXPECT_EQ(Messages(), QStringList{"ERROR: JXF file X cannot be read: line 3: cut short"});
  On("Call jxf.list", List({"units,VARIABLE", "odd name"}));
  // A row without a comma is all name, blank included, and its type is empty.
  EXPECT_EQ(ListJxfObjects("C:/X.JXF"),
            (QList<ListedObject>{{"units", "VARIABLE"}, {"odd name", ""}}));
  On("Call jxf.list", List({}));
  EXPECT_EQ(ListJxfObjects("C:/X.JXF"), QList<ListedObject>{});
}

TEST(databases_ConvertRules, WhenConvertIsEnabledAndItsCommand) {
  using A = ConvertApplication;
  // The first application needs all three files and the other two just the data file. Brantic may
  // take a personal file as well, but that file alone is not enough.
  EXPECT_TRUE(ConvertEnabled(A::TolvarDwq, "d", "c", "p"));
  EXPECT_FALSE(ConvertEnabled(A::TolvarDwq, "d", "", "p"));
  EXPECT_TRUE(ConvertEnabled(A::Orvanta, "d", "", ""));
  EXPECT_TRUE(ConvertEnabled(A::Brantic, "d", "", ""));
  EXPECT_FALSE(ConvertEnabled(A::Brantic, "", "", "p"));
  EXPECT_FALSE(UsesCatalog(A::Brantic));
  EXPECT_TRUE(UsesPersonal(A::Brantic));
  EXPECT_FALSE(UsesPersonal(A::Orvanta));
  // Backslashes become slashes, the flag is written as YES or NO, and files that are not used stay
  // as empty arguments.
  EXPECT_EQ(ConvertCommand(A::Orvanta, true, "C:\\ORV\\DATA.DB", "", ""),
            "CALL VDL.APPCVT('ORV', YES,'C:/ORV/DATA.DB','','')");
  EXPECT_EQ(ConvertCommand(A::TolvarDwq, false, "d", "c's", "p"), "CALL VDL.APPCVT('DWQ', NO,'d','c\\\\'s','p')");
}

class databases_ConvertRun : public BrowserTest {};

TEST_F(databases_ConvertRun, AnEarlierVersionIsAskedAboutOnceAndSentAgainWithNo) {
  // The broad rule is set first and the NO rule second: rules are tried newest first, so the
  // request with NO gets its own answer and the one with YES falls through to FILEVERSION.
  On("CALL VDL.APPCVT", ScriptedReply::Log("FILEVERSION\n"));
  On("CALL VDL.APPCVT('ORV', NO", ScriptedReply::Log("data database C:/D.DB converted\n"));
  ui.answers = {MsgAnswer::Yes};
  EXPECT_EQ(RunConversion(ConvertApplication::Orvanta, "C:\\D.DB", "", ""), "data database C:/D.DB converted\n");
  EXPECT_EQ(SentMatching("CALL VDL.APPCVT"),
            (QStringList{"CALL VDL.APPCVT('ORV', YES,'C:/D.DB','','')", "CALL VDL.APPCVT('ORV', NO,'C:/D.DB','','')"}));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, S(2415) + "C:/D.DB" + S(2416));
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(ui.statuses.mid(0, 2), (QStringList{S(2418), QString()}));  // the browser's redraw follows

  // No: nothing more is sent and the results stay empty.
  md.sent.clear();
  ui.messages.clear();
  ui.answers = {MsgAnswer::No};
  EXPECT_EQ(RunConversion(ConvertApplication::Orvanta, "C:\\D.DB", "", ""), "");
  // Just the first request went out: refusing the question ends the conversion.
  EXPECT_EQ(SentMatching("CALL VDL.APPCVT").size(), 1);

  // A server that answers FILEVERSION to NO as well is not asked again.
  md.sent.clear();
  rules.erase(rules.begin());  // the NO answer is gone: every request says FILEVERSION
  // Two answers are queued although one question is expected, so a second question would be
  // answered and would show up as a third request.
  ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
  EXPECT_EQ(RunConversion(ConvertApplication::Orvanta, "C:\\D.DB", "", ""), "FILEVERSION\n");
  EXPECT_EQ(SentMatching("CALL VDL.APPCVT").size(), 2);
  // Only the exact answer asks: the word among other text is the result.
  On("CALL VDL.APPCVT", ScriptedReply::Log("FILEVERSION of X\n"));
  // The reply is returned whole, and the test has queued no new answer for a question here.
  EXPECT_EQ(RunConversion(ConvertApplication::Orvanta, "C:\\D.DB", "", ""), "FILEVERSION of X\n");
}

}  // namespace
