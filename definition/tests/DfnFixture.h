/*
 * Runs the definition window in a test with no server and no screen. Every command executed passes
 * through md.onExecute, which strips one quoting level, lets Answer choose a reply and queues it.
 * A test steers the server by filling answers, and the user by setting user, before it opens a
 * window. Much of the window's state lives in globals, so SetUp puts them to known values and
 * TearDown clears the ones that point into the fixture. Tests that need no opening take a laid-out
 * window from Laid and act on it directly.
 */
#pragma once
// The definition window's rules without a window: a scripted client interface that answers
// the window's commands like the server (the default number format, an object's properties,
// the definition command), a browser outline holding two databases, a scripted user whose
// busy levels keep g_bBusy, and a scripted view that plays the user while the window shows.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "AppInit.h"
#include "AppState.h"
#include "BrowserServices.h"
#include "BusyState.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnLayout.h"
#include "DfnState.h"
#include "DfnWindow.h"
#include "OutlineItems.h"
#include "ScriptedSession.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "modBrowser.h"

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The base class records the mode, then ApplyBusyMode carries it out on the busy globals. Tests
// can thus check both the statuses shown and the depth left behind.
class BusyUserInteraction : public ScriptedUserInteraction {
 public:
  void SetBusy(int mode) override {
    ScriptedUserInteraction::SetBusy(mode);
    ApplyBusyMode(mode, {});
  }
};

// ShowModal plays the whole user function and returns, so an opening never waits. Focus is just a
// pointer that tests may set and read. The view holds the form by reference, and the form must
// outlive it.
class ScriptedView : public dfn::IDfnView {
 public:
  ScriptedView(dfn::DfnForm& form, std::function<void(dfn::DfnForm&, ScriptedView&)> user)
      : form_(form), user_(std::move(user)) {}
  void ShowModal() override {
    // The first activation comes before the user's actions, as it would in a window just shown.
    dfn::ActivateDfnForm(form_, true);
    if (user_) user_(form_, *this);
  }
  void Unload() override { unloaded = true; }
  void SetFocus(dfn::Control& c) override { focused = &c; }
  dfn::Control* Focused() override { return focused; }

  bool unloaded = false;
  dfn::Control* focused = nullptr;

 private:
  dfn::DfnForm& form_;
  std::function<void(dfn::DfnForm&, ScriptedView&)> user_;
};

class DfnTest : public ::testing::Test, public ScriptedSession {
 protected:
  void SetUp() override {
    // The process id and the fixture's address keep the folders of tests running at the same time
    // apart.
    rootDir = std::filesystem::temp_directory_path() / ("tolvar-dfn-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(rootDir / "windows");
    ::setenv("TOLVAR_ROOT", rootDir.c_str(), 1);
    OpenScriptedSession();
    SetUserInteraction(&busyUi);
    g_iBusyDepth = 0;
    g_bBusy = false;
    g_strAppType = QStringLiteral("GENERAL");
    g_bGeneralMode = true;
    g_bDynamicSql = false;
    g_bDialogCancelled = false;
    g_bDfnLoading = false;
    g_bDfnChanged = false;
    g_Session.iServerVersion = 0;
    ResetBrowserHooks();
    dfn::ResetDfnHooks();
    ResetConnectionTables();
    g_aAttachedDbs[0] = {QStringLiteral("SALES"), QStringLiteral("LOCAL")};
    g_aAttachedDbs[1] = {QStringLiteral("STOCK"), QStringLiteral("LOCAL")};
    // SALES is the first row of the outline, so the selection set below makes it the browser's
    // database.
    AddDatabase("SALES", {{"Dimension", {"product", "region", "time"}}, {"Variable", {"units"}}});
    AddDatabase("STOCK", {{"Dimension", {"item", "store"}}});
    items.SetListIndex(0);
    window.otlDB = &items;
    g_frmBrowser = &window;
    // One reply is queued for each command, in order, so every command finds its own.
    md.onExecute = [this](const std::string& text) { md.replies.push_back(Answer(Inner(QString::fromStdString(text)))); };
    // The user function is read when a view is made, not here. A test can set it after SetUp, as
    // long as it does so before opening.
    dfn::Hooks().MakeView = [this](dfn::DfnForm& f) { return std::make_unique<ScriptedView>(f, user); };
  }

  void TearDown() override {
    // The browser window is a member of the fixture, so the global pointer must not outlast it.
    g_frmBrowser = nullptr;
    dfn::ResetDfnHooks();
    ResetBrowserHooks();
    CloseScriptedSession();
    g_iBusyDepth = 0;
    g_bBusy = false;
    g_bGeneralMode = true;
    ::unsetenv("TOLVAR_ROOT");
    // With the error code given, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(rootDir, ec);
  }

  // Adds all the browser's folders in their usual order, empty ones too. Objects under a name that
  // is not a browser folder are not added.
  void AddDatabase(const char* name, const std::map<QString, QStringList>& folders) {
    const int db = items.AddItem(QString::fromLatin1(name));
    for (const QString& folder : BrowserFolders()) {
      const int f = items.AddItem(folder, db);
      const auto it = folders.find(folder);
      if (it != folders.end())
        for (const QString& o : it->second) items.AddItem(o, f);
    }
  }



  // A property reply: the heading row, then one row per key and value.
  static ScriptedReply PropertyReply(const std::vector<std::pair<std::string, std::string>>& props) {
    // The key is the third field and the value the fifth: {"LD", "x"} becomes
    // 1>>>FALSE>>>LD>>>label>>>x>>>. The closing >>> is needed, since a row without it is not
    // read.
    std::vector<std::string> rows{"HEADING>>>"};
    for (const auto& [key, value] : props) rows.push_back("1>>>FALSE>>>" + key + ">>>label>>>" + value + ">>>");
    return ScriptedReply::Data(ScriptedBlock::List("PROPERTY", rows));
  }

  ScriptedReply Answer(const QString& command) {
    // The test's answers come before the built-in ones, and the first start that fits wins, in
    // either case of letters. A longer start must therefore stand before a shorter one that also
    // fits.
    for (const auto& [start, reply] : answers)
      if (command.startsWith(start, Qt::CaseInsensitive)) return reply;
    if (command.startsWith(QStringLiteral("Call vdl.GetProperty('TV_MSDEFNUMFMT'")))
      return PropertyReply(defaultFormat);
    if (command.startsWith(QStringLiteral("fetch OBJ(DATABASE 'kelmap')")))
      return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str(packagedDatabase)));
    if (command.startsWith(QStringLiteral("Call VDL.DfnObj("))) {
      // Takes the second and third quoted arguments and answers them as one row, "second,third",
      // as if the definition had succeeded.
      static const QRegularExpression args(QStringLiteral("^Call VDL\\.DfnObj\\('[^']*','([^']*)','([^']*)'"));
      const auto m = args.match(command);
      return ScriptedReply::Data(
          ScriptedBlock::List("OBJECT", {(m.captured(1) + "," + m.captured(2)).toStdString()}));
    }
    // A command that nobody scripted gets an empty reply, with neither data nor a log.
    return ScriptedReply{};
  }

  // A window loaded and laid out for kind and mode, as an opening leaves it before it shows.
  std::unique_ptr<dfn::DfnForm> Laid(const QString& kind, bool define) {
    g_bDefineMode = define;
    g_strDfnObjType = kind;
    auto f = std::make_unique<dfn::DfnForm>();
    dfn::InstallDfnEvents(*f);
    dfn::LoadDfnForm(*f);
    // The name must be in its box before the layout, which builds the EDIT caption from it: "Edit
    // UNITS".
    if (!define) f->SetText(f->txtDfn(0), QStringLiteral("units"));
    dfn::LayoutDfnForm(*f, kind, define ? QStringLiteral("DEFINE") : QStringLiteral("EDIT"));
    return f;
  }

  void WriteWinIni(const std::string& text) { std::ofstream(rootDir / "windows" / "WIN.INI") << text; }

  std::filesystem::path rootDir;
  BusyUserInteraction busyUi;
  controls::OutlineItems items;
  BrowserWindow window;
  // Answers by the start of the command (after the Director's quoting level).
  std::vector<std::pair<QString, ScriptedReply>> answers;
  std::vector<std::pair<std::string, std::string>> defaultFormat{
      {"CURRSYMBOL", "$"},      {"DECIMALDIGITS", "2"},   {"FORMATNEGCURR", "($1)"}, {"FORMATNEGNUM", "-1"},
      {"FORMATPOSCURR", "$1"},  {"FORMATPOSNUM", "1"},    {"ISCURRENCY", "FALSE"},   {"SEPDECIMAL", "."},
      {"SEPTHOUSAND", ","},     {"SHOWLEADZERO", "TRUE"}, {"USETHOUSANDSEP", "TRUE"}};
  // No attached database has this name, so none counts as packaged until a test changes it.
  std::string packagedDatabase = "KELMAP";
  std::function<void(dfn::DfnForm&, ScriptedView&)> user;
};
