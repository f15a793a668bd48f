/*
 * Tests the registry that gives each child window a numbered slot in the table of its kind, and
 * the closing of all windows that belong to one database. A slot records the database selected at
 * registration; a window carries its kind and slot number, and closing goes from window to slot to
 * database. The walk reaches windows only through hooks, which are filled here first by a fake
 * list and then by a real QMdiArea. Tables, hooks and the cancel flag are global, so the fixture
 * resets them before each test.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "AppState.h"
#include "ChildWindows.h"
#include "ChildWindowsQt.h"
#include "SessionTables.h"

namespace {

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConnectionTables();
    // Two entries mean that index 0 is left unused and slot 1 is free from the start.
    g_aTableSlots = QVector<TableSlot>(2);
    ResetChildWindowHooks();
    // The hook reads the member at each call, so a test switches databases by assigning to
    // selected. It captures the fixture, which is why TearDown resets the hooks.
    ChildWindowHooks().SelectedDatabase = [this] { return selected; };
    g_bDialogCancelled = false;
  }
  void TearDown() override { ResetChildWindowHooks(); }
  QString selected = "SALES";
};

// RegisterChildWindow writes to its arguments and so needs variables; taking them by value here
// lets tests pass literals.
int Register(QString name, QString kind) { return RegisterChildWindow(name, kind); }

}  // namespace

TEST_F(Registry, SlotsStartAtOneGrowByOneAndAreReused) {
  QString name = "NewLoader";
  QString kind = "dataload";
  EXPECT_EQ(RegisterChildWindow(name, kind), 1);
  EXPECT_EQ(name, "NEWLOADER");  // the caller's variables come back upper case
  EXPECT_EQ(kind, "DATALOAD");
  EXPECT_EQ(Register("NewLoader", "DATALOAD"), 2);
  EXPECT_EQ(Register("NewLoader", "DATALOAD"), 3);
  // Three windows and the unused index 0 make four entries.
  EXPECT_EQ(g_aLoaderSlots.size(), 4);
  EXPECT_EQ(g_aLoaderSlots[3].strDatabase, "SALES");
  // An empty name marks a slot as free, and the next registration takes it instead of growing the
  // table to slot 4.
  g_aLoaderSlots[1].strName.clear();  // a text loader window unloaded
  EXPECT_EQ(Register("NewLoader", "DATALOAD"), 1);

  selected = "BUDGET";
  EXPECT_EQ(Register("report", "EDITOR"), 1);
  EXPECT_EQ(g_aEditorSlots[1].strObject, "REPORT");
  EXPECT_EQ(g_aEditorSlots[1].strDatabase, "BUDGET");
  EXPECT_EQ(g_aEditorSlots[1].strContext, "LOCAL");
  EXPECT_EQ(g_aEditorSlots[1].bDirty, 0);
  EXPECT_EQ(Register("units", "variable"), 1);
  EXPECT_EQ(g_aTableSlots[1].strKind, "VARIABLE");
  // Slot 1 is taken and the table had two entries, so this one has to be added.
  EXPECT_EQ(Register("sales", "VARIABLE"), 2);  // data tables grow too
}

namespace {

// Open windows as the registry sees them; an editor may refuse to close.
struct FakeWindows {
  struct Window {
    ChildWindowInfo info;
    bool refuses = false;
    QString name;
  };
  QList<Window> windows;
  QStringList unloaded;
  // The hooks capture this object, so it must stay alive for as long as they are called.
  void Install() {
    ChildWindowHost& h = ChildWindowHooks();
    h.Count = [this] { return static_cast<int>(windows.size()); };
    h.Info = [this](int i) { return windows.at(i).info; };
    h.Unload = [this](int i) {
      // A refusal leaves the window in the list and is reported only through the global flag.
      if (windows.at(i).refuses) {
        g_bDialogCancelled = true;
        return;
      }
      // The name is noted before the removal, which shifts the later windows down by one index.
      unloaded << windows.at(i).name;
      windows.removeAt(i);
    };
  }
};

}  // namespace

// Of six windows only loaderA and editorA go. loaderB is a loader too, but its slot 2 belongs to
// BUDGET. The inspector's tag "1" equals a used slot number, yet its kind is not one that is
// closed, and the last entry repeats loaderA's tag but is not a child. Four remain.
TEST_F(Registry, ClosingADatabasesWindowsLeavesOtherDatabasesAndOtherKindsOpen) {
  const int loaderA = Register("NewLoader", "DATALOAD");
  const int editorA = Register("REPORT", "EDITOR");
  selected = "BUDGET";
  const int loaderB = Register("NewLoader", "DATALOAD");
  FakeWindows fake;
  fake.windows = {{{true, "", "BROWSER"}, false, "browser"},
                  {{true, QString::number(loaderA), "DATALOAD"}, false, "loaderA"},
                  {{true, QString::number(loaderB), "DATALOAD"}, false, "loaderB"},
                  {{true, QString::number(editorA), "EDITOR"}, false, "editorA"},
                  {{true, "1", "INSPECTOR"}, false, "inspector"},
                  {{false, QString::number(loaderA), "DATALOAD"}, false, "not a child"}};
  fake.Install();
  CloseDatabaseWindows("SALES");
  EXPECT_EQ(fake.unloaded, (QStringList{"loaderA", "editorA"}));
  EXPECT_FALSE(g_bDialogCancelled);
  EXPECT_EQ(fake.windows.size(), 4);
}

// Both editors belong to SALES, so only the first one's refusal can keep the second open.
TEST_F(Registry, ARefusingEditorStopsTheWalk) {
  const int first = Register("P1", "EDITOR");
  const int second = Register("P2", "EDITOR");
  FakeWindows fake;
  fake.windows = {{{true, QString::number(first), "EDITOR"}, true, "P1"},
                  {{true, QString::number(second), "EDITOR"}, false, "P2"}};
  fake.Install();
  CloseDatabaseWindows("SALES");
  EXPECT_TRUE(g_bDialogCancelled);
  EXPECT_TRUE(fake.unloaded.isEmpty());  // the second editor was not asked
  EXPECT_EQ(fake.windows.size(), 2);
}

namespace {

// An MDI child with the registry's properties; an editor with unsaved text refuses a close.
class RegisteredWindow : public QLabel {
 public:
  RegisteredWindow(const QString& kind, int slot, bool refuses) : m_refuses(refuses) {
    setProperty("FormType", kind);
    setProperty("Tag", QString::number(slot));
  }
  bool byCode = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The property is read during the close itself, so the test sees it as it stood at that
    // moment.
    byCode = property("UnloadByCode").toBool();
    if (m_refuses) {
      g_bDialogCancelled = true;
      // Ignoring the event keeps the window open.
      event->ignore();
      return;
    }
    event->accept();
  }

 private:
  bool m_refuses;
};

}  // namespace

TEST_F(Registry, TheMdiHostClosesRegisteredChildWindowsByCode) {
  QMdiArea area;
  const int loader = Register("NewLoader", "DATALOAD");
  const int editor = Register("P1", "EDITOR");
  auto* loaderWindow = new RegisteredWindow("DATALOAD", loader, false);
  auto* editorWindow = new RegisteredWindow("EDITOR", editor, true);
  area.addSubWindow(loaderWindow)->show();
  area.addSubWindow(editorWindow)->show();
  area.addSubWindow(new QLabel("browser"))->show();
  InstallMdiChildWindowHost(&area);
  // The plain label counts as well, although it carries no registry properties.
  EXPECT_EQ(ChildWindowHooks().Count(), 3);
  CloseDatabaseWindows("SALES");
  EXPECT_TRUE(loaderWindow->byCode);
  EXPECT_TRUE(g_bDialogCancelled);  // the editor refused
  EXPECT_EQ(ChildWindowHooks().Count(), 2);
  // With the loader gone, the editor has moved up to index 0.
  EXPECT_EQ(ChildWindowHooks().Info(0).formType, "EDITOR");
  // The host is removed while the area, a local variable, still exists.
  InstallMdiChildWindowHost(nullptr);
}
