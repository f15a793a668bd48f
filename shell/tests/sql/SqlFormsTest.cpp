// The SQL Connections and Select Data Source dialogs, offscreen.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "SQLSrc.h"
#include "SqlTestSupport.h"
#include "frmSQLCnct.h"
#include "modHelp.h"

namespace {

// Widgets need a QApplication, so it is created before the first test and destroyed after the last
// one, while the program is still inside the test run.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps references to argc and argv, so these must outlive it; being static, they
    // do.
    static int argc = 1;
    static char name[] = "shell_sql_forms_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registration has to happen before the tests are run, which initializing a global achieves.
// GoogleTest takes ownership of the environment and deletes it.
const auto* const g_qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

QStringList Rows(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Each row carries its slot number as user data, because row and slot differ as soon as a slot is
// free: with slots 0, 2 and 3 in use, row 1 is slot 2.
QList<int> SlotsOf(const QListWidget* list) {
  QList<int> out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->data(Qt::UserRole).toInt();
  return out;
}

class SqlFormsTest : public SqlScriptedTest {
 protected:
  // Slots as a session leaves them: 0 A, 1 free, 2 C, 3 B.
  void UseSlots(int current) {
    // Only the source names are filled in and the databases stay empty, so the dialog can be
    // tested without opening a source or scripting an answer.
    g_aSqlConnections.assign(4, SqlConnection{});
    g_aSqlDatabases.clear();
    g_aSqlDatabases.resize(4);
    g_aSqlConnections[0].strDsn = "A";
    g_aSqlConnections[2].strDsn = "C";
    g_aSqlConnections[3].strDsn = "B";
    g_iCurrentSqlConnection = current;
  }
};

}  // namespace

// The free slot 1 gets no row, so the three rows stand for slots 0, 2 and 3. The current slot 2
// has to be translated to row 1 for the selection.
TEST_F(SqlFormsTest, ListsOpenSourcesInSlotOrderWithTheCurrentSelected) {
  UseSlots(2);
  frmSQLCnct form;
  EXPECT_EQ(form.windowTitle(), "SQL Connections");
  EXPECT_EQ(Rows(form.lstCnct), QStringList({"A", "C", "B"}));
  EXPECT_EQ(SlotsOf(form.lstCnct), QList<int>({0, 2, 3}));
  ASSERT_EQ(form.lstCnct->selectedItems().size(), 1);
  EXPECT_EQ(form.lstCnct->selectedItems()[0]->text(), "C");
  EXPECT_EQ(form.lblCur->text(), "Current Connection: C");
  EXPECT_TRUE(form.cmdCnct[0]->isEnabled());
  EXPECT_TRUE(form.cmdCnct[1]->isEnabled());
  EXPECT_TRUE(form.cmdCnct[0]->isDefault());
  EXPECT_EQ(form.cmdCnct[2]->text(), "&Connect...");
  EXPECT_EQ(form.lblCnct->text(), "&Select Current Connection:");
  EXPECT_EQ(HelpContextId(&form), 76);
}

TEST_F(SqlFormsTest, WithNoCurrentSourceNothingIsSelected) {
  UseSlots(-1);
  frmSQLCnct form;
  EXPECT_TRUE(form.lstCnct->selectedItems().isEmpty());
  EXPECT_EQ(form.lblCur->text(), "Current Connection: None");
  EXPECT_FALSE(form.cmdCnct[0]->isEnabled());
  EXPECT_FALSE(form.cmdCnct[1]->isEnabled());
  // Buttons 0 (OK) and 1 (Disconnect) act on the selected row, so they follow the selection and
  // not the current connection.
  form.lstCnct->item(1)->setSelected(true);
  EXPECT_TRUE(form.cmdCnct[0]->isEnabled());
  EXPECT_TRUE(form.cmdCnct[1]->isEnabled());
}

TEST_F(SqlFormsTest, DisconnectAsksThenLeavesNoSourceCurrent) {
  UseSlots(2);
  frmSQLCnct form;
  form.lstCnct->setCurrentRow(0);  // A, not the current source
  ui.answers = {MsgAnswer::No};
  // The answer No must leave everything as it was: no command is sent and all three rows remain.
  // The selection stays too, so the second click below acts on A again.
  form.cmdCnct_Click(1);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "Disconnect from A?");
  EXPECT_EQ(ui.messages[0].title, "Confirm Disconnect");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Question);
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_EQ(Rows(form.lstCnct).size(), 3);

  ui.answers = {MsgAnswer::Yes};
  Answer(ScriptedCell::Bool(true));
  form.cmdCnct_Click(1);
  EXPECT_EQ(Sent(), QStringList({"fetch TV_SQLDISCNCT('A')"}));
  EXPECT_EQ(Rows(form.lstCnct), QStringList({"C", "B"}));
  // A was not the current source, but the disconnect still leaves none current, so C loses its
  // selection and both buttons are disabled.
  EXPECT_TRUE(form.lstCnct->selectedItems().isEmpty());
  EXPECT_EQ(form.lblCur->text(), "Current Connection: None");
  EXPECT_FALSE(form.cmdCnct[0]->isEnabled());
  EXPECT_FALSE(form.cmdCnct[1]->isEnabled());
  EXPECT_EQ(g_iCurrentSqlConnection, -1);
  EXPECT_FALSE(IsUsedSqlSlot(0));
}

// The new row goes to the end although its slot lies in the middle. Slots 1 and 3 are free and
// Sales takes 1, so the rows stand for slots 0, 2 and 1.
TEST_F(SqlFormsTest, ConnectAddsTheNewSourceAsCurrentAtTheEnd) {
  UseSlots(-1);
  g_aSqlConnections[3].strDsn.clear();  // slot 3 free: the new source takes slot 1 first
  frmSQLCnct form(nullptr, Choose("Sales"));
  AcceptOdbcConnect();
  form.cmdCnct_Click(2);
  EXPECT_EQ(Rows(form.lstCnct), QStringList({"A", "C", "Sales"}));
  EXPECT_EQ(SlotsOf(form.lstCnct), QList<int>({0, 2, 1}));
  ASSERT_EQ(form.lstCnct->selectedItems().size(), 1);
  EXPECT_EQ(form.lstCnct->selectedItems()[0]->text(), "Sales");
  EXPECT_EQ(form.lblCur->text(), "Current Connection: Sales");
  EXPECT_EQ(g_iCurrentSqlConnection, 1);

  // Opened again, the dialog lists the sources in slot order.
  frmSQLCnct again;
  // A new dialog builds its rows from the slots again, so Sales in slot 1 now stands between A (0)
  // and C (2).
  EXPECT_EQ(Rows(again.lstCnct), QStringList({"A", "Sales", "C"}));
}

// No chooser is passed to the form, so the click opens the real dialog and does not return until
// that closes. The timers are therefore set beforehand and fire in the dialog's own event loop.
TEST_F(SqlFormsTest, ConnectAsksThroughSelectDataSource) {
  frmSQLCnct form;
  bool asked = false;
  // Answer the modal Select Data Source dialog once it shows (and never leave it open).
  QTimer::singleShot(0, [&asked] {
    auto* chooser = qobject_cast<SQLSrc*>(QApplication::activeModalWidget());
    // Returning here leaves asked false, which the test checks after the click.
    if (!chooser) return;
    asked = true;
    const auto found = chooser->lstDataSources->findItems("Sales", Qt::MatchExactly);
    if (!found.isEmpty()) chooser->lstDataSources->setCurrentItem(found.first());
    chooser->cmdbutton_Click(0);
  });
  // If the first timer did not answer the dialog, this one closes it after five seconds, so the
  // test fails and does not hang.
  QTimer::singleShot(5000, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  AcceptOdbcConnect();
  form.cmdCnct_Click(2);
  EXPECT_TRUE(asked);
  EXPECT_EQ(Rows(form.lstCnct), QStringList({"Sales"}));
  EXPECT_EQ(g_iCurrentSqlConnection, 0);
}

// Sales is in slot 0 and Secure, connected last, is current in slot 1. Each block then chooses row
// 0, first with a server that refuses and then with one that accepts.
TEST_F(SqlFormsTest, OkMakesTheChosenSourceCurrentUnlessRefused) {
  AcceptOdbcConnect();
  AcceptOdbcConnect();
  ASSERT_EQ(ConnectDataSource(Choose("Sales")), 0);
  ASSERT_EQ(ConnectDataSource(Choose("Secure")), 1);
  {
    frmSQLCnct form;
    form.lstCnct->setCurrentRow(0);
    Answer(ScriptedCell::Str("SQLite"));
    Refuse("ERROR: refused");
    form.cmdCnct_Click(0);
    // The dialog closes as accepted even on a refusal, so its result does not tell whether the
    // current source changed.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(g_iCurrentSqlConnection, 1) << "a refused source does not become current";
  }
  {
    frmSQLCnct form;
    form.lstCnct->setCurrentRow(0);
    AcceptOdbcConnect();
    form.cmdCnct_Click(0);
    EXPECT_EQ(g_iCurrentSqlConnection, 0);
  }
}

// Closing the window counts as a cancel: the open sources and the current one stay as they were,
// and the server hears nothing.
TEST_F(SqlFormsTest, ClosingFromTheControlMenuDisconnectsNothing) {
  UseSlots(2);
  frmSQLCnct form;
  form.show();
  form.close();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_EQ(g_iCurrentSqlConnection, 2);
  EXPECT_TRUE(IsUsedSqlSlot(0));
}

TEST_F(SqlFormsTest, SelectDataSourceListsTheSourcesAlphabetically) {
  SQLSrc dialog;
  EXPECT_EQ(dialog.windowTitle(), "Select Data Source");
  EXPECT_EQ(HelpContextId(&dialog), 77);
  const QStringList rows = Rows(dialog.lstDataSources);
  // The expected order is made by sorting a copy of the rows, so the test does not depend on which
  // sources the machine has.
  QStringList sorted = rows;
  sorted.sort();
  EXPECT_EQ(rows, sorted);
  EXPECT_TRUE(rows.contains("Sales"));
  EXPECT_TRUE(rows.contains(daotest::kLongSourceName));
  // The first row is preselected, so OK without a further choice would take it.
  EXPECT_EQ(dialog.lstDataSources->currentRow(), 0);
  dialog.lstDataSources->setCurrentRow(rows.indexOf("Sales"));
  dialog.cmdbutton_Click(0);
  // The chosen name is handed back through Tag, which is read after the dialog has closed.
  EXPECT_EQ(dialog.Tag(), "Sales");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SqlFormsTest, SelectDataSourceAnswersNothingWhenCancelledOrEmpty) {
  // Stands in for the list of ODBC sources and adds the names in reverse order, so that Alpha
  // before Zeta can only come from the dialog's sorting.
  const auto some = [](const std::function<void(const QString&)>& add) {
    add("Zeta");
    add("Alpha");
    return true;
  };
  {
    SQLSrc dialog(nullptr, some);
    EXPECT_EQ(Rows(dialog.lstDataSources), QStringList({"Alpha", "Zeta"}));
    // Alpha can be shown in the list and still Tag must be empty: a cancel never hands back a row.
    dialog.cmdbutton_Click(1);
    EXPECT_EQ(dialog.Tag(), "");
  }
  {
    SQLSrc dialog(nullptr, some);
    dialog.show();
    dialog.close();  // the control menu
    EXPECT_EQ(dialog.Tag(), "");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  {
    // With no sources OK is disabled, but a double click on the empty list still closes the dialog
    // as accepted. Callers must therefore go by an empty Tag, not by the result, to see that
    // nothing was chosen.
    SQLSrc dialog(nullptr, [](const std::function<void(const QString&)>&) { return true; });
    EXPECT_FALSE(dialog.cmdbutton[0]->isEnabled());
    dialog.show();
    QTest::mouseDClick(dialog.lstDataSources->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(dialog.Tag(), "");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
}
