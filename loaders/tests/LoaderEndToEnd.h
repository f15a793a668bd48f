#pragma once
// The text loader windows (offscreen) against a real personal server with the demo database:
// the designers the loader hooks open, the run dialog's Execute, the name prompt answered,
// and the cells of a variable read from the database file itself. With browserWindow_ set
// before SetUp, the browser is the real window (shown) rather than an outline model alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>

#include "BrowserEvents.h"
#include "ChildWindows.h"
#include "Grid.h"
#include "NamePrompts.h"
#include "Outline.h"
#include "RealServerFixture.h"
#include "frmDBBrowser.h"
#include "frmLoadASCII.h"
#include "frmRunDl.h"
#include "modDataLoad.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace loadere2e {

using namespace connecttest;

// The cells of a variable (numbers as the shortest text) by the texts of their coordinates, read from the file itself.
inline std::map<std::string, std::string> FileCells(const QString& file, const char* variable) {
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
    out[key] = sqlite3_column_type(q, 1) == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(q, 1))
                                                         : QString::number(sqlite3_column_double(q, 1)).toStdString();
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

    if (browserWindow_) {
      ConnectHooks().CreateBrowser = [this] {
        browserForm_ = std::make_unique<frmDBBrowser>();
        browserForm_->resize(300, 500);
        g_frmBrowser = &browserForm_->State();
        browserForm_->show();
      };
    }
    MakeDemo();
    ASSERT_TRUE(Connect(kPersonalServer, endtoend::BinDir(), false)) << MessageTexts().join('|').toStdString();
    ASSERT_EQ(BrowserItems().List(0), "DEMO");
    BrowserItems().SetListIndex(0);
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
    browserForm_.reset();
  }

  controls::OutlineItems& BrowserItems() { return browserForm_ ? browserForm_->otlDB->Items() : *items_; }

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

  bool browserWindow_ = false;
  std::unique_ptr<frmDBBrowser> browserForm_;
  std::vector<std::unique_ptr<frmLoadASCII>> windows_;
  QString dataFile_;
  QString loaderName_ = QStringLiteral("LOADUNITS");
  RunDialogValues runValues_;
  QString runResults_;
};

}  // namespace loadere2e
