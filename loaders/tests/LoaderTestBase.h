#pragma once
// What both loader designers' tests stand on: a scripted session and user, the loader,
// browser, child-window and name-prompt hooks reset, a field grid of its own and loader
// slot 1 on database SALES.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AppState.h"
#include "BrowserServices.h"
#include "ChildWindows.h"
#include "GridCells.h"
#include "NamePrompts.h"
#include "ScriptedSession.h"
#include "SessionTables.h"
#include "modDataLoad.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class LoaderTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    s.OpenScriptedSession();
    ResetLoaderHooks();
    ResetBrowserHooks();
    ResetChildWindowHooks();
    ResetNamePromptHooks();
    ResetConnectionTables();
    g_strAppType = QStringLiteral("GENERAL");
    g_aLoaderSlots[1] = LoaderSlot{QStringLiteral("NEWLOADER"), QStringLiteral("SALES"), QStringLiteral("LOCAL")};
  }
  void TearDown() override {
    ResetLoaderHooks();
    ResetBrowserHooks();
    ResetChildWindowHooks();
    ResetNamePromptHooks();
    s.CloseScriptedSession();
  }
  static ScriptedReply Text(const std::string& text) {
    return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str(text)));
  }

  ScriptedSession s;
  controls::GridCells grid;
};
