// The dictionary tools through the real client interface and a real personal server with
// the demo database: copy, rename and delete, the search, a new database and the relational
// build. Skipped while the programs are not built.
#include <signal.h>

#include "Database.h"
#include "DictChange.h"
#include "DictionaryDialogs.h"
#include "NewDatabase.h"
#include "OdbcSandbox.h"
#include "RealServerFixture.h"
#include "Search.h"
#include "Store.h"
#include "clsQLA.h"

namespace {

using namespace endtoend;

// Drives the dictionary commands against a running personal server and checks the outcome both in
// the browser's list and in the database files. Start prepares the demo file and connects, so a
// test calls it before anything that needs the session. The change dialog is replaced by a loop
// over names_, with beforeOk_ as a place to step in just before OK. Search plays the search
// dialog's steps on criteria_ and returns the browser's lines.
class DictionaryEndToEnd : public RealServerTest {
 protected:
  void SetUp() override {
    RealServerTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested here before
    // the hooks are set.
    if (IsSkipped()) return;
    BrowserHooks().RefreshInspector = [this] { ++refreshes_; };
    DictionaryDialogs().ShowDictChangeDialog = [this](const DictChangeForm& form) {
      for (const QString& name : names_) {
        if (beforeOk_) beforeOk_();
        if (DictChangeOk(form.tag, name)) return;
      }
      DictChangeCancel();
    };
    // The search dialog's state is global. It starts fresh here and is pointed at this fixture's
    // grid; TearDown resets it so that the pointer does not outlive criteria_.
    SearchDialog() = SearchDialogState{};
    SearchDialog().grdCriteria = &criteria_;
  }
  void TearDown() override {
    ResetDictionaryDialogs();
    SearchDialog() = SearchDialogState{};
    RealServerTest::TearDown();
  }

  // The demo database with a formatting formula of units, and a session on it.
  void Start() {
    MakeDemo();
    std::string log;
    // The formula is added in a separate run that updates and detaches DEMO again before the
    // session connects, so the server finds it in the file.
    ASSERT_TRUE(RunPlain({"dtb attach 'DEMO.DB'", "call db.Define('DEMO', 'units_fmt', 'FORMULA', 'TEXT')",
                          "call db.SetProperty('DEMO', 'units_fmt', 'FORMATFOR', 'UNITS')", "update", "dtb detach DEMO"},
                         &log))
        << log;
    ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  }
  void Select(const QString& db, const QString& folder, const QString& name) {
    // A missing item is a failure that does not stop the test, and the earlier selection then
    // stays.
    for (int i = 0; i < items_->ListCount(); ++i) {
      if (items_->FullPath(i) == "\\" + db + "\\" + folder + "\\" + name) {
        items_->SetListIndex(i);
        return;
      }
    }
    ADD_FAILURE() << "no item " << name.toStdString();
  }
  // The demo file's store as the server last committed it.
  std::unique_ptr<divoze::Database> DemoFile() {
    return divoze::Database::Open(root_->Path("tolvar/DEMO.DB").toStdString(), true);
  }
  // One search as the dialog sends it: each row (criterion index, text) joined by And.
  QStringList Search(const std::vector<std::pair<int, QString>>& rows) {
    // The order matters: a row's criterion is chosen before its text, the row is added before the
    // next one begins, and the search is applied once at the end.
    ShowSearchDialog();
    for (const auto& [criterion, text] : rows) {
      SearchCriterionClick(criterion);
      SearchStringChanged(text);
      SearchAdd();
    }
    SearchApply();
    QStringList texts;
    // The list includes the database and folder lines, so a search that finds only scratch returns
    // DEMO, Variable, scratch.
    for (int i = 0; i < items_->ListCount(); ++i) texts << items_->List(i);
    return texts;
  }

  QStringList names_;
  std::function<void()> beforeOk_;
  int refreshes_ = 0;
  controls::GridCells criteria_;
};

TEST_F(DictionaryEndToEnd, CopyRenameAndDeleteOnTheDemoDatabase) {
  // A fatal failure inside Start returns only from Start; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(Start());
  // A copy of a variable: its definition and cells, listed at its sorted place.
  names_ = {"punits"};
  Select("DEMO", "Variable", "units");
  CopySelectedObject();
  EXPECT_EQ(Folder("DEMO", "Variable"), (QStringList{"price", "punits", "units"})) << MessageTexts().join('|').toStdString();
  // DemoFile reads the file on disk, so the copy has to be saved before it is opened.
  SaveAllDatabases();
  {
    // The block closes the file again before the session goes on to change the database.
    auto file = DemoFile();
    divoze::store::Store& s = file->store();
    const auto units = s.Object("units");
    const auto copy = s.Object("punits");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->definition.dataType, units->definition.dataType);
    EXPECT_EQ(copy->dimensionNames, units->dimensionNames);
    EXPECT_EQ(s.CellCount(copy->id), 4);
    // Checks a value as well as the count: the cell for JAN26, Tents and North must hold 120 in
    // the copy.
    EXPECT_EQ(s.Cells(copy->id, {s.Locate(*copy, "MONTH=JAN26;PRODUCT=Tents;REGION=North")}).at(0),
              wire::Value::Long(120));
  }

  // A rename of a program keeps its lines.
  const std::optional<QString> lines = LoadProgramText("report");
  // With a value known to be there, the comparison after the rename cannot pass by both sides
  // being empty.
  ASSERT_TRUE(lines.has_value());
  names_ = {"summary"};
  Select("DEMO", "Program", "report");
  RenameSelectedObject();
  EXPECT_EQ(Folder("DEMO", "Program"), QStringList{"summary"});
  EXPECT_EQ(LoadProgramText("summary"), lines);
  // The copy before it added no refresh, so this one is the rename's.
  EXPECT_EQ(refreshes_, 1);

  // A dimension in use is refused before anything changes.
  const QStringList before = Texts();
  Select("DEMO", "Dimension", "month");
  DeleteSelectedObject();
  EXPECT_EQ(ui_.messages.last().title, "Deletion Error");
  EXPECT_TRUE(ui_.messages.last().text.contains("month cannot be deleted")) << ui_.messages.last().text.toStdString();
  // Compares the whole list, so a change in any other folder would be noticed too.
  EXPECT_EQ(Texts(), before);

  // The formatting formula's own question; Yes deletes it.
  Select("DEMO", "Formula", "units_fmt");
  ui_.answers = {MsgAnswer::Yes};
  DeleteSelectedObject();
  EXPECT_EQ(ui_.messages.last().text, "Delete Formatting Formula units_fmt?");
  EXPECT_EQ(Folder("DEMO", "Formula"), QStringList{"revenue"});
}

TEST_F(DictionaryEndToEnd, AServerStoppedMidDialogKeepsTheDialogAndTheBrowser) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const QStringList before = Texts();
  names_ = {"units2"};
  // Runs after the check has passed and the dialog is open, just before the change is sent. The
  // process id is read before Stop, and SIGKILL leaves the server no chance to answer or tidy up.
  beforeOk_ = [this] {
    ::kill(server_.Pid(), SIGKILL);
    server_.Stop();
  };
  Select("DEMO", "Variable", "units");
  CopySelectedObject();
  EXPECT_TRUE(g_bDialogCancelled) << "OK did not close the dialog";
  EXPECT_EQ(Texts(), before);
  EXPECT_TRUE(MessageTexts().contains(GetResString(7412))) << MessageTexts().join('|').toStdString();
}

TEST_F(DictionaryEndToEnd, SearchByEachCriterionAndByThree) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Each row is a criterion index, its text and the full list expected. Criterion 3 matches a part
  // anywhere in a name: re finds area as well as report. The last row carries a quote and a
  // backslash and finds nothing, which leaves the database line alone and must raise no message.
  const struct {
    int criterion;
    const char* text;
    QStringList found;
  } cases[] = {
      {0, "region", {"DEMO", "Formula", "revenue", "Relation", "region.area", "Variable", "units"}},
      {1, "Model", {"DEMO", "Model", "plan"}},
      {2, "Decimal", {"DEMO", "Formula", "revenue", "Variable", "price", "units"}},
      {3, "re", {"DEMO", "Dimension", "area", "region", "Formula", "revenue", "Program", "report", "Relation",
                 "region.area"}},
      {4, "revenue", {"DEMO", "Dimension", "month", "product", "region", "Variable", "price", "units"}},
      {5, "No", {"DEMO", "Variable", "scratch"}},
      {3, "it's \\", {"DEMO"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Search({{c.criterion, c.text}}).join('|').toStdString(), c.found.join('|').toStdString())
        << c.criterion << " " << c.text;
    EXPECT_TRUE(ui_.messages.isEmpty()) << MessageTexts().join('|').toStdString();
  }
  // Rows joined by And narrow the result: of the variables price, scratch and units, only units
  // has a u in its name, and it also meets the third row.
  EXPECT_EQ(Search({{1, "Variable"}, {3, "u"}, {5, "Yes"}}), (QStringList{"DEMO", "Variable", "units"}));
  EXPECT_EQ(g_frmBrowser->strCaption, "Database Browser (Search Results)");
}

TEST_F(DictionaryEndToEnd, ANewDatabaseIsMadeAttachedFirstAndListed) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const QString dir = root_->Path("new dbs");
  QDir().mkpath(dir);
  // Each call installs a dialog that fills in the directory and name and presses OK at once. The
  // name is copied into the lambda; dir is held by reference and lives as long as the test.
  const auto create = [&](const QString& name) {
    DictionaryDialogs().ShowNewDatabaseDialog = [&dir, name] {
      NewDatabaseDialog().directory = dir;
      NewDbNameChanged(name);
      NewDbOk();
    };
    NewDatabase("LOCAL");
  };
  create("Fresh");
  EXPECT_EQ(GetDatabaseLocation("FRESH"), "LOCAL") << MessageTexts().join('|').toStdString();
  // Seven lines follow the database's own line, so it stands eighth from the end.
  EXPECT_EQ(items_->List(items_->ListCount() - 8), "FRESH");
  // Takes one line, the first, from the server's list of attached databases and asks for its name,
  // which must be the new one.
  ASSERT_TRUE(RunDirector("LOCAL", "show VDL.DBGETNAME (extlines (dtb (pathname), 1, 1))"));
  EXPECT_EQ(g_Session.strLogText.trimmed(), "FRESH");
  // The file keeps the spelling that was typed, while the database is listed as FRESH.
  EXPECT_TRUE(QFileInfo::exists(dir + "/Fresh.DB"));

  // Refused by the client (the name as stored) or, spelt otherwise, by the server.
  create("FRESH");
  EXPECT_EQ(ui_.messages.last().text, "FRESH is already attached");
  create("fresh");
  EXPECT_EQ(ui_.messages.last().title, "Error Creating Database");
  // Detached, the same file is refused by the server.
  ui_.answers = {MsgAnswer::Yes};
  // Once detached, the name no longer stops the client, so the request goes out and it is the
  // existing file that makes it fail.
  DetachSelectedDatabases({"FRESH"});
  create("Fresh");
  EXPECT_EQ(ui_.messages.last().title, "Error Creating Database");
  EXPECT_EQ(GetDatabaseLocation("FRESH"), "");
}

TEST_F(DictionaryEndToEnd, TheRelationalBuildAgainstAPrivateOdbcSource) {
  if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
  daotest::SandboxDir();  // before the server starts: it reads the same ODBC setup
  ASSERT_NO_FATAL_FAILURE(Start());
  QLA().m_bCreateNewDB = true;
  const QString dir = root_->Path("build dir");
  QDir().mkpath(dir);
  // Installs a dialog that fills in the relational fields, then runs the command. Source and
  // directory are copied into the dialog's lambda. The password holds a quote and a backslash, so
  // the build also depends on its quoting.
  const auto build = [&](const QString& source, const QString& directory) {
    DictionaryDialogs().ShowNewDatabaseDialog = [=] {
      NewDatabaseDialog().directory = directory;
      NewDbUseProjectClick(true);
      NewDbProjectChanged("Proj1");
      NewDbRdbmsClick("Quorvex");
      NewDbSourceClick(source);
      NewDatabaseDialog().user = "scott";
      NewDatabaseDialog().password = "Ti'ger\\Key";
      NewDbOk();
    };
    // Emptied so that the checks after a build see that build's messages only.
    ui_.messages.clear();
    NewDatabase("LOCAL");
  };
  // An unknown source fails, yet the log is still written and its place is told. No PROJ1 is
  // attached.
  build("NoSuchSource", dir);
  EXPECT_EQ(MessageTexts(), (QStringList{"Error occurred during Quillon Manager build",
                                         "The log file is saved to " + dir + "/zadmin.log"}));
  EXPECT_EQ(GetDatabaseLocation("PROJ1"), "");
  // Here the directory does not exist. value(0) gives an empty text if there was no message, so
  // the check fails without reading past the end.
  build("Sales", root_->Path("nowhere"));
  EXPECT_EQ(MessageTexts().value(0), "Error occurred during Quillon Manager build");
  EXPECT_EQ(GetDatabaseLocation("PROJ1"), "");

  // The same project and directory as in the first failed build now succeed, so that failure left
  // nothing behind that blocks the name.
  build("Sales", dir);
  EXPECT_EQ(MessageTexts(), QStringList{"The log file is saved to " + dir + "/zadmin.log"});
  EXPECT_EQ(GetDatabaseLocation("PROJ1"), "LOCAL");
  EXPECT_TRUE(QFileInfo::exists(dir + "/PROJ1.DB"));
  QFile log(dir + "/zadmin.log");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("ODBC data source: Sales"));
  // Looks through the files under the test's root for the start of the password, and none may hold
  // it.
  EXPECT_TRUE(FilesHolding(root_->Path(), QByteArray("Ti'ger")).isEmpty());
  ReleaseQLA();
}

}  // namespace
