#pragma once
// The relational loader designer over real ODBC sources (the private sandbox of
// LoaderSandbox.h) and a scripted session and user, with a grid of its own and a designer
// on loader slot 1 of database SALES.
#include <memory>
#include <optional>

#include "LoaderSandbox.h"
#include "LoaderTestBase.h"
#include "OdbcSandbox.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "frmQueryTableRules.h"

class SqlLoaderFixture : public LoaderTestBase {
 protected:
  void SetUp() override {
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    daotest::LoaderSandboxDir();
    LoaderTestBase::SetUp();
    ResetSqlConnections();
    LoaderHooks().AskAddValues = [this] { return addValues; };
  }
  void TearDown() override {
    design.reset();
    ResetSqlConnections();
    LoaderTestBase::TearDown();
  }
  // Opens the data source in a new slot on the workstation and makes it current.
  int Connect(const QString& dsn, const QString& dbms = QStringLiteral("SQLITE")) {
    dao::Error error;
    auto db = dao::OpenDatabase(dsn, false, false, QStringLiteral("ODBC"), error);
    EXPECT_TRUE(db) << error.text.toStdString();
    g_aSqlConnections.push_back(SqlConnection{dsn, dsn.toLower() + ".db", dbms, {}, {}, {}, 0});
    g_aSqlDatabases.push_back(std::move(db));
    g_iCurrentSqlConnection = static_cast<int>(g_aSqlConnections.size()) - 1;
    return g_iCurrentSqlConnection;
  }
  // A designer loaded over the current source, with table chosen.
  SqlLoaderDesign& Open(const QString& table = QString()) {
    design = std::make_unique<SqlLoaderDesign>(grid, 1);
    design->Form_Load();
    if (!table.isEmpty()) design->cboSQLTables_Click(table);
    Sent();
    return *design;
  }
  int RowOf(const QString& column) const {
    for (int row = 2; row <= grid.MaxRows(); ++row)
      if (grid.Text(1, row) == column) return row;
    return 0;
  }
  // The server's answers to a browser drop: the object's type, then the type check.
  void AnswerDrop(const std::string& type, const std::string& check = "OK") {
    s.md.replies.push_back(Text(type));
    if (check == "OK") s.md.replies.push_back(Text("OK"));
    else s.md.replies.push_back(ScriptedReply::Log(check));
  }
  void Drop(const QString& name, const std::string& type, int row) {
    AnswerDrop(type);
    design->DropBrowserItem(3, row, true, name);
  }
  // The commands sent since the last call, Director calls unwrapped.
  QStringList Sent() {
    const QStringList all = s.Sent();
    const QStringList out = all.mid(seen_);
    seen_ = all.size();
    return out;
  }

  std::unique_ptr<SqlLoaderDesign> design;
  std::optional<bool> addValues = true;

 private:
  qsizetype seen_ = 0;
};
