// The data-driven formats through the real windows (offscreen) against a real personal
// server with the demo database: a formatting formula defined from the tab of units and
// found selected when units is opened again, the default chosen, cleared by NONE and by
// deselecting it, and the dictionary's Edit of the formula opening its dialog in EDIT mode;
// on a network server, a variable defined with sparse composites; a reach-through formula
// over a SQLite table mapped and installed, its mapping shown read-only, its script changed,
// and its View Data read from the table.
// Skipped while the server programs are not built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "CommandChannel.h"
#include "CommonDialog.h"
#include "DefinitionEndToEnd.h"
#include "DataTableView.h"
#include "DefinitionWindows.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DictionaryCommands.h"
#include "DictionaryWindows.h"
#include "IndexTab.h"
#include "RealServerFixture.h"
#include "frmDataDFmt.h"
#include "frmDfn.h"
#include "frmSQL.h"
#include "frmIQSel.h"
#include "frmSparse.h"
#include "Grid.h"
#include "OdbcSandbox.h"
#include "SqlConnections.h"
#include <sqlite3.h>

using namespace connecttest;

namespace {

using dfnplay::ChooseTab;
using dfnplay::PlayedWindow;
using dfnplay::Script;
using DialogScript = std::function<void(frmDataDFmt&)>;

// Clicks with a real mouse press, so a hidden or disabled button fails here instead of being
// driven past. The point lies 4 pixels from the left edge at mid-height because a check box wider
// than its label ignores a press on the blank part, where the default centre could fall. A failed
// ASSERT leaves only this helper; the calling script goes on.
void Click(QWidget* b) {
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

// The entry must match exactly and once. A missing entry and a duplicate both stop here, before
// the current item is changed.
void Pick(QListWidget* list, const QString& entry) {
  const auto found = list->findItems(entry, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << entry.toStdString();
  list->setCurrentItem(found.front());
}

// setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so the signal
// is emitted by hand after the index is set. A handler reading the box then already sees the new
// entry.
void Choose(frmDfn& w, const QString& entry) {
  auto* box = qobject_cast<QComboBox*>(w.Widget("cboDftFormula"));
  const int at = box->findText(entry);
  ASSERT_GE(at, 0) << entry.toStdString();
  box->setCurrentIndex(at);
  emit box->activated(at);
}

// Keeps the windows on the screen for a while when TOLVAR_SCREENSHOT_SCENE names this scene,
// so that a screenshot of a run under a display shows them.
void HoldForScreenshot(const char* scene) {
  // qWait goes on processing events during the eight seconds, so the windows paint while they are
  // held.
  if (qEnvironmentVariable("TOLVAR_SCREENSHOT_SCENE") == QLatin1String(scene)) QTest::qWait(8000);
}

// Plays the formatting formula dialog once it shows.
void WhenDialogShows(DialogScript script) {
  // Must be called just before the click that opens the dialog. That click does not return while
  // the modal dialog runs its own event loop, and the zero timer fires inside that loop, when the
  // dialog is the active modal widget. The script is captured by value because this function has
  // returned by then.
  QTimer::singleShot(0, [script] {
    auto* dialog = qobject_cast<frmDataDFmt*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the formatting formula dialog is not shown";
    script(*dialog);
    // A script that stops at a failed ASSERT or does not close the dialog would leave the opening
    // click waiting for good. Rejecting the dialog here lets the test go on and report.
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);
  });
}

// The entries in list order. A null widget or one that is not a QListWidget gives an empty list.
QStringList Items(QWidget* list) {
  QStringList out;
  auto* l = qobject_cast<QListWidget*>(list);
  for (int i = 0; l && i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

// The windows wired as at start-up, played by scripts, over the demo database.
class WindowsEndToEnd : public endtoend::RealServerTest {
 protected:
  void SetUp() override {
    RealServerTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so each derived
    // SetUp has to ask before it goes on.
    if (IsSkipped() || HasFatalFailure()) return;
    dfn::ResetDfnHooks();
    InstallDefinitionWindows();
    // Set after InstallDefinitionWindows so that the played window is the one in force. The hook
    // reads script_ when a window is made, which is why Edit and Define store the script before
    // they open anything. It holds this fixture's pointer, so TearDown must reset the hooks.
    dfn::Hooks().MakeView = [this](dfn::DfnForm& f) { return std::make_unique<PlayedWindow>(f, script_); };
    // Answers the colour chooser without showing it. The low byte is red: 0x0000FF becomes 255,0,0
    // in the formatting text checked below. The hook replaced here is kept for TearDown, since it
    // is shared by the whole process.
    previousColour_ = controls::CommonDialog::SetColorHook([](const controls::CommonDialog&) { return 0x0000FF; });
    MakeDemo();
  }
  void TearDown() override {
    controls::CommonDialog::SetColorHook(previousColour_);
    dfn::ResetDfnHooks();
    RealServerTest::TearDown();
  }
  // Opens an existing object and plays the script on its window. Scripts capture locals of the
  // test by reference, which relies on the script having run by the time this returns.
  void Edit(const QString& name, Script script, const QString& type = QStringLiteral("VARIABLE")) {
    script_ = std::move(script);
    UI().SetBusy(0);
    DictionaryWindows().OpenDefinition(name, type);
  }
  // Opens a window for a new object. The tests here pass 6 for a variable and 1 for a formula.
  void Define(int kind, Script script) {
    script_ = std::move(script);
    DictionaryWindows().OpenNewDefinition(kind);
  }
  // Asks the server for the property, so a check sees what was stored and not what a window still
  // holds. Both arguments go between single quotes unescaped and must not contain one. A property
  // without a value compares equal to "".
  QString Property(const QString& key, const QString& object) {
    return FetchValue(QString(), "obj(property '" + key + "' '" + object + "')").toString();
  }

  // Stays in place until the next Edit or Define replaces it.
  Script script_;
  controls::CommonDialog::ColorHook previousColour_;
};

// On the personal server.
class FormatsEndToEnd : public WindowsEndToEnd {
 protected:
  void SetUp() override {
    WindowsEndToEnd::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(Connect(kPersonalServer, endtoend::BinDir(), false)) << MessageTexts().join('|').toStdString();
    items_->SetListIndex(0);
  }
};

// On the personal server, with the relational source Sales (a SQLite file through the
// SQLite ODBC driver and a private odbc.ini, which the server inherits) connected and current.
class ReachThroughEndToEnd : public WindowsEndToEnd {
 protected:
  void SetUp() override {
    // Asked before the base SetUp, so nothing is started for a test that cannot run. GoogleTest
    // still calls TearDown after a skip, so TearDown also runs on a fixture whose base SetUp never
    // did.
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    // Comes before the server is started: a process inherits the environment as it is at its
    // start, so a later odbc.ini setting would not reach it.
    daotest::SandboxDir();
    WindowsEndToEnd::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallDataTableWindows();
    ASSERT_TRUE(Connect(kPersonalServer, endtoend::BinDir(), false)) << MessageTexts().join('|').toStdString();
    items_->SetListIndex(0);
    // The callback stands in for the user's choice of a source. A negative result means that no
    // connection was made.
    ASSERT_GE(ConnectDataSource([] { return QStringLiteral("Sales"); }), 0) << MessageTexts().join('|').toStdString();
  }
  void TearDown() override {
    // The connections go first, while what the base fixture set up is still there.
    ResetSqlConnections();
    WindowsEndToEnd::TearDown();
  }
  void DefineSalesq(const QString& iqScript);
  // The cells of salesq's data table as its View Data tab shows them, row by row.
  QStringList ViewData() {
    // Starts with the grid's two heading rows. Cells are joined with '|', so a region without a
    // value reads "East|". The grid is read inside the script, after the tab is chosen and before
    // the window closes.
    QStringList shown;
    Edit(
        "salesq",
        [&](frmDfn& w, dfn::DfnForm& f) {
          ChooseTab(w, 3);
          const controls::GridCells& cells = f.Grid("ssVT").cells;
          for (int r = 1; r <= cells.MaxRows(); ++r) {
            QStringList row;
            for (int c = 1; c <= cells.MaxCols(); ++c) row << cells.Text(c, r);
            shown << row.join('|');
          }
          Click(w.Widget("cmdDfn", 0));
        },
        QStringLiteral("FORMULA"));
    return shown;
  }
  // A statement run on the source's own file, beside the administrator and the server.
  static void OnSalesFile(const char* sql) {
    // Uses a connection of its own. Outside a transaction SQLite commits the statement before
    // sqlite3_exec returns, so the other users of the file see the change at once. The result is
    // checked with EXPECT, not ASSERT, so that the close below still runs.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(daotest::SandboxPath("sales.db").toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
};

// The mapping dialog played once it shows: the table chosen, then column 3 of the rows given.
void MapWhenShown(const QString& table, const std::vector<std::pair<int, QString>>& rows, bool ok = true) {
  // Captures by value: the timer fires after this function has returned, when the caller's
  // temporary rows are gone.
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<frmSQL*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the mapping dialog is not shown";
    const int at = dialog->cboSQL->findText(table);
    ASSERT_GE(at, 0) << table.toStdString();
    dialog->cboSQL->setCurrentIndex(at);
    emit dialog->cboSQL->activated(at);
    controls::GridCells& cells = dialog->ssSQL->Cells();
    // A row number is the field's position in the table, counted from 1. With the fields id,
    // region, amount, the pair {2, "region"} maps the field region onto the dimension, and {3,
    // "data variable"} makes amount the data.
    for (const auto& [row, text] : rows) {
      ASSERT_TRUE(cells.UserMoveTo(3, row));
      ASSERT_TRUE(cells.UserBeginEdit(text));
      // Passing true commits the typed text.
      cells.UserEndEdit(true);
    }
    HoldForScreenshot("mapping");
    Click(dialog->cmdSQL[ok ? 0 : 1]);
  });
}

// On a network server opened by name (server version 1), whose home holds the demo database.
class NetworkEndToEnd : public WindowsEndToEnd {
 protected:
  void SetUp() override {
    WindowsEndToEnd::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Stopped before DEMO.DB is copied below, so that the copy is not taken from a file the server
    // still has in use.
    StopServer();
    const QString home = root_->Path("server home");
    const QString analyzer = root_->Path("olap");
    // Each directory gets its own TVADMIN.DB. QFile::copy does not overwrite, so a file left there
    // by an earlier run would fail the assertion.
    for (const QString& dir : {home, analyzer}) {
      ASSERT_TRUE(QDir().mkpath(dir));
      ASSERT_TRUE(QFile::copy(BinPath("TVADMIN.DB"), dir + "/TVADMIN.DB"));
    }
    ASSERT_TRUE(QFile::copy(root_->Path("tolvar/DEMO.DB"), home + "/DEMO.DB"));
    platform::win::WritePrivateProfileString("Tolvar", "TolvarServerAnalyzerPath", analyzer.toStdString(),
                                             ZadminIniPath().toStdString());
    ASSERT_TRUE(network_.StartNetwork({"--home", home}));
    // Both session values are set before Connect, so that they are in force while the connection
    // is made.
    g_Session.iServerVersion = 1;
    g_Session.iLoginMode = 0;
    ASSERT_TRUE(Connect(kNetworkServer, network_.Address(), false)) << MessageTexts().join('|').toStdString();
    items_->SetListIndex(0);
  }
  void TearDown() override {
    // The windows and the session are taken down while the network server still runs; only then is
    // it stopped.
    WindowsEndToEnd::TearDown();
    network_.Stop();
  }
  ServerProcess network_;
};

// Holds a quote, a line break and a backslash, the characters that need escaping on the way to the
// server, so an exact read-back proves the escaping in both directions.
const QString kExplanation = QStringLiteral("Red where O'Neil\nsells \\ little");

// Each Edit opens a new window, so what one step finds is what the step before it stored on the
// server. The steps build on each other and cannot be reordered.
TEST_F(FormatsEndToEnd, AFormulaDefinedFromTheTabIsSelectedTheDefaultComesAndGoes) {
  Edit("units", [](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 4);
    WhenDialogShows([](frmDataDFmt& d) {
      EXPECT_EQ(d.windowTitle(), "Define a Data-Driven Formatting Formula");
      d.txtName->setFocus();
      QTest::keyClicks(d.txtName, "units_hot");
      // Typing the name fills the short label too, with the first letter in upper case.
      EXPECT_EQ(qobject_cast<QLineEdit*>(d.txtLabel[1])->text(), "Units_hot");
      d.VSIndexTab1->Bar()->setCurrentIndex(2);
      Click(d.cmdColor[0]);  // the chooser answers pure red
      auto* explanation = static_cast<QPlainTextEdit*>(d.txtLabel[3]);
      explanation->setFocus();
      // The line break is sent as a Return key press between the two typed halves.
      const QStringList lines = kExplanation.split('\n');
      QTest::keyClicks(explanation, lines[0]);
      QTest::keyClick(explanation, Qt::Key_Return);
      QTest::keyClicks(explanation, lines[1]);
      EXPECT_EQ(static_cast<QPlainTextEdit*>(d.txtLabel[4])->toPlainText(), "'\\\\cb(255,0,0)'");
      HoldForScreenshot("format-dialog");
      Click(d.cmdDefine);
      // Checked inside the script, because WhenDialogShows closes a dialog that is still open
      // afterwards and would hide the difference.
      EXPECT_FALSE(d.isVisible()) << "a successful Define unloads the dialog";
    });
    Click(w.Widget("cmddefedit", 0));
    // The click above returns only after the dialog has closed, so the list must already hold the
    // new formula, under Selected (list 1), without units being reopened.
    EXPECT_EQ(Items(w.Widget("lstFmtFormula", 1)), QStringList{"units_hot"});
    HoldForScreenshot("format-tab");
    Click(w.Widget("cmdDfn", 0));
  });
  EXPECT_EQ(Property("FORMATFOR", "units_hot"), "UNITS");
  EXPECT_EQ(Property("DESCRIPTION", "units_hot"), kExplanation);
  EXPECT_EQ(Folder("DEMO", "Formula"), (QStringList{"revenue", "units_hot"}));

  // Found selected again; chosen as the default; NONE clears it.
  Edit("units", [](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 4);
    EXPECT_EQ(Items(w.Widget("lstFmtFormula", 1)), QStringList{"units_hot"});
    Choose(w, "units_hot");
    Click(w.Widget("cmdDfn", 0));
  });
  EXPECT_EQ(Property("FORMATFORMULA", "units"), "units_hot");
  Edit("units", [](frmDfn& w, dfn::DfnForm&) {
    EXPECT_EQ(qobject_cast<QComboBox*>(w.Widget("cboDftFormula"))->currentText(), "units_hot");
    Choose(w, "NONE");
    Click(w.Widget("cmdDfn", 0));
  });
  // NONE is only the entry shown in the box; the property itself becomes empty.
  EXPECT_EQ(Property("FORMATFORMULA", "units"), "");

  // Deselecting the default clears it and moves the formula to Available.
  Edit("units", [](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 4);
    Choose(w, "units_hot");
    Pick(qobject_cast<QListWidget*>(w.Widget("lstFmtFormula", 1)), "units_hot");
    Click(w.Widget("cmdFmtSel", 1));
    // The box falls back to NONE as soon as the formula leaves Selected, before the window is
    // closed.
    EXPECT_EQ(qobject_cast<QComboBox*>(w.Widget("cboDftFormula"))->currentText(), "NONE");
    Click(w.Widget("cmdDfn", 0));
  });
  EXPECT_EQ(Property("FORMATFORMULA", "units"), "");
  Edit("units", [](frmDfn& w, dfn::DfnForm&) {
    EXPECT_EQ(Items(w.Widget("lstFmtFormula", 0)), QStringList{"units_hot"});
    EXPECT_TRUE(Items(w.Widget("lstFmtFormula", 1)).isEmpty());
    Click(w.Widget("cmdDfn", 0));
  });
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('|').toStdString();
}

TEST_F(FormatsEndToEnd, TheDictionarysEditOpensTheFormulaInItsDialog) {
  // A formatting formula of units made in the administrator's own session.
  for (const char* text :
       {"vb.Text='\\'\\\\\\\\b1\\''",
        "Call VDL.Director('LOCAL', 'Call VDL.DfnObj(\\'DEMO\\',\\'units_bold\\',\\'FORMULA\\',\\'TEXT\\',\\'\\',-1,0,"
        "\\'<month product > \\',\\' \\',\\' \\',0,\\' \\', )')",
        "call vdl.SetProperty('DEMO', 'units_bold', 'FORMATFOR,UNITS>>>DESCRIPTION,Bold-\nalways>>>')"}) {
    // The commands run in order: the first stores the formula's text in vb.Text, the second
    // defines units_bold, and the third sets properties on the object now defined.
    ASSERT_TRUE(ServerExecute(QString::fromLatin1(text))) << text;
    // A call that went through can still leave an error in the log, so both are checked.
    ASSERT_EQ(g_Session.strLogText, "") << text;
  }
  // The formula was made behind the browser's back; without the refresh the search below would not
  // find it in the list.
  RefreshBrowserView();
  // Proves that the dialog's script ran. If no dialog opened, its expectations would otherwise be
  // passed over in silence.
  bool shown = false;
  WhenDialogShows([&](frmDataDFmt& d) {
    shown = true;
    EXPECT_EQ(d.windowTitle(), "Edit UNITS_BOLD");
    EXPECT_FALSE(d.cmdDefine->isVisible());
    EXPECT_FALSE(d.txtName->isEnabled());
    EXPECT_EQ(d.cboDatabase->currentText(), "DEMO");
    EXPECT_EQ(Items(d.lstDfn[1]), (QStringList{"month", "product"}));
    // The description was sent as "Bold-", a line break and "always"; the hyphen before the break
    // only marks it and is not shown.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(d.txtLabel[3])->toPlainText(), "Bold\nalways");
    // One level of escaping is gone: the server was sent four backslashes before b1 and the dialog
    // shows two, which this literal writes as four.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(d.txtLabel[4])->toPlainText(), "'\\\\b1'");
    d.VSIndexTab1->Bar()->setCurrentIndex(1);
    auto* shortName = qobject_cast<QLineEdit*>(d.txtLabel[1]);
    shortName->setFocus();
    // The leading space and the quote must both reach the property, so the value can be neither
    // trimmed nor cut at the quote.
    QTest::keyClicks(shortName, " it's");
    d.cmdClose->setFocus();  // leaving the box writes it
    Click(d.cmdClose);
  });
  for (int i = 0; i < items_->ListCount(); ++i)
    if (items_->FullPath(i) == "\\DEMO\\Formula\\units_bold") items_->SetListIndex(i);
  EditSelectedObject();
  EXPECT_TRUE(shown);
  EXPECT_EQ(Property("SHORTNAME", "units_bold"), " it's");
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('|').toStdString();
}

TEST_F(NetworkEndToEnd, AVariableWithSparsityReadsItBack) {
  Define(6, [](frmDfn& w, dfn::DfnForm&) {
    auto* name = qobject_cast<QLineEdit*>(w.Widget("txtDfn", 0));
    name->setFocus();
    QTest::keyClicks(name, "orders");
    auto* type = qobject_cast<QComboBox*>(w.Widget("cboDfn", 1));
    type->setCurrentIndex(type->findText("Decimal"));
    emit type->activated(type->currentIndex());
    // Moved one at a time, so the order of this list becomes the order of the variable's
    // dimensions.
    for (const char* d : {"month", "product", "region"}) {
      Pick(qobject_cast<QListWidget*>(w.Widget("lstDfn", 0)), d);
      Click(w.Widget("cmdDfn", 3));
    }
    // Queued before the click on cmdDfn 6, which waits until the sparsity dialog is closed.
    QTimer::singleShot(0, [] {
      auto* sparse = qobject_cast<frmSparse*>(QApplication::activeModalWidget());
      ASSERT_NE(sparse, nullptr) << "the sparsity dialog is not shown";
      // Items count from 0, so 1 and 2 are product and region, and month stays outside the
      // composite.
      sparse->lstObjs->item(1)->setSelected(true);
      sparse->lstObjs->item(2)->setSelected(true);
      Click(sparse->cmdObjs[2]);
      EXPECT_EQ(sparse->lblobjs[1]->text(), "sparse <product, region>");
      Click(sparse->cmdObjs[0]);
    });
    Click(w.Widget("cmdDfn", 6));
    EXPECT_EQ(qobject_cast<QLabel*>(w.Widget("lblDfn", 2))->text(), "month, sparse <product, region>");
    // Button 1 defines the variable and leaves the window open; button 0 closes it.
    Click(w.Widget("cmdDfn", 1));
    Click(w.Widget("cmdDfn", 0));
  });
  EXPECT_EQ(Folder("DEMO", "Variable"), (QStringList{"orders", "price", "units"})) << MessageTexts().join('|').toStdString();
  QString shown;
  Edit("orders", [&](frmDfn& w, dfn::DfnForm&) {
    shown = qobject_cast<QLabel*>(w.Widget("lblDfn", 2))->text();
    Click(w.Widget("cmdDfn", 0));
  });
  EXPECT_EQ(shown, "month, sparse <product, region>");
}

const QString kScript = QStringLiteral("limit region to 'North'\nshow 'a\\b'");

// salesq DECIMAL <region> defined and installed through the windows: mapped onto sales
// (region the key, amount the data) with the script given.
void ReachThroughEndToEnd::DefineSalesq(const QString& iqScript) {
  Define(1, [iqScript](frmDfn& w, dfn::DfnForm&) {
    auto* name = qobject_cast<QLineEdit*>(w.Widget("txtDfn", 0));
    name->setFocus();
    QTest::keyClicks(name, "salesq");
    auto* type = qobject_cast<QComboBox*>(w.Widget("cboDfn", 1));
    type->setCurrentIndex(type->findText("Decimal"));
    emit type->activated(type->currentIndex());
    Pick(qobject_cast<QListWidget*>(w.Widget("lstDfn", 0)), "region");
    Click(w.Widget("cmdDfn", 3));
    Click(w.Widget("chkDfn", 7));
    // Fields of sales: id, region, amount, qty, sold, note, pic.
    MapWhenShown("sales", {{2, "region"}, {3, "data variable"}});
    Click(w.Widget("cmdDfn", 17));
    // Accepting the mapping writes the equation itself, with the object's name in upper case.
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(w.Widget("txtDfn", 3))->toPlainText().contains("TV_SQLGEN('SALESQ'"));
    // Queued only now, after the mapping dialog has closed. Set together with the first timer, it
    // could fire while that dialog is still the active one and find the wrong type.
    QTimer::singleShot(0, [iqScript] {
      auto* script = qobject_cast<frmIQSel*>(QApplication::activeModalWidget());
      ASSERT_NE(script, nullptr);
      script->txtIQ->setPlainText(iqScript);
      Click(script->cmdIQ[0]);
    });
    Click(w.Widget("cmdDfn", 16));
    Click(w.Widget("cmdDfn", 1));
    Click(w.Widget("cmdDfn", 0));
  });
}

TEST_F(ReachThroughEndToEnd, AFormulaOverATableIsInstalledAndItsMappingShownReadOnly) {
  DefineSalesq(kScript);
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('|').toStdString();
  const std::map<QString, QString> kept{{"SQL_ODBC", "Sales"}, {"SQL_TABLE", "sales"}, {"SQL_DIM", "region"},
                                        {"SQL_DATA", "amount"}, {"SQL_IQSELECT", kScript}};
  // SQL_DIM and SQL_DATA come from the two mapped rows: row 2 gives region and row 3 gives amount.
  for (const auto& [key, value] : kept) EXPECT_EQ(Property(key, "salesq"), value) << key.toStdString();

  // Opened again: the mapping only shown, the script changed and read back with its lines.
  const QString changed = QStringLiteral("limit region to 'South'\nshow 'c\\d'\n-- it's done");
  Edit(
      "salesq",
      [&](frmDfn& w, dfn::DfnForm& f) {
        EXPECT_TRUE(f.chkDfn(7).value);
        EXPECT_FALSE(w.Widget("cmdDfn", 5)->isEnabled()) << "another source would leave no mapping";
        QTimer::singleShot(0, [] {
          auto* dialog = qobject_cast<frmSQL*>(QApplication::activeModalWidget());
          ASSERT_NE(dialog, nullptr);
          EXPECT_EQ(dialog->windowTitle(), "Map Data (read-only)");
          EXPECT_FALSE(dialog->cboSQL->isEnabled());
          EXPECT_FALSE(dialog->ssSQL->isEnabled());
          EXPECT_FALSE(dialog->cmdSQL[0]->isEnabled());
          // Text takes the column first: column 3 of rows 2 and 3 holds what DefineSalesq entered
          // there.
          EXPECT_EQ(dialog->ssSQL->Cells().Text(3, 2), "region");
          EXPECT_EQ(dialog->ssSQL->Cells().Text(3, 3), "data variable");
          // With the accept button disabled, the other button is the way out of the dialog.
          Click(dialog->cmdSQL[1]);
        });
        Click(w.Widget("cmdDfn", 17));
        QTimer::singleShot(0, [&] {
          auto* script = qobject_cast<frmIQSel*>(QApplication::activeModalWidget());
          ASSERT_NE(script, nullptr);
          EXPECT_EQ(script->txtIQ->toPlainText(), kScript);
          script->txtIQ->setPlainText(changed);
          Click(script->cmdIQ[0]);
        });
        Click(w.Widget("cmdDfn", 16));
        // The window is closed without a click on button 1: in EDIT mode, accepting the script
        // dialog is enough for the change to be stored, as the property read below shows.
        Click(w.Widget("cmdDfn", 0));
      },
      QStringLiteral("FORMULA"));
  EXPECT_EQ(Property("SQL_IQSELECT", "salesq"), changed);
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('|').toStdString();
}

TEST_F(ReachThroughEndToEnd, ItsViewDataReadsTheTableWithTvNullAndTheRowLimit) {
  DefineSalesq(QString());
  ASSERT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('|').toStdString();
  const QStringList heading{"|", "REGION|SALESQ"};
  // East and West have no amount in the table, so their cells are empty rather than 0.
  EXPECT_EQ(ViewData(), heading + QStringList({"North|12.50", "South|-1.25", "East|", "West|"}));

  const auto server = [](const QString& command) {
    ASSERT_TRUE(RunDirector(QString(), command)) << command.toStdString();
    ASSERT_EQ(g_Session.strLogText, "") << command.toStdString();
  };
  server(QStringLiteral("TV_NULL = 12.5"));
  // North's 12.50 equals the TV_NULL just set, so it is shown as missing; the other rows stay as
  // they were.
  EXPECT_EQ(ViewData(), heading + QStringList({"North|", "South|-1.25", "East|", "West|"})) << "TV_NULL is NA";

  // One command with two lines, joined by a hyphen and a line break. TV_NULL goes back to NA
  // first, so that an empty cell in this step comes from the row limit.
  server(QStringLiteral("TV_NULL = NA-\nTV_SQLCAT(TV_SQLPROP 'MAXFETCH') = 1"));
  const QStringList limited = ViewData().mid(heading.size());
  // The limit cuts the rows fetched, not the regions listed: four rows remain and exactly one has
  // a value. Which one is not checked, since the table promises no order.
  ASSERT_EQ(limited.size(), 4);
  EXPECT_EQ(std::count_if(limited.begin(), limited.end(), [](const QString& row) { return !row.endsWith('|'); }), 1)
      << limited.join(' ').toStdString();
}

TEST_F(ReachThroughEndToEnd, ATableThatCannotBeOpenedIsSaidSo) {
  Define(1, [](frmDfn& w, dfn::DfnForm&) {
    Click(w.Widget("chkDfn", 7));
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<frmSQL*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      OnSalesFile("DROP TABLE \"odd name\"");  // listed, and gone since
      const int at = dialog->cboSQL->findText("odd name");
      ASSERT_GE(at, 0);
      dialog->cboSQL->setCurrentIndex(at);
      emit dialog->cboSQL->activated(at);
      // The drop happens after the dialog has filled its list, so the name can still be chosen;
      // the failed opening must then clear the choice.
      EXPECT_EQ(dialog->cboSQL->currentIndex(), -1) << "no table is taken";
      Click(dialog->cmdSQL[1]);
    });
    Click(w.Widget("cmdDfn", 17));
    Click(w.Widget("cmdDfn", 0));
  });
  // value(0) gives an empty string when there was no message, so a missing message fails the
  // comparison instead of reading past the end of the list.
  EXPECT_EQ(MessageTexts().value(0), "Invalid table or no privileges for table (odd name).");
}

}  // namespace
