// The text loader windows (offscreen) against a real personal server with the demo
// database: a file chosen with Browse shows its samples, the saved loader lands in the All
// Objects view, Yes opens the run dialog, and after Execute the cells and values the file
// names are in the database. Two designers keep their own records, and closing the
// database closes both and frees their slots. Skipped while the server programs are not built.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>

#include "BrowserEvents.h"
#include "ChildWindows.h"
#include "Grid.h"
#include "NamePrompts.h"
#include "RealServerFixture.h"
#include "frmLoadASCII.h"
#include "frmRunDl.h"
#include "modDataLoad.h"

using namespace connecttest;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The cells of a number variable by the texts of their coordinates, read from the file itself.
std::map<std::string, std::string> FileCells(const QString& file, const char* variable) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  std::map<std::string, std::string> values;
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT id, value FROM dim_values", -1, &q, nullptr);
  while (sqlite3_step(q) == SQLITE_ROW)
    values[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
  sqlite3_finalize(q);
  sqlite3_prepare_v2(db, "SELECT c.coords, c.value FROM cells c JOIN objects o ON o.id = c.object WHERE o.name_key = ?1",
                     -1, &q, nullptr);
  sqlite3_bind_text(q, 1, variable, -1, SQLITE_STATIC);
  while (sqlite3_step(q) == SQLITE_ROW) {
    // The coordinates' value ids, 8 bytes each, the most significant first.
    const auto* ids = static_cast<const unsigned char*>(sqlite3_column_blob(q, 0));
    std::string key;
    for (int i = 0; i + 8 <= sqlite3_column_bytes(q, 0); i += 8) {
      std::uint64_t id = 0;
      for (int b = 0; b < 8; ++b) id = (id << 8) | ids[i + b];
      key += (key.empty() ? "" : ",") + values[std::to_string(id)];
    }
    out[key] = QString::number(sqlite3_column_double(q, 1)).toStdString();
  }
  sqlite3_finalize(q);
  sqlite3_close_v2(db);
  return out;
}

class LoaderEndToEnd : public endtoend::RealServerTest {
 protected:
  void SetUp() override {
    RealServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetLoaderHooks();
    ResetNamePromptHooks();
    LoaderServices& hooks = LoaderHooks();
    hooks.ShowTextLoaderWindow = [this](int slot) {
      windows_.push_back(std::make_unique<frmLoadASCII>(slot));
      windows_.back()->show();
    };
    hooks.ChooseFile = [this](const QString&, const QString&, unsigned) { return dataFile_; };
    hooks.ShowRunDialog = [this] {
      QTimer::singleShot(0, [this] {
        auto* dialog = qobject_cast<frmRunDl*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        runValues_ = dialog->Values();
        QTest::mouseClick(dialog->cmd[1], Qt::LeftButton);
        runResults_ = dialog->Results();
        dialog->Cmd_Click(0);
      });
      frmRunDl::ShowModal(nullptr);
    };
    // The registry sees the designers as the main window's children.
    ChildWindowHost& host = ChildWindowHooks();
    host.Count = [this] { return static_cast<int>(windows_.size()); };
    host.Info = [this](int i) {
      return ChildWindowInfo{true, windows_[static_cast<std::size_t>(i)]->property("Tag").toString(),
                             windows_[static_cast<std::size_t>(i)]->property("FormType").toString()};
    };
    host.Unload = [this](int i) {
      frmLoadASCII* w = windows_[static_cast<std::size_t>(i)].get();
      w->setProperty("UnloadByCode", true);
      if (w->close()) windows_.erase(windows_.begin() + i);
    };
    host.SelectedDatabase = [] { return GetSelectedDatabase(); };
    NamePromptHooks().ShowObjectName = [this](const ObjectNamePrompt& p) {
      g_NameDialog.strName = loaderName_;
      g_NameDialog.strDatabase = p.databases.value(p.databaseIndex);
      g_bDialogCancelled = false;
    };
    NamePromptHooks().AttachedDatabases = [] { return QStringList{"DEMO"}; };

    MakeDemo();
    ASSERT_TRUE(Connect(kPersonalServer, endtoend::BinDir(), false)) << MessageTexts().join('|').toStdString();
    ASSERT_EQ(items_->List(0), "DEMO");
    items_->SetListIndex(0);
    dataFile_ = root_->Path("in\\units.txt").replace('\\', '/');
    QDir().mkpath(root_->Path("in"));
    QFile f(dataFile_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("JAN26,Tents,North,12\r\nFEB26,\"Tents\",North,15\r\nMAR26,Kayaks,South,7.5\r\nJAN26,Canoes,West,3\r\n");
  }

  void TearDown() override {
    windows_.clear();
    ResetLoaderHooks();
    ResetNamePromptHooks();
    ResetChildWindowHooks();
    RealServerTest::TearDown();
  }

  // What the drop of a browser object onto a field row leaves in the designer.
  static void Map(frmLoadASCII& w, int row, const QString& object, const QString& type, int mode, bool append = false) {
    TextLoaderDesign& d = w.Design();
    d.fields.ClearFieldMapping(row);
    TextFieldMapping& r = d.fields.Record(row);
    r.vObject = object;
    r.strObjectType = type;
    r.iDataMode = mode;
    r.bAppend = append ? -1 : 0;
    d.fields.Grid().SetText(d.fields.ObjectCol(), row, object);
    d.m_bChanged = -1;
    d.c.cmdSaveEnabled = d.CanSaveLayout();
    d.onChanged();
  }

  std::vector<std::unique_ptr<frmLoadASCII>> windows_;
  QString dataFile_;
  QString loaderName_ = QStringLiteral("LOADUNITS");
  RunDialogValues runValues_;
  QString runResults_;
};

TEST_F(LoaderEndToEnd, ABrowsedFileIsSavedAsALoaderAndItsRunLoadsTheFile) {
  OpenTextLoaderWindow();
  OpenTextLoaderWindow();
  ASSERT_EQ(windows_.size(), 2u);
  frmLoadASCII& w = *windows_[0];
  EXPECT_EQ(w.property("Tag").toString(), "1");
  EXPECT_EQ(windows_[1]->property("Tag").toString(), "2");
  EXPECT_EQ(g_aLoaderSlots[1].strName, "NEWLOADER");
  EXPECT_EQ(g_aLoaderSlots[1].strDatabase, "DEMO");

  QTest::mouseClick(w.cmdFile, Qt::LeftButton);
  const controls::GridCells& grid = w.ssFields->Cells();
  ASSERT_EQ(grid.MaxRows(), 5) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(grid.Text(2, 2), "JAN26");
  EXPECT_EQ(grid.Text(2, 5), "12");
  EXPECT_EQ(w.txtLine->toPlainText().trimmed(), "JAN26,Tents,North,12");
  EXPECT_EQ(w.lblFile->text(), QString(dataFile_).replace('/', '\\'));
  w.cboRecord->lineEdit()->selectAll();
  QTest::keyClicks(w.cboRecord->lineEdit(), "2");
  EXPECT_EQ(grid.Text(2, 3), "Tents") << "the text delimiters are taken off";
  w.cboRecord->lineEdit()->selectAll();
  QTest::keyClicks(w.cboRecord->lineEdit(), "1");

  Map(w, 2, "month", "DIMENSION", 2);
  Map(w, 3, "product", "DIMENSION", 2, true);
  Map(w, 4, "region", "DIMENSION", 2);
  Map(w, 5, "units", "VARIABLE", 0);
  Map(*windows_[1], 2, "price", "VARIABLE", 0);
  EXPECT_EQ(w.Design().fields.Record(2).vObject, "month") << "each designer keeps its own records";
  EXPECT_TRUE(w.cmdSave->isEnabled());

  ViewAllObjects();
  ui_.answers = {MsgAnswer::Yes};  // run it now
  QTest::mouseClick(w.cmdSave, Qt::LeftButton);
  ASSERT_EQ(w.Design().m_bSaved, -1) << MessageTexts().join('|').toStdString();
  EXPECT_TRUE(Folder("DEMO", "Program").contains("loadunits")) << Folder("DEMO", "Program").join(',').toStdString();
  EXPECT_EQ(runValues_.file, dataFile_);
  EXPECT_FALSE(runValues_.logOn);
  EXPECT_TRUE(runResults_.contains("records read: 4, loaded: 4, rejected: 0")) << runResults_.toStdString();

  ASSERT_TRUE(ServerExecute(QStringLiteral("update")));
  const std::map<std::string, std::string> cells = FileCells(root_->Path("tolvar/DEMO.DB"), "UNITS");
  EXPECT_EQ(cells.at("JAN26,Tents,North"), "12");
  EXPECT_EQ(cells.at("FEB26,Tents,North"), "15");
  EXPECT_EQ(cells.at("MAR26,Kayaks,South"), "7.5");
  EXPECT_EQ(cells.at("JAN26,Canoes,West"), "3");

  // Closing the database closes both designers, asking nothing, and frees their slots.
  QString demo = QStringLiteral("DEMO");
  ui_.messages.clear();
  DetachDatabase(demo);
  EXPECT_TRUE(windows_.empty());
  EXPECT_EQ(g_aLoaderSlots[1].strName, "");
  EXPECT_EQ(g_aLoaderSlots[2].strName, "");
  for (const auto& m : ui_.messages) EXPECT_NE(m.title, GetResString(6228)) << "no save question";
}

}  // namespace
