// The main window against its description: menu tree, toolbar, status line, menu states,
// resize rule, drag feedback and toolbar actions.
#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "MainMenus.h"
#include "ShellServices.h"
#include "WindowHelpers.h"
#include "frmControls.h"
#include "mdiTolvar.h"

namespace {

// The menu tree as described, written out independently of the window's own table:
// key, caption, flags (H hidden, O off, C checked, S separator), depth (0 menu, 1 item,
// 2 submenu item).
struct Expected {
  int depth;
  const char* key;
  const char* caption;
  // Letters from H, O, C and S, in no fixed order; an empty string means shown, on, unchecked and
  // not a separator.
  const char* flags;
};
// Rows stand in the order in which Walk meets the actions, since the test pairs them by position:
// a submenu's rows come right after the item that opens it. The numbers in the keys are not
// positions. File items start at 2 and the Window items jump from 3 to 5, so a row must keep its
// index even where a number is skipped.
const Expected kTree[] = {
    {0, "mnuFile", "&File", "O"},
    {1, "mnuFileItem(2)", "&New Database...", "O"},
    {1, "mnuFileItem(3)", "&Attach Database...", "O"},
    {1, "mnuFileItem(4)", "&Detach Database...", "O"},
    {1, "mnuFileItem(5)", "", "S"},
    {1, "mnuFileItem(6)", "S&etup...", "O"},
    {1, "mnuFileItem(7)", "Con&vert...", "O"},
    {1, "mnuFileItem(8)", "", "S"},
    {1, "mnuFileItem(9)", "&Connect to Tolvar...", ""},
    {1, "mnuFileItem(10)", "Disconnec&t from Tolvar...", "O"},
    {1, "mnuFileItem(11)", "", "S"},
    {1, "mnuFileItem(12)", "&Save All", "HO"},
    {1, "mnuFileItem(13)", "", "SH"},
    {1, "mnuFileItem(14)", "E&xit", ""},
    {0, "mnuDictionary", "&Dictionary", "O"},
    {1, "mnuDictItem(0)", "E&xecute...", ""},
    {1, "mnuDictItem(1)", "", "S"},
    {1, "mnuDictItem(2)", "Maintain &Dimension...", ""},
    {1, "mnuDictItem(3)", "Maintain &Measure...", ""},
    {1, "mnuDictItem(4)", "&Define", ""},
    {2, "mnuDfn(0)", "&Dimension...", ""},
    {2, "mnuDfn(1)", "&Formula...", ""},
    {2, "mnuDfn(2)", "&Model...", ""},
    {2, "mnuDfn(3)", "&Program...", ""},
    {2, "mnuDfn(4)", "&Relation...", ""},
    {2, "mnuDfn(5)", "V&alueset...", ""},
    {2, "mnuDfn(6)", "&Variable...", ""},
    {1, "mnuDictItem(5)", "&Edit...", ""},
    {1, "mnuDictItem(6)", "", "S"},
    {1, "mnuDictItem(7)", "Select&ions...", ""},
    {1, "mnuDictItem(8)", "De&fault Relation...", ""},
    {1, "mnuDictItem(9)", "", "S"},
    {1, "mnuDictItem(10)", "&Copy...", ""},
    {1, "mnuDictItem(11)", "&Rename...", ""},
    {1, "mnuDictItem(12)", "De&lete...", ""},
    {1, "mnuDictItem(13)", "", "S"},
    {1, "mnuDictItem(14)", "&Search...", ""},
    {0, "mnuTools", "&Tools", "O"},
    {1, "mnuToolItem(0)", "&Import", ""},
    {2, "mnuImport(0)", "&ASCII...", ""},
    {2, "mnuImport(1)", "&JXF...", ""},
    {2, "mnuImport(2)", "&SQL...", ""},
    {1, "mnuToolItem(1)", "&Export JXF...", ""},
    {1, "mnuToolItem(2)", "&Specify Files...", "H"},
    {1, "mnuToolItem(3)", "&Load Data", "H"},
    {1, "mnuToolItem(4)", "", "S"},
    {1, "mnuToolItem(5)", "SQL &Connections...", ""},
    {1, "mnuToolItem(6)", "SQL &Setup...", ""},
    {1, "mnuToolItem(7)", "", "S"},
    {1, "mnuToolItem(8)", "T&olvar Command...", ""},
    {1, "mnuToolItem(9)", "", "S"},
    {1, "mnuToolItem(10)", "&Quillon Administrator", ""},
    {0, "mnuView", "&View", "O"},
    {1, "mnuAllObjects", "&All Objects", ""},
    {1, "mnuUserVisible", "&User Visible Objects", "C"},
    {1, "mnuSearchResults", "&Search Results", "O"},
    {0, "mnuSys", "&System", "O"},
    {1, "mnuSysItem(0)", "&Language...", ""},
    {1, "mnuSysItem(1)", "&Shutdown Program...", ""},
    {0, "mnuWindow", "&Window", "O"},
    {1, "mnuWinItem(0)", "&Cascade", ""},
    {1, "mnuWinItem(1)", "Tile &Vertical", ""},
    {1, "mnuWinItem(2)", "Tile &Horizontal", ""},
    {1, "mnuWinItem(3)", "&Arrange Icons", ""},
    {1, "mnuWinItem(5)", "", "S"},
    {1, "mnuWinInspect", "&Inspector", ""},
    {0, "mnuHelp", "&Help", "O"},
    {1, "mnuHelpItem(0)", "&Contents...", ""},
    {1, "mnuHelpItem(1)", "&Search For Help On...", ""},
    {1, "mnuHelpItem(2)", "&Obtaining Technical Support...", "H"},
    {1, "mnuHelpItem(3)", "", "S"},
    {1, "mnuHelpItem(4)", "Tolvar Language V&5 Help", ""},
    {1, "mnuHelpItem(5)", "Tolvar Language V&6 Help", ""},
    {1, "mnuHelpItem(6)", "", "S"},
    {1, "mnuHelpItem(7)", "&About Administrator...", ""},
};

struct Walked {
  int depth;
  QAction* action;
};
// Collects actions in pre-order: an item is stored before its submenu is entered. So
// mnuDictItem(4) comes out at depth 1, then mnuDfn(0) to mnuDfn(6) at depth 2, then mnuDictItem(5)
// at depth 1 again. The vector does not own the actions; the window must outlive it.
void Walk(const QList<QAction*>& actions, int depth, std::vector<Walked>& out) {
  for (QAction* a : actions) {
    out.push_back({depth, a});
    if (a->menu()) Walk(a->menu()->actions(), depth + 1, out);
  }
}

// Gives each test a new main window that has its captions but is not shown. Tests that look at
// visibility or real sizes have to call show() themselves.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w = std::make_unique<mdiTolvar>();
    w->LoadCaptions();
  }
  void TearDown() override {
    // The window goes first, then the hooks. Shell() is shared by the whole process, and the hooks
    // a test sets capture that test's locals by reference, so they must be replaced before another
    // test could reach them.
    w.reset();
    Shell() = ShellServices{};
  }
  std::unique_ptr<mdiTolvar> w;
};

TEST_F(MainWindowTest, MenuTreeNamesCaptionsOrderGapsAndDesignFlags) {
  std::vector<Walked> walked;
  Walk(w->menuBar()->actions(), 0, walked);
  // Fatal on purpose: the loop below indexes kTree with the walk's positions, so a differing count
  // would pair wrong rows or run past the table.
  ASSERT_EQ(walked.size(), std::size(kTree));
  for (std::size_t i = 0; i < walked.size(); ++i) {
    const Expected& e = kTree[i];
    QAction* a = walked[i].action;
    const std::string flags = e.flags;
    SCOPED_TRACE(e.key);
    EXPECT_EQ(walked[i].depth, e.depth);
    EXPECT_EQ(a->objectName(), e.key);
    EXPECT_EQ(a->isSeparator(), flags.find('S') != std::string::npos);
    if (!a->isSeparator()) {
      // Separators have an empty caption in the table and their text is left out of the
      // comparison.
      EXPECT_EQ(a->text(), e.caption);
    }
    const bool hidden = flags.find('H') != std::string::npos;
    EXPECT_EQ(a->isVisible(), !hidden);
    // A hidden item is off while hidden; shown, it has its own flag.
    if (hidden) a->setVisible(true);
    // QAction reports a hidden action as disabled, whatever was set on it. Once shown, Save All
    // (HO) must still be off, while Specify Files (H) must turn out to be on.
    EXPECT_EQ(a->isEnabled(), flags.find('O') == std::string::npos);
    if (hidden) a->setVisible(false);
    EXPECT_EQ(a->isChecked(), flags.find('C') != std::string::npos);
    EXPECT_TRUE(a->shortcut().isEmpty());
  }
  EXPECT_EQ(w->windowTitle(), "Quorvex Tolvar Administrator");
  // Items are found by name and index; the gaps stay gaps.
  EXPECT_EQ(w->MenuItem("mnuFileItem", 3)->text(), "&Attach Database...");
  // A skipped index gives a null pointer, not the neighbouring item, so callers that compute an
  // index have to expect null.
  EXPECT_EQ(w->MenuItem("mnuFileItem", 1), nullptr);
  EXPECT_EQ(w->MenuItem("mnuWinItem", 4), nullptr);
  // Submenu items carry their key as object name as well, so Qt's own lookup finds them.
  EXPECT_EQ(w->findChild<QAction*>("mnuDfn(6)")->text(), "&Variable...");
}

TEST_F(MainWindowTest, ToolbarAndStatusLineLayout) {
  // left, top, width, height in pixels (twips / 15); hidden ones marked.
  const struct {
    // Some buttons share a place: 3 and 6 both lie at left 119, 5 and 7 both at 144. At the start
    // 5 is the visible one of its pair, while 3 and 6 are both hidden.
    int left, top, width, height;
    bool visible;
  } places[8] = {
      {6, 3, 24, 21, true},  {31, 3, 24, 21, true},  {56, 3, 24, 21, true},  {119, 3, 24, 21, false},
      {88, 3, 24, 21, true}, {144, 3, 24, 21, true}, {119, 3, 24, 21, false}, {144, 3, 24, 21, false},
  };
  // A child widget counts as invisible until its window is shown, so the visibility checks below
  // need this first.
  w->show();
  for (int i = 0; i < 8; ++i) {
    QToolButton* b = w->findChild<QToolButton*>(QString("cmdTool(%1)").arg(i));
    // Fatal, because the pointer is used right after; it also ties the object name to the same
    // index in the array.
    ASSERT_EQ(b, w->cmdTool[i]);
    EXPECT_EQ(b->geometry(), QRect(places[i].left, places[i].top, places[i].width, places[i].height)) << i;
    EXPECT_EQ(b->isVisible(), places[i].visible) << i;
    EXPECT_TRUE(b->text().isEmpty());
    EXPECT_FALSE(b->icon().isNull());
  }
  EXPECT_EQ(w->pnlToolBar->height(), 27);
  EXPECT_EQ(w->pnlStatus->height(), 22);
  EXPECT_EQ(w->lblMsg->pos(), QPoint(1, 2));
  EXPECT_EQ(w->lblMsg->height(), 18);
  // Top to bottom: toolbar, the client area, the status line.
  EXPECT_LT(w->pnlToolBar->geometry().bottom(), w->mdiArea->geometry().top());
  // QRect::bottom() is top + height - 1, so strips that touch still pass the strict comparison: a
  // toolbar of height 27 at top 0 has bottom 26, and the area may begin at 27.
  EXPECT_LT(w->mdiArea->geometry().bottom(), w->pnlStatus->geometry().top());

  ShowStatus("Starting Administrator.  Please wait...");
  EXPECT_EQ(w->lblMsg->text(), "Starting Administrator.  Please wait...");
  // The word off, in any case, empties the line. It has to be the whole text, which is why
  // "Offline" below is shown as it stands.
  ShowStatus("off");
  EXPECT_EQ(w->lblMsg->text(), "");
  ShowStatus("Offline");
  EXPECT_EQ(w->lblMsg->text(), "Offline");
}

TEST_F(MainWindowTest, WholeMenuStates) {
  const char* tops[] = {"mnuFile", "mnuDictionary", "mnuTools", "mnuView", "mnuSys", "mnuWindow", "mnuHelp"};
  // Packs the enabled flags into one string: seven digits for the menus in the order of tops, a
  // blank, then eight digits for buttons 0 to 7. "1000001 00000100" therefore means File, Help and
  // button 5.
  auto state = [&] {
    std::string s;
    for (const char* t : tops) s += w->MenuItem(t)->isEnabled() ? '1' : '0';
    s += ' ';
    for (QToolButton* b : w->cmdTool) s += b->isEnabled() ? '1' : '0';
    return s;
  };
  DisableMainMenus();
  EXPECT_EQ(state(), "0000000 00000000");
  SetDisconnectedMenus();
  EXPECT_EQ(state(), "1000001 00000100");
  DisableMainMenus();
  SetDisconnectedMenus();  // buttons 6 and 7 keep what they had
  EnableMainMenus();
  // No item count hook is set yet, and that acts like an empty browser: Dictionary, View and
  // button 2 (detach) stay off while the rest is on.
  EXPECT_EQ(state(), "1010111 11011111");
  int items = 3;
  // With three items reported, the same call turns on what was held back above.
  Shell().BrowserItemCount = [&] { return items; };
  EnableMainMenus();
  EXPECT_EQ(state(), "1111111 11111111");
  SetDisconnectedMenus();
  // Buttons 6 and 7 are on here but were off after the first SetDisconnectedMenus, because that
  // call leaves them alone and EnableMainMenus had switched them on in between.
  EXPECT_EQ(state(), "1000001 00000111");

  // The disconnected state moves the view's check mark from Search Results back.
  w->MenuItem("mnuUserVisible")->setChecked(false);
  w->MenuItem("mnuSearchResults")->setChecked(true);
  SetDisconnectedMenus();
  EXPECT_TRUE(w->MenuItem("mnuUserVisible")->isChecked());
  EXPECT_FALSE(w->MenuItem("mnuSearchResults")->isChecked());
  EXPECT_FALSE(w->MenuItem("mnuAllObjects")->isChecked());
}

TEST_F(MainWindowTest, ResizeKeepsTheStatusLabelAlongTheWindow) {
  w->show();
  // The frame's size can be relied on only after the window system has shown the window, and the
  // expected width is computed from it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  w->resize(700, 400);
  QApplication::processEvents();
  const int outer = w->frameGeometry().width();
  // The rule works in twips, 15 to the pixel, on the outer width including the frame, less 140
  // twips. With an outer width of 700 pixels: 700 * 15 - 140 = 10360, and 10360 / 15 = 690.67,
  // rounded to 691.
  EXPECT_EQ(w->lblMsg->width(), qRound((outer * 15 - 140) / 15.0));
  w->showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(w->lblMsg->width(), qRound((w->frameGeometry().width() * 15 - 140) / 15.0));
}

TEST_F(MainWindowTest, BrowserItemsCannotBeDroppedOnTheMainWindow) {
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  // Sends one drag-enter event to the target and tells whether it is still accepted afterwards.
  // sendEvent returns only after the handling is done, so the mime data may live on the stack.
  auto offer = [](QWidget* target, const char* mime) {
    QMimeData data;
    data.setData(mime, "x");
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.acceptProposedAction();  // anything that did not refuse would be taken
    QApplication::sendEvent(target, &enter);
    return enter.isAccepted();
  };
  // The viewport, not the QMdiArea itself, is the widget under the pointer in a scroll area, so
  // the drag is offered there.
  EXPECT_FALSE(offer(w->mdiArea->viewport(), kOutlineDragMime));
  EXPECT_FALSE(offer(w->pnlToolBar, kOutlineDragMime));
  EXPECT_FALSE(offer(w->mdiArea->viewport(), kLabelDragMime));
}

TEST_F(MainWindowTest, ToolbarButtonsCallTheirCommands) {
  QStringList calls;
  Shell().NewDatabase = [&](const QString& where) { calls << "new " + where; };
  Shell().AttachDatabase = [&] { calls << "attach"; };
  Shell().ShowDetachDialog = [&] { calls << "detach"; };
  Shell().SaveAllDatabases = [&] { calls << "save"; };
  Shell().RefreshInspector = [&] { calls << "inspector"; };
  QStringList menu;
  // Stands in for the command dispatcher and notes the key of each command, such as
  // mnuDictItem(14), or the bare name for an item without an index.
  w->MenuCommand = [&](const QString& name, int index) { menu << MenuKey(name, index); };
  // The handler is called directly, so these checks do not depend on a button being shown or
  // enabled.
  for (int i : {0, 1, 2, 3}) w->cmdTool_Click(i);
  EXPECT_EQ(calls, QStringList({"new LOCAL", "attach", "detach", "save"}));

  calls.clear();
  // Both clicks must refresh the inspector and leave its menu item checked; a plain toggle would
  // have cleared the mark on the second click.
  w->cmdTool_Click(4);
  w->cmdTool_Click(4);  // never toggled off here
  EXPECT_EQ(calls, QStringList({"inspector", "inspector"}));
  EXPECT_TRUE(w->MenuItem("mnuWinInspect")->isChecked());

  // 6 and 7 stand for their menu items and do nothing while those are off.
  w->cmdTool_Click(6);  // User Visible is already checked
  w->MenuItem("mnuUserVisible")->setChecked(false);
  w->cmdTool_Click(6);
  w->MenuItem("mnuUserVisible")->setEnabled(false);
  w->cmdTool_Click(6);
  w->cmdTool_Click(7);
  w->MenuItem("mnuDictItem", 14)->setEnabled(false);
  w->cmdTool_Click(7);
  // Five clicks give two commands. Button 6 acts only on the second of its three clicks, when its
  // item is unchecked and on; button 7 acts only on the first of its two. The item's own flag
  // decides: the Dictionary menu above mnuDictItem(14) is itself off in this test.
  EXPECT_EQ(menu, QStringList({"mnuUserVisible", "mnuDictItem(14)"}));

  // A click on a checkable item leaves its check mark to the command.
  menu.clear();
  // Qt flips a checkable action before it reports the trigger, so the window has to take that
  // back. The command here is a stub that sets no mark, hence unchecked is the expected result.
  w->MenuItem("mnuAllObjects")->trigger();
  EXPECT_FALSE(w->MenuItem("mnuAllObjects")->isChecked());
  EXPECT_EQ(menu, QStringList({"mnuAllObjects"}));
}

TEST_F(MainWindowTest, WindowMenuListsTheChildWindowsAndExitCloses) {
  w->show();
  auto* a = w->mdiArea->addSubWindow(new QWidget);
  a->setWindowTitle("Browser");
  a->show();
  auto* b = w->mdiArea->addSubWindow(new QWidget);
  // An ampersand in a menu text marks the access key, so one that belongs to a window's title must
  // be doubled in the list, as expected below.
  b->setWindowTitle("Edit P&1");
  b->show();
  QMenu* menu = w->Menus().Menu("mnuWindow");
  // The list is built when the menu is about to open. The signal is sent by hand because the menu
  // is never really opened here.
  emit menu->aboutToShow();
  QStringList listed;
  // Entries for child windows are told apart by their empty object name; the menu's fixed items
  // have their key there.
  for (QAction* act : menu->actions())
    if (act->objectName().isEmpty() && !act->isSeparator()) listed << act->text();
  EXPECT_EQ(listed, QStringList({"&1 Browser", "&2 Edit P&&1"}));
  emit menu->aboutToShow();  // rebuilt, not appended
  int count = 0;
  for (QAction* act : menu->actions())
    if (act->objectName().isEmpty() && !act->isSeparator()) ++count;
  EXPECT_EQ(count, 2);

  // Exit has its own enabled flag, so triggering it works although the File menu above it is off.
  w->MenuItem("mnuFileItem", 14)->trigger();
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
