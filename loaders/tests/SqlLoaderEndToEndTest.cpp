// The relational loader window (offscreen) against a real personal server with the demo
// database and a real ODBC source connected through SQL Connections: objects dropped and
// checked by the server, the save landing in the All Objects view, the run from the command
// window loading the table's rows, a target gone before the save and a source disconnected
// before the run. Skipped while the server programs or the SQLite ODBC driver are missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "BrowserEvents.h"
#include "ChildWindows.h"
#include "CommandChannel.h"
#include "Grid.h"
#include "LoaderEndToEnd.h"
#include "LoaderSandbox.h"
#include "OdbcSandbox.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "frmLTVCmd.h"
#include "frmQueryTable.h"

namespace {

using loadere2e::FileCells;

// The hooks stand in for the user: loader windows are kept in windows_, prompts are answered at
// once, and the command window is driven by a timer. ui_ scripts the message box answers and
// collects the messages.
class SqlLoaderEndToEnd : public endtoend::RealServerTest {
 protected:
  void SetUp() override {
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    daotest::LoaderSandboxDir();  // before the server starts: it reads the same ODBC setup
    RealServerTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before going on without a server.
    if (IsSkipped() || HasFatalFailure()) return;
    ResetLoaderHooks();
    ResetNamePromptHooks();
    LoaderServices& hooks = LoaderHooks();
    hooks.ShowSqlLoaderWindow = [this](int slot) {
      windows_.push_back(std::make_unique<frmQueryTable>(slot));
      windows_.back()->show();
    };
    hooks.AskAddValues = [] { return std::optional<bool>(true); };
    hooks.ShowCommandWindow = [this](const QString& command) {
      // ShowModal blocks until the window closes, so the work is queued first and runs inside the
      // modal loop. Text and results are copied before cmdClose_Click, which lets ShowModal
      // return.
      QTimer::singleShot(0, [this] {
        auto* window = qobject_cast<frmLTVCmd*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        commandText_ = window->CommandText();
        window->cmdSend_Click();
        runResults_ = window->Results();
        window->cmdClose_Click();
      });
      frmLTVCmd::ShowModal(nullptr, command);
    };
    ChildWindowHost& host = ChildWindowHooks();
    // Count and Info both read windows_, so an index below Count is valid for Info.
    host.Count = [this] { return static_cast<int>(windows_.size()); };
    host.Info = [this](int i) {
      return ChildWindowInfo{true, windows_[static_cast<std::size_t>(i)]->property("Tag").toString(),
                             windows_[static_cast<std::size_t>(i)]->property("FormType").toString()};
    };
    host.SelectedDatabase = [] { return GetSelectedDatabase(); };
    // Answers the save's name prompt as a user would: a name, the database offered, and OK. The
    // cancelled flag has to be cleared, since the caller learns the outcome through these globals.
    NamePromptHooks().ShowObjectName = [](const ObjectNamePrompt& p) {
      g_NameDialog.strName = QStringLiteral("LoadLedger");
      g_NameDialog.strDatabase = p.databases.value(p.databaseIndex);
      g_bDialogCancelled = false;
    };
    NamePromptHooks().AttachedDatabases = [] { return QStringList{"DEMO"}; };
    MakeDemo();
    ASSERT_TRUE(Connect(kPersonalServer, endtoend::BinDir(), false)) << MessageTexts().join('|').toStdString();
    items_->SetListIndex(0);
    // The two number variables must exist before MappedWindow drops them, because the server looks
    // up each dropped object.
    ASSERT_TRUE(ServerExecute("call db.Define('DEMO', 'amount', 'VARIABLE', 'DECIMAL <region product>')\n"
                              "call db.Define('DEMO', 'qty', 'VARIABLE', 'INTEGER <region product>')\nupdate"));
    // The slot number is kept so that a test can disconnect this source later.
    source_ = ConnectDataSource([] { return QStringLiteral("Ledger"); });
    ASSERT_GE(source_, 0) << MessageTexts().join('|').toStdString();
  }
  // GoogleTest runs this after a skipped or failed SetUp too, so each step has to cope with
  // nothing having been set up. The windows go first, while the hooks and connections they may use
  // still stand.
  void TearDown() override {
    windows_.clear();
    ResetLoaderHooks();
    ResetNamePromptHooks();
    ResetChildWindowHooks();
    ResetSqlConnections();
    RealServerTest::TearDown();
  }

  // A window on the sales table with region and product appended, amount summed, qty as it is.
  frmQueryTable& MappedWindow() {
    OpenSqlLoaderWindow();
    frmQueryTable& w = *windows_.back();
    const int sales = w.cboSQLTables->findText("sales");
    EXPECT_GE(sales, 0);
    // Qt emits activated only for a choice by the user, so the test emits it itself.
    emit w.cboSQLTables->activated(sales);
    SqlLoaderDesign& d = w.Design();
    // The answers are used in drop order. The two dimensions ask no sum question, so Yes meets
    // amount in row 5 and No meets qty in row 6.
    ui_.answers = {MsgAnswer::Yes, MsgAnswer::No};  // sum amount, not qty
    for (const auto& [row, name] : {std::pair{2, "region"}, {3, "product"}, {5, "amount"}, {6, "qty"}})
      d.DropBrowserItem(3, row, true, name);
    return w;
  }

  // Held by pointer, so a reference from MappedWindow stays good when another window is added.
  std::vector<std::unique_ptr<frmQueryTable>> windows_;
  int source_ = -1;
  QString commandText_;
  QString runResults_;
};

TEST_F(SqlLoaderEndToEnd, ASavedLoaderRunFromTheCommandWindowLoadsTheRows) {
  frmQueryTable& w = MappedWindow();
  const controls::GridCells& g = w.ssFields->Cells();
  EXPECT_EQ(g.Text(3, 5), "Sum(amount)") << MessageTexts().join('|').toStdString();
  EXPECT_EQ(g.Text(3, 2), "region");
  // The sum questions from the mapping are dropped, so that the refusal is the only message
  // counted.
  ui_.messages.clear();
  w.Design().DropBrowserItem(3, 3, true, "amount");
  ASSERT_EQ(ui_.messages.size(), 1) << "a text column cannot load a number variable";
  EXPECT_EQ(ui_.messages[0].title, "Not Compatible");
  EXPECT_TRUE(ui_.messages[0].text.contains("product")) << ui_.messages[0].text.toStdString();
  EXPECT_EQ(g.Text(3, 3), "product");

  w.cboMore[1]->setEditText("5");
  // Ends the load at row 5; the next line sets the save interval to 2, which the run reports as
  // "saved after record 2".
  w.Design().cboMore_Edit(1, "5");
  w.Design().cboMore_Click(2, "2");
  // The All Objects view is open before the save, so the new program has to appear in a list
  // already shown.
  ViewAllObjects();
  ui_.messages.clear();
  ui_.answers = {MsgAnswer::Yes};  // run it now
  // This one click runs the whole chain: name prompt, save, the question whether to run, and the
  // command window that sends the call. All of it is over when the click returns.
  QTest::mouseClick(w.cmdSave, Qt::LeftButton);
  ASSERT_EQ(ui_.messages.size(), 1) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(g_aLoaderSlots[1].strName, "LOADLEDGER");
  EXPECT_TRUE(Folder("DEMO", "Program").contains("loadledger")) << Folder("DEMO", "Program").join(',').toStdString();
  EXPECT_EQ(commandText_, "Call LOADLEDGER");
  EXPECT_TRUE(runResults_.contains("NULL is no value of dimension region")) << runResults_.toStdString();
  // Of the five rows, the one with a NULL region is rejected. The other four fill three cells,
  // because rows 1 and 3 share North,Tents.
  EXPECT_TRUE(runResults_.contains("records read: 5, loaded: 4, rejected: 1")) << runResults_.toStdString();
  EXPECT_TRUE(runResults_.contains("saved after record 2")) << runResults_.toStdString();

  // The cells below are read from the database file and not through the session, so the update has
  // to come first.
  ASSERT_TRUE(ServerExecute(QStringLiteral("update")));
  const auto amount = FileCells(root_->Path("tolvar/DEMO.DB"), "AMOUNT");
  EXPECT_EQ(amount.at("North,Tents"), "13") << "rows 1 and 3 summed";
  EXPECT_EQ(amount.at("South,Tents"), "4");
  EXPECT_EQ(amount.at("West,Kayaks"), "7");
  EXPECT_EQ(amount.count("East,Stoves"), 0u) << "row 6 is past the ending row";
  const auto qty = FileCells(root_->Path("tolvar/DEMO.DB"), "QTY");
  // Without a sum each row overwrites its cell, so the later of the two North,Tents rows stays.
  EXPECT_EQ(qty.at("North,Tents"), "2") << "the last row's value";

  // Without the source on the server, a run is refused before its first row.
  ASSERT_TRUE(DisconnectServerSql(source_));
  RunDirector(QString(), QStringLiteral("Call LOADLEDGER"));
  EXPECT_TRUE(g_Session.strLogText.contains("connect it in SQL Connections")) << g_Session.strLogText.toStdString();
}

TEST_F(SqlLoaderEndToEnd, ATargetDeletedBeforeTheSaveFailsIt) {
  frmQueryTable& w = MappedWindow();
  // Deleted after the drop's own check has passed, so only the save can notice that the target is
  // gone.
  ASSERT_TRUE(RunDirector(QString(), QStringLiteral("call vdl.DictChange('DELETE', 'DEMO', 'qty')")));
  ASSERT_TRUE(g_Session.strLogText.isEmpty()) << g_Session.strLogText.toStdString();
  ui_.messages.clear();
  QTest::mouseClick(w.cmdSave, Qt::LeftButton);
  // The error is the sole message: a failed save does not go on to ask about running the loader.
  ASSERT_EQ(ui_.messages.size(), 1) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(ui_.messages[0].title, "Error Saving Program");
  // The slot takes the new name only when the save succeeds, so it still has its starting one.
  EXPECT_EQ(g_aLoaderSlots[1].strName, "NEWLOADER");
  EXPECT_FALSE(Folder("DEMO", "Program").contains("loadledger"));
}

}  // namespace
