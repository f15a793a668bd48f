/*
 * Gives end-to-end tests a common start and finish around the program's global session state.
 * SetUp prepares the files, resets globals and hooks, loads the client library and registers a
 * task, then points the hooks at the fixture's own outline, window and prepared answers. A test
 * calls the program's functions, which come back through those hooks, and reads the outcome with
 * the small query helpers. TearDown closes the session first, then the task, the library and the
 * server. RunPlain and MakeDemo use script sessions separate from the program's own.
 */
#pragma once
// A real personal server in a fresh stand-in root, reached through the real client
// interface library, with the browser model over an outline and no window, and a scripted
// user. The demo database is made on request. Skipped while the programs are not built.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <string>
#include <vector>

#include "AppInit.h"
#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "Connect.h"
#include "ConnectServices.h"
#include "ConnectTestSupport.h"
#include "DatabaseCommands.h"
#include "DemoDatabase.h"
#include "Disconnect.h"
#include "EndSession.h"
#include "OutlineItems.h"
#include "Pds.h"
#include "Profile.h"
#include "ResStrings.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "StartUp.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace endtoend {

using namespace connecttest;

inline QString BinDir() { return QFileInfo(BinPath(QStringLiteral("divoze"))).absolutePath(); }

// Runs command texts in a session of its own, as another client of the server would.
inline bool RunPlain(const std::vector<std::string>& texts, std::string* log = nullptr) {
  // Texts run in order and stop at the first one with no reply or a nonzero outcome: if the second
  // of three fails, the third is not sent, and the first is not undone here. The log is written
  // for such a failure, but stays untouched when the session can't be opened.
  demo::ServerScript s;
  if (!s.Open()) return false;
  for (const std::string& t : texts) {
    const auto reply = s.Run(t);
    if (!reply || reply->outcome != 0) {
      if (log) *log = reply ? reply->log : "no answer";
      return false;
    }
  }
  return true;
}

class RealServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves root_ null, and TearDown still runs after it; that null pointer is how
    // TearDown knows there is nothing to undo.
    if (!HaveServerBinaries()) GTEST_SKIP() << "divoze, libzwmdlr32.so or TVADMIN.DB is not built yet";
    root_ = std::make_unique<StandInRoot>();
    ASSERT_TRUE(QFile::copy(BinPath(QStringLiteral("TVADMIN.DB")), root_->ProgramDir() + "/TVADMIN.DB"));
    platform::win::WritePrivateProfileString("Tolvar", "ServerPrompt", "-1", ZadminIniPath().toStdString());

    g_Session = SessionState{};
    g_Exec = ExecuteState{};
    g_bCursorValid = false;
    g_bGeneralMode = true;
    g_strAppType = QStringLiteral("GENERAL");
    g_bConnected = g_bServerStarted = g_bTvadminAttached = false;
    // The resets must come before the assignments below, or they would discard the hooks this
    // fixture installs.
    ResetServices();
    ResetConnectHooks();
    ResetAppInitHooks();
    ResetBrowserHooks();
    ResetEndSessionHooks();
    SetUserInteraction(&ui_);
    ASSERT_EQ(LoadMdlinkLibrary(), -1);
    ASSERT_EQ(Mdlink().MdTaskInit("ZAdmin", 0, 0, 0, 0), 1);
    // Set after both assertions have passed, so TearDown destroys a task that was really
    // initialised.
    g_bTaskInitialised = true;

    // The browser window as the windows wire it, with an outline and no widget.
    ConnectServices& c = ConnectHooks();
    c.CreateBrowser = [this] {
      items_ = std::make_unique<controls::OutlineItems>();
      items_->onExpand = [](int i) { BrowserExpandNotification(i); };
      window_ = std::make_unique<BrowserWindow>();
      // The window borrows the outline, which items_ owns. It starts hidden until the
      // ShowBrowserOutline hook shows it.
      window_->otlDB = items_.get();
      items_->SetVisible(false);
      g_frmBrowser = window_.get();
    };
    c.UpdateBrowserStatus = [] { UpdateBrowserStatus(); };
    c.InitApplication = [] {
      InitApplication();
      // Read after InitApplication has run, so the caller gets the state that the start left
      // behind.
      return g_bSystemDbsAttached;
    };
    c.ShowBrowserOutline = [] {
      if (g_frmBrowser) g_frmBrowser->otlDB->SetVisible(true);
    };
    AppInitServices& a = AppInitHooks();
    a.AddDatabaseToBrowser = [](const QString& name, const QString& location) {
      // A modifiable copy, so that a change made to it stays out of the caller's string.
      QString loc = location;
      AddDatabaseToBrowser(name, loc);
    };
    a.BrowserOutline = [] { return g_frmBrowser ? g_frmBrowser->otlDB : nullptr; };
    a.Disconnect = [] { return Disconnect(); };
    BrowserServices& b = BrowserHooks();
    b.ChooseFile = [this](const QString&, const QString&, const QString&, unsigned, const QString&) { return chosen_; };
    b.ShowPasswordDialog = [this] {
      ++passwordDialogs_;
      // Each dialog uses up one entry of typed_. With two entries, a third dialog gets a null
      // string.
      g_strDbPassword = typed_.isEmpty() ? QString() : typed_.takeFirst();
    };
    // Clears the global pointer alone; items_ lives on, so Texts can still be read after the
    // browser is unloaded.
    b.UnloadBrowser = [] { g_frmBrowser = nullptr; };
    EndSessionHooks().Disconnect = [] { return Disconnect(); };
  }

  void TearDown() override {
    if (!root_) return;
    // Closing the session needs the task and the library, so it comes before both are released.
    if (g_Session.hSession != 0) CloseSession();
    if (g_bTaskInitialised) Mdlink().MdTaskDestroy();
    g_bTaskInitialised = false;
    FreeMdlinkLibrary();
    g_frmBrowser = nullptr;
    server_.Stop();
    StopKnownPersonalServer();
    // ui_ is a member of this fixture, so the global pointer to it must be dropped before the
    // fixture is destroyed.
    SetUserInteraction(nullptr);
    ResetConnectHooks();
    ResetAppInitHooks();
    ResetBrowserHooks();
    ResetEndSessionHooks();
  }

  // The demo database in the personal server's home, made by a server that ends again.
  void MakeDemo() {
    // A failed assertion here leaves this helper but not the calling test. On success server_ is
    // not stopped here; StopServer or TearDown does that.
    ASSERT_TRUE(server_.StartPersonal());
    demo::ServerScript s;
    ASSERT_TRUE(s.Open());
    std::string message;
    ASSERT_EQ(demo::MakeDemoDatabase(s, message), demo::DemoResult::Made) << message;
  }
  void StopServer() { server_.Stop(); }

  QStringList Texts() const {
    QStringList out;
    // items_ is null until the CreateBrowser hook has run, so this must not be called earlier.
    for (int i = 0; i < items_->ListCount(); ++i) out << items_->FullPath(i);
    return out;
  }
  QStringList Folder(const QString& db, const QString& folder) const {
    QStringList names;
    GetFolderObjects(db, folder, names);
    return names;
  }
  QStringList MessageTexts() const {
    QStringList out;
    for (const auto& m : ui_.messages) out << m.text;
    return out;
  }

  std::unique_ptr<StandInRoot> root_;
  ServerProcess server_;
  ScriptedUserInteraction ui_;
  // Declared before window_ and therefore destroyed after it, so the window's borrowed outline
  // pointer stays valid for the window's whole life.
  std::unique_ptr<controls::OutlineItems> items_;
  std::unique_ptr<BrowserWindow> window_;
  QString chosen_;
  QStringList typed_;
  int passwordDialogs_ = 0;
};

}  // namespace endtoend
