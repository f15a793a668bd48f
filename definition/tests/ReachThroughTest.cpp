// The relational reach-through of a formula without windows: the generated equation, the
// mapping dialog over a real ODBC source (the SQLite driver and a private odbc.ini), its
// check and its Cancel, the install and script commands, and the server's relational options.
#include "CommandChannel.h"
#include "DfnDefine.h"
#include "DfnFixture.h"
#include "DfnHooks.h"
#include "DfnReachThrough.h"
#include "OdbcSandbox.h"
#include "SqlConnections.h"
#include "SqlSetupRules.h"

namespace dfn {
namespace {

// Drives the relational functions over a laid-out definition form. Lambdas handed to
// MapDataClicked and SqlConnectClicked play the user, and scripted replies in answers play the
// server, with the commands sent read back afterwards. Tests that need a table call ConnectSales
// first, which fills slot 0 of the global connection and database arrays and makes it current;
// they skip when it returns false. The loaded mapping and the connections are globals that outlive
// a form, so TearDown unloads the dialogs and resets the connections before the base class cleans
// up.
class dfn_ReachThrough : public DfnTest {
 protected:
  void TearDown() override {
    UnloadSqlDialogs(true);
    ResetSqlConnections();
    DfnTest::TearDown();
  }
  // The source Sales opened on the workstation and current.
  bool ConnectSales() {
    if (!daotest::SqliteDriverInstalled()) return false;
    daotest::SandboxDir();
    dao::Error e;
    std::unique_ptr<dao::Database> db = dao::OpenDatabase("Sales", false, false, "ODBC", e);
    // A failed open also returns false, so the calling test skips instead of failing, and the
    // globals below stay untouched.
    if (!db) return false;
    // The record and the open database must share index 0, since g_iCurrentSqlConnection is the
    // single index set for both. The third field, SQLite, comes back later as the dbms of the
    // install.
    g_aSqlConnections[0] = SqlConnection{"Sales", "sales.db", "SQLite", "3", "", "", 0};
    g_aSqlDatabases[0] = std::move(db);
    g_iCurrentSqlConnection = 0;
    return true;
  }
  // A formula in DEFINE mode over region and product, SQL Data ticked.
  std::unique_ptr<DfnForm> Formula() {
    // DEFINE mode is the second argument; the test of an existing formula passes false instead.
    auto f = Laid("FORMULA", true);
    f->txtDfn(0).text = "salesq";
    for (const char* d : {"region", "product"}) f->AddItem(f->lstDfn(1), d);
    f->chkDfn(7).value = true;
    return f;
  }
  // Returns a reference, so a missing field needs an object to refer to: the static empty row lets
  // the test run on after ADD_FAILURE has marked it failed. An ASSERT macro cannot be used here
  // because the function returns a value.
  SqlMappingRow& Row(SqlMapping& m, const QString& field) {
    for (SqlMappingRow& r : m.rows)
      if (r.field == field) return r;
    static SqlMappingRow none;
    ADD_FAILURE() << "no field " << field.toStdString();
    return none;
  }
};

TEST_F(dfn_ReachThrough, TheGeneratedEquationNamesTheFormulaAndConvertsEachDimension) {
  // The formula name is put in upper case and each dimension becomes CONVERT(NAME, TEXT), in the
  // order given and separated by blanks.
  EXPECT_EQ(SqlFormulaEquation("salesq", {"time", "product"}),
            "if *CACHE* eq TV_NULL then NA else nafill(*CACHE*, TV_SQLGEN('SALESQ' CONVERT(TIME, TEXT) "
            "CONVERT(PRODUCT, TEXT)))");
  // Without dimensions the blank after the name remains, giving 'FLAT' followed by a blank and the
  // closing parentheses.
  EXPECT_EQ(SqlFormulaEquation("flat", {}), "if *CACHE* eq TV_NULL then NA else nafill(*CACHE*, TV_SQLGEN('FLAT' ))");
  // Several codes share a name: 2 and 3 both give ShortInteger, 5 and 7 Decimal, 10 to 12 Text.
  // Codes 8 and 15 give an empty string.
  const struct {
    int type;
    const char* shown;
  } types[] = {{1, "Boolean"}, {2, "ShortInteger"}, {3, "ShortInteger"}, {4, "Integer"}, {5, "Decimal"},
               {6, "ShortDecimal"}, {7, "Decimal"}, {8, ""}, {10, "Text"}, {11, "Text"}, {12, "Text"}, {15, ""}};
  for (const auto& t : types) EXPECT_EQ(DaoTypeName(t.type), t.shown) << t.type;

  // A new name regenerates a shown equation.
  Hooks().SqlFormulaEquation = [](DfnForm& f) { return SqlFormulaEquation(f.txtDfn(0).text, f.lstDfn(1).Texts()); };
  auto f = Formula();
  // The equation box must hold some text before the name is typed, since it is a shown equation
  // that gets regenerated.
  f->txtDfn(3).text = "generated";
  f->UserTyped(f->txtDfn(0), "costs");
  EXPECT_TRUE(f->txtDfn(3).text.contains("TV_SQLGEN('COSTS' CONVERT(REGION, TEXT)")) << f->txtDfn(3).text.toStdString();
}

TEST_F(dfn_ReachThrough, TheMappingListsTheTablesAndOkWaitsForEveryDimensionAndOneDataColumn) {
  if (!ConnectSales()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
  auto f = Formula();
  SqlMapping m;
  ASSERT_TRUE(LoadSqlMapping(*f, m));
  EXPECT_EQ(m.source, "SQL Source:  Sales");
  EXPECT_EQ(m.tables, (QStringList{"sales", "odd name"}));
  // The choices are the formula's dimensions in their list order, followed by the fixed entry for
  // the data column.
  EXPECT_EQ(m.choices, (QStringList{"region", "product", "data variable"}));
  // Choosing a table builds one row per field, so it must come before any SetSqlMapping, which
  // addresses those rows by number.
  ChooseSqlTable(m, 0);
  ASSERT_EQ(m.rows.size(), 7u);
  EXPECT_EQ(Row(m, "amount").type, "Decimal");
  EXPECT_EQ(Row(m, "qty").type, "ShortInteger");
  EXPECT_EQ(Row(m, "sold").type, "");
  const struct {
    QString region, product, amount, qty;
    bool ok;
  } cases[] = {
      {"region", "", "data variable", "", false},
      {"region", "product", "data variable", "", true},
      {"REGION", "Product", "Data Variable", "", true},
      {"region", "product", "data variable", "data variable", false},
      {"region", "product", "data variable", "region", true},  // a dimension twice passes
  };
  // Each pass sets all four cells, with an empty string clearing one, so nothing carries over from
  // the case before. Names match without regard to case, and a second data variable turns OK off.
  // Numbers 1, 5 and 2 are the columns region, note and amount, as the install read in the Cancel
  // test confirms.
  for (const auto& c : cases) {
    SetSqlMapping(*f, m, 1, c.region);
    SetSqlMapping(*f, m, 5, c.product);
    SetSqlMapping(*f, m, 2, c.amount);
    SetSqlMapping(*f, m, 3, c.qty);
    EXPECT_EQ(m.okEnabled, c.ok) << c.region.toStdString() << "/" << c.product.toStdString() << "/"
                                 << c.qty.toStdString();
  }
  // The last case left a valid mapping, so OK goes off here purely because a cell is open, and
  // comes back once the edit ends.
  SqlMappingEditing(*f, m, true);
  EXPECT_FALSE(m.okEnabled) << "while a cell is edited";
  SqlMappingEditing(*f, m, false);
  EXPECT_TRUE(m.okEnabled);

  // Another table empties the mapping; one that cannot be opened keeps the table shown.
  ChooseSqlTable(m, 1);
  ASSERT_EQ(m.rows.size(), 1u);
  EXPECT_EQ(m.rows[0].mapping, "");
  // The source has two tables, so the added name gets index 2 and opening it fails. The selection
  // then stays on index 1.
  m.tables << "gone";
  ChooseSqlTable(m, 2);
  EXPECT_EQ(m.table, 1);
  EXPECT_EQ(busyUi.messages.back().text, "Invalid table or no privileges for table (gone).");
}

TEST_F(dfn_ReachThrough, CancelPutsBackTheTableAndEveryRow) {
  if (!ConnectSales()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
  auto f = Formula();
  // A reference to the global optional, so the checks below see what each later click does to it.
  std::optional<SqlMapping>& loaded = LoadedSqlMapping();
  // The lambda runs as the user's work in the dialog; returning without CancelSqlMapping counts as
  // OK.
  MapDataClicked(*f, [&](SqlMapping& m) {
    ChooseSqlTable(m, 0);
    SetSqlMapping(*f, m, 1, "region");
    SetSqlMapping(*f, m, 5, "product");
    SetSqlMapping(*f, m, 2, "data variable");
  });
  ASSERT_TRUE(loaded.has_value());
  EXPECT_FALSE(g_bDialogCancelled);
  EXPECT_TRUE(f->txtDfn(3).text.startsWith("if *CACHE*")) << "OK puts the equation in";
  // A copy, because loaded refers to live state that the second click changes.
  const std::vector<SqlMappingRow> rows = loaded->rows;
  // A text the generator would not produce, so a rewritten equation would show.
  f->txtDfn(3).text = "kept";
  MapDataClicked(*f, [&](SqlMapping& m) {
    // The other table has a single row, so Cancel has to restore both the table index and the
    // whole set of rows.
    ChooseSqlTable(m, 1);
    CancelSqlMapping(m);
  });
  EXPECT_TRUE(g_bDialogCancelled);
  EXPECT_EQ(loaded->table, 0);
  ASSERT_EQ(loaded->rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(loaded->rows[i].mapping, rows[i].mapping);
  EXPECT_EQ(f->txtDfn(3).text, "kept") << "a cancelled mapping leaves the equation";

  // The install takes the first row of each dimension and the one data column.
  std::optional<SqlInstall> in = ReadSqlInstall(*f);
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(in->table, "sales");
  EXPECT_EQ(in->dataColumn, "amount");
  // Key columns follow the order of the dimensions: region is mapped to the column region, product
  // to the column note.
  EXPECT_EQ(in->keyColumns, (QStringList{"region", "note"}));
  EXPECT_EQ(in->dbms, "SQLite");

  // Choosing the same source again keeps the equation; another one discards the mapping.
  SqlConnectClicked(*f, [] {});
  EXPECT_EQ(f->txtDfn(3).text, "kept");
  // The lambda plays the choice by changing the current index from 0 to -1, which counts as
  // another source.
  SqlConnectClicked(*f, [] { g_iCurrentSqlConnection = -1; });
  EXPECT_EQ(f->txtDfn(3).text, "");
  EXPECT_FALSE(loaded.has_value());
}

TEST_F(dfn_ReachThrough, TheInstallAndScriptCommandsAreBlankSeparatedWithTheirLinesKept) {
  SqlInstall in{"salesq", "O'Hara\\Books", "", "sales.db", "odd name", "v", "", {"region", "product"}};
  // In the text sent, a quote is preceded by two backslashes and each backslash becomes four. The
  // key columns travel as one quoted argument, joined by two hyphens and a line break.
  EXPECT_EQ(SqlInstallCommand(in), "Call vdl.SQLInst( 'salesq'--\r\n 'O\\\\'Hara\\\\\\\\Books'--\r\n ''  "
                                   "'sales.db'--\r\n 'odd name'--\r\n 'v'--\r\n 'region--\r\nproduct'  '' )")
      << "an empty script goes as ''";
  // With no key columns that argument is sent as '', so the script keeps its place as the last
  // one.
  in.keyColumns.clear();
  in.script = "limit region to 'North'\r\nshow 'a\\b'";
  EXPECT_EQ(SqlInstallCommand(in), "Call vdl.SQLInst( 'salesq'--\r\n 'O\\\\'Hara\\\\\\\\Books'--\r\n ''  "
                                   "'sales.db'--\r\n 'odd name'--\r\n 'v'--\r\n ''  'limit region to \\\\'North\\\\'--\r\n"
                                   "show \\\\'a\\\\\\\\b\\\\''--\r\n)");
  EXPECT_EQ(SqlScriptCommand("SALES", "salesq", "one\r\ntwo"),
            "Call vdl.SetProperty( 'SALES'--\r\n 'salesq'--\r\n 'SQL_IQSELECT,one--\r\ntwo'--\r\n)");

  // Without a data column nothing is sent.
  auto f = Formula();
  // Clearing first means the emptiness check counts just what the install itself sends.
  md.sent.clear();
  EXPECT_FALSE(InstallSqlFormula(*f));
  EXPECT_TRUE(md.sent.empty());
  EXPECT_EQ(busyUi.messages.back().title, "Definition Error");
}

TEST_F(dfn_ReachThrough, AnExistingFormulasMappingIsOnlyShownAndItsScriptChanged) {
  if (!ConnectSales()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
  auto f = Laid("FORMULA", false);
  for (const char* d : {"region", "product"}) f->AddItem(f->lstDfn(1), d);
  f->AddItem(f->cboDfn(0), "SALES");
  f->SetListIndex(f->cboDfn(0), 0);
  const auto text = [](const char* t) { return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str(t))); };
  // The server names a source other than the connected Sales, so loading stops with a message and
  // marks the dialog cancelled.
  answers = {{"fetch obj (property 'SQL_ODBC'", text("Elsewhere")}};
  SqlMapping m;
  EXPECT_FALSE(LoadSqlMapping(*f, m));
  EXPECT_TRUE(g_bDialogCancelled);
  EXPECT_EQ(busyUi.messages.back().text, "You must be connected to the Elsewhere data source.  Please connect to that "
                                         "data source before attempting to view the mapping of the data fields.");
  // SQL_DIM holds one column per line in the order of the formula's dimensions: the first line,
  // region, belongs to region and the second, note, to product.
  answers = {{"fetch obj (property 'SQL_ODBC'", text("Sales")},
             {"fetch obj (property 'SQL_TABLE'", text("sales")},
             {"fetch obj (property 'SQL_DIM'", text("region\nnote")},
             {"fetch obj (property 'SQL_DATA'", text("amount")},
             {"fetch obj(property 'SQL_IQSELECT'", text("limit region\nto 'North'")}};
  ASSERT_TRUE(LoadSqlMapping(*f, m));
  EXPECT_EQ(m.caption, "Map Data (read-only)");
  EXPECT_EQ(m.tables, QStringList{"sales"});
  EXPECT_FALSE(m.tableEnabled);
  EXPECT_FALSE(m.gridEnabled);
  EXPECT_EQ(Row(m, "region").mapping, "region");
  EXPECT_EQ(Row(m, "note").mapping, "product");
  EXPECT_EQ(Row(m, "amount").mapping, "data variable");
  // Both dimensions and one data column are mapped, which would enable OK for a new formula; the
  // read-only state overrides that.
  ValidateMapping(*f, m);
  EXPECT_FALSE(m.okEnabled) << "only shown";

  SqlScript s;
  LoadSqlScript(*f, s);
  // The server's bare line feeds become CR LF for editing.
  EXPECT_EQ(s.text, "limit region\r\nto 'North'");
  s.text += "\r\nshow 'b\\c'";
  md.sent.clear();
  EXPECT_TRUE(AcceptSqlScript(*f, s));
  // Escaping is lighter here than in the install command: one backslash before a quote and two for
  // a backslash.
  EXPECT_EQ(Sent(), QStringList{"Call vdl.SetProperty( 'SALES'--\r\n 'units'--\r\n 'SQL_IQSELECT,limit region--\r\n"
                                "to \\'North\\'--\r\nshow \\'b\\\\c\\''--\r\n)"});
  // A value unlike the loaded script shows that Cancel copies saved back into text.
  s.saved = "before";
  CancelSqlScript(s);
  EXPECT_EQ(s.text, "before");
}

TEST_F(dfn_ReachThrough, AFailedInstallSaysTheFormulaStandsDefined) {
  // The hook replaces the real install with one command, which the scripted log then refuses, so
  // the failure comes after the definition has gone through.
  Hooks().InstallSqlFormula = [](DfnForm&) { return RunDirector(QString(), "Call vdl.SQLInst( 'salesq' )"); };
  answers = {{"Call vdl.SQLInst(", ScriptedReply::Log("ERROR: the data source Sales has no table orders\n")}};
  auto f = Formula();
  f->cboDfn(0).text = "SALES";
  f->cboDfn(1).text = "Decimal";
  f->txtDfn(3).text = "generated";
  EXPECT_FALSE(DefineObject(*f));
  // The formula is defined with an NA of its data type, Decimal, in place of the text in the
  // equation box.
  EXPECT_EQ(SentMatching("VB.TEXT = 'convert(NA, DECIMAL)'").size(), 1);
  ASSERT_FALSE(busyUi.messages.isEmpty());
  EXPECT_EQ(busyUi.messages.back().title, "Definition Error");
  EXPECT_TRUE(busyUi.messages.back().text.startsWith("ERROR: the data source Sales has no table orders"));
  EXPECT_TRUE(busyUi.messages.back().text.contains("salesq stands defined with its placeholder equation"));
  EXPECT_EQ(f->txtDfn(0).text, "salesq") << "the input is kept";
}

TEST_F(dfn_ReachThrough, TheRelationalOptionsShowNaAndSendOnlyWhatIsThere) {
  answers = {{"Fetch TV_NULL", ScriptedReply{}}};
  ScriptedReply two;
  // One block per Fetch in the command, in the same order: the NA value first, then the record
  // limit.
  two.blocks = {ScriptedBlock::Scalar(ScriptedCell::NA(6)), ScriptedBlock::Scalar(ScriptedCell::Double(250))};
  answers = {{"Fetch TV_NULL", two}};
  SqlSetupForm form;
  LoadSqlSetup(form);
  EXPECT_EQ(Sent(), QStringList{"Fetch TV_NULL-\r\nFetch TV_SQLCAT(TV_SQLPROP 'MAXFETCH')"});
  EXPECT_EQ(form.naValue, "NA");
  EXPECT_EQ(form.maxRecords, "250");

  EXPECT_EQ(SqlNaValueKey('n').key, 'n') << "kept as typed";
  EXPECT_EQ(SqlNaValueKey('-').key, '-');
  EXPECT_EQ(SqlNaValueKey('x'), (KeyFilterResult{0, true}));
  // The minus sign is accepted for the NA value but swallowed for the record limit.
  EXPECT_EQ(SqlMaxRecordsKey('-'), (KeyFilterResult{0, true}));

  // Box 0 is the record limit and box 1 the NA value.
  SqlSetupChanged(form, 0, "");
  EXPECT_FALSE(form.okEnabled);
  // OK follows the box just changed, so it turns on although the record limit is still empty; the
  // assign command then leaves that option out.
  SqlSetupChanged(form, 1, "-99");
  EXPECT_TRUE(form.okEnabled) << "the box just changed is not empty";
  EXPECT_EQ(SqlSetupAssignCommand(form), "TV_NULL=-99") << "nothing after = is never sent";
  SqlSetupChanged(form, 0, "25");
  EXPECT_EQ(SqlSetupAssignCommand(form), "TV_NULL=-99-\r\nTV_SQLCAT(TV_SQLPROP 'MAXFETCH') = 25");
  // The key filter lets a minus through each time, so a text such as -- can be typed;
  // AcceptSqlSetup checks the whole text and refuses before sending.
  for (const auto& [na, max] : std::vector<std::pair<QString, QString>>{{"n-a", "25"}, {"--", "25"}, {"na", "0"}}) {
    form.naValue = na;
    form.maxRecords = max;
    md.sent.clear();
    EXPECT_FALSE(AcceptSqlSetup(form)) << na.toStdString() << " " << max.toStdString();
    EXPECT_TRUE(md.sent.empty());
    EXPECT_EQ(busyUi.messages.back().title, "Error Setting SQL Options");
  }
  form.naValue = "na";
  form.maxRecords = "25";
  answers = {{"TV_NULL=", ScriptedReply::Log("ERROR: the relational options could not be written\n")}};
  EXPECT_FALSE(AcceptSqlSetup(form)) << "a refusal keeps the dialog";
  // With no scripted refusal the same unchanged form is accepted.
  answers.clear();
  EXPECT_TRUE(AcceptSqlSetup(form));
}

}  // namespace
}  // namespace dfn
