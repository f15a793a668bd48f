// The browser window, the password dialog and the detach dialog, driven as a user would,
// over the scripted server of the model tests.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AppInit.h"
#include "BrowserFixture.h"
#include "BrowserWindows.h"
#include "Connect.h"
#include "ConnectServices.h"
#include "EndSession.h"
#include "MenuCommands.h"
#include "ShellServices.h"
#include "mdiTolvar.h"
#include "DatabaseCommands.h"
#include "FormPlacement.h"
#include "Outline.h"
#include "frmClose.h"
#include "frmDBBrowser.h"
#include "frmDBPassword.h"

namespace {

// Runs the real frmDBBrowser inside an MDI area while the base fixture's scripted server supplies
// the data. The base's stand-alone outline stays empty here, so tests must go through Items() and
// not the inherited items.
class BrowserWindowTest : public BrowserTest {
 protected:
  void SetUp() override {
    // Has to come first: the base points g_frmBrowser at its own window and resets the hooks,
    // which would undo the wiring below.
    BrowserTest::SetUp();
    // Filled before AddDatabase, because the scripted db.GetObj answers are read from this table
    // while the fill runs.
    objects[QStringLiteral("SALES")] = {{QStringLiteral("Dimension"), {"product", "time"}},
                                        {QStringLiteral("Variable"), {"units"}}};
    // The subwindow takes the form over, so it is destroyed with the area and nothing here deletes
    // it.
    form = new frmDBBrowser;
    sub = area.addSubWindow(form);
    area.resize(800, 600);
    area.show();
    sub->setGeometry(0, 0, TwipsToPixels(4300), 500);
    sub->show();
    // From here the model writes into the form's state; a database added earlier would land in the
    // base's outline.
    g_frmBrowser = &form->State();
    AddDatabase(QStringLiteral("SALES"));
    form->otlDB->Items().SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Records the path of the selected item in place of starting a drag, so a test can count drags
    // and see what each would carry.
    previousStarter = controls::Outline::SetDragStarter([this](controls::Outline& o) {
      drags << o.Items().FullPath(o.Items().ListIndex());
    });
  }
  // The starter is static and would outlive the test. The form lives until the area member is
  // destroyed, after this method, so g_frmBrowser is cleared while it still points at something.
  void TearDown() override {
    controls::Outline::SetDragStarter(previousStarter);
    g_frmBrowser = nullptr;
    BrowserTest::TearDown();
  }
  controls::OutlineItems& Items() { return form->otlDB->Items(); }
  // Gives a point in the item's row, 50 pixels in and half a row down. The parent is opened first
  // because the rectangle is read afterwards, when the row has its place. The path must exist in
  // the outline.
  QPoint At(const QString& path) {
    const int i = IndexOf(path);
    form->otlDB->Items().SetExpand(form->otlDB->Items().Parent(i), true);
    return form->otlDB->ItemRect(i).topLeft() + QPoint(50, form->otlDB->RowHeight() / 2);
  }
  // Hides the fixture's IndexOf, which would search the unused stand-alone outline and find
  // nothing. Gives -1 when no item has exactly this path.
  int IndexOf(const QString& path) {
    for (int i = 0; i < Items().ListCount(); ++i) {
      if (Items().FullPath(i) == path) return i;
    }
    return -1;
  }

  QMdiArea area;
  frmDBBrowser* form = nullptr;
  QMdiSubWindow* sub = nullptr;
  QStringList drags;
  controls::Outline::DragStarter previousStarter;
};

}  // namespace

TEST_F(BrowserWindowTest, LoadsWithItsKindCaptionAndPictures) {
  EXPECT_EQ(form->property("FormType").toString(), "BROWSER");
  EXPECT_EQ(form->otlDB->Tag(), "BROWSER");
  EXPECT_EQ(sub->windowTitle(), "Database Browser (User Visible)");
  EXPECT_FALSE(form->otlDB->Picture(QStringLiteral("Dimension")).isNull());
  // Nothing has been clicked yet: adding the database alone has to bring the status panel up to
  // date.
  EXPECT_EQ(form->lblDB[0]->text(), "SALES");
}

// The threshold is in twips and the mouse moves in pixels, at 15 twips to the pixel: 3 pixels make
// 45 and stay below 50, 4 make 60 and pass it.
TEST_F(BrowserWindowTest, ADragStartsFromAnObjectOnlyPastFiftyTwips) {
  QWidget* vp = form->otlDB->viewport();
  int inspections = 0;
  BrowserHooks().RefreshInspector = [&] { ++inspections; };
  const QPoint object = At("\\SALES\\Dimension\\product");
  QTest::mousePress(vp, Qt::LeftButton, {}, object);
  EXPECT_EQ(form->lblDB[1]->text(), "product");
  EXPECT_EQ(inspections, 1);  // one answer to the press, not one per notification
  // Built by hand to fix the exact offset and to report the left button as held: no button
  // changed, but the left one is down.
  QMouseEvent near(QEvent::MouseMove, QPointF(object + QPoint(3, 0)), QPointF(vp->mapToGlobal(object + QPoint(3, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &near);  // 45 twips
  EXPECT_TRUE(drags.isEmpty());
  QMouseEvent far(QEvent::MouseMove, QPointF(object + QPoint(4, 0)), QPointF(vp->mapToGlobal(object + QPoint(4, 0))),
                  Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &far);  // 60 twips
  // A second move past the threshold within the same press must not start another drag, so the
  // list below holds one path.
  QApplication::sendEvent(vp, &far);
  EXPECT_EQ(drags, (QStringList{"\\SALES\\Dimension\\product"}));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, object + QPoint(4, 0));

  const QPoint folder = At("\\SALES\\Variable");
  QTest::mousePress(vp, Qt::LeftButton, {}, folder);
  // 30 pixels are 450 twips, far past the threshold, so only the kind of item can be what prevents
  // the drag.
  QMouseEvent away(QEvent::MouseMove, QPointF(folder + QPoint(0, 30)), QPointF(vp->mapToGlobal(folder + QPoint(0, 30))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &away);
  EXPECT_EQ(drags.size(), 1);
}

TEST_F(BrowserWindowTest, RightClickPopsUpTheDictionaryMenuOnlyWhileConnected) {
  int popups = 0;
  BrowserHooks().PopupDictionaryMenu = [&] { ++popups; };
  QWidget* vp = form->otlDB->viewport();
  g_bConnected = false;
  QTest::mouseClick(vp, Qt::RightButton, {}, At("\\SALES\\Dimension"));
  EXPECT_EQ(popups, 0);
  g_bConnected = true;
  QTest::mouseClick(vp, Qt::RightButton, {}, At("\\SALES\\Dimension\\time"));
  EXPECT_EQ(popups, 1);
  // The right press also selects the item, so the menu applies to what was clicked and not to the
  // earlier selection.
  EXPECT_EQ(form->lblDB[1]->text(), "time");
}

TEST_F(BrowserWindowTest, DoubleClickOpensObjectsButNotFolders) {
  // Opening an object first asks the server for its type; without this rule the scripted reply
  // would be empty.
  On(QStringLiteral("call vdl.Obj"), ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str("VARIABLE"))));
  QWidget* vp = form->otlDB->viewport();
  QTest::mouseDClick(vp, Qt::LeftButton, {}, At("\\SALES\\Dimension"));
  EXPECT_EQ(edits, 0);
  QTest::mouseDClick(vp, Qt::LeftButton, {}, At("\\SALES\\Variable\\units"));
  EXPECT_EQ(edits, 1);
  // A single query for both double-clicks shows that the folder was turned away before anything
  // was sent.
  EXPECT_EQ(SentMatching("call vdl.Obj"), (QStringList{"call vdl.Obj('TYPE','units')"}));
  // The busy level and the event flag must be back at rest, or later clicks would find the window
  // still occupied.
  EXPECT_EQ(ui.busyLevel, 0);
  EXPECT_FALSE(form->State().m_bInEvent);
}

TEST_F(BrowserWindowTest, SmallSizesSnapBackInTheNormalState) {
  // Both sides are below the minimum of 2000 by 1000 twips, roughly 133 by 67 pixels.
  sub->resize(50, 40);
  QApplication::processEvents();
  EXPECT_EQ(sub->size(), QSize(TwipsToPixels(2000), TwipsToPixels(1000)));
  EXPECT_GT(form->otlDB->height(), 0);
  EXPECT_EQ(form->pnlDB->height(), TwipsToPixels(312));
}

TEST_F(BrowserWindowTest, TheUsersCloseAsksToDisconnect) {
  // The scripted answer to the question; No must leave both the window and the connection as they
  // were.
  ui.answers = {MsgAnswer::No};
  sub->close();
  QApplication::processEvents();
  EXPECT_TRUE(sub->isVisible());
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "Do you really want to disconnect ?");
  EXPECT_TRUE(g_bConnected);
}

// The cases share one outline and run in order. Each detaches a database, and the next round adds
// back whichever is absent before it selects its item.
TEST_F(BrowserWindowTest, DetachingTheSelectedDatabaseSelectsADatabaseItem) {
  objects[QStringLiteral("BUDGET")] = {{QStringLiteral("Variable"), {"costs"}}};
  const auto current = [this] { return Items().FullPath(Items().ListIndex()); };
  AddDatabase(QStringLiteral("BUDGET"));
  struct Case {
    const char* selected;
    const char* detached;
    const char* after;
  } cases[] = {
      {"\\BUDGET", "BUDGET", "\\SALES"},  // the last database: the one before it
      {"\\SALES\\Variable\\units", "SALES", "\\BUDGET"},  // the database now in its place
      {"\\BUDGET\\Variable\\costs", "SALES", "\\BUDGET\\Variable\\costs"},  // elsewhere: kept
  };
  for (const Case& c : cases) {
    if (IndexOf("\\SALES") < 0) AddDatabase(QStringLiteral("SALES"));
    if (IndexOf("\\BUDGET") < 0) AddDatabase(QStringLiteral("BUDGET"));
    // Called for its side effect only; the point is not used.
    At(c.selected);  // opens its folder
    Items().SetListIndex(IndexOf(c.selected));
    DetachDatabase(QString::fromLatin1(c.detached));
    ASSERT_GE(Items().ListIndex(), 0) << c.selected;
    EXPECT_EQ(current(), c.after) << c.selected;
    EXPECT_TRUE(Items().IsShown(Items().ListIndex())) << c.selected;
    // The path starts with a backslash, so field 0 is empty and field 1 is the database:
    // "\BUDGET\Variable\costs" gives "BUDGET".
    const QString db = QString::fromLatin1(c.after).section('\\', 1, 1);
    EXPECT_EQ(form->lblDB[0]->text(), db) << c.selected;
  }
}

// Needs no session: the dialog takes the database name from g_strPasswordDatabase and leaves its
// result in g_strDbPassword.
TEST(PasswordDialog, OkWaitsForAPasswordAndDigitsCannotLeadIt) {
  g_strPasswordDatabase = QStringLiteral("C:/DATA/SECRET.DB");
  frmDBPassword dialog;
  dialog.show();
  EXPECT_EQ(dialog.lblName[1]->text(), "C:/DATA/SECRET.DB");
  EXPECT_EQ(dialog.windowTitle(), "Database Password");
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
  dialog.txtPassword->setFocus();
  // The 9 is dropped because it would lead the password; the 1 is kept because letters precede it.
  // Three characters remain, hence three asterisks.
  QTest::keyClicks(dialog.txtPassword, "9ab1");
  EXPECT_EQ(dialog.txtPassword->text(), "ab1");
  EXPECT_EQ(dialog.txtPassword->displayText(), "***");
  EXPECT_TRUE(dialog.cmdOK->isEnabled());
  dialog.txtPassword->clear();
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
  QTest::keyClicks(dialog.txtPassword, "Open.Sesame");
  QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
  EXPECT_EQ(g_strDbPassword, "Open.Sesame");
  // The field is emptied once the password has been handed over.
  EXPECT_EQ(dialog.txtPassword->text(), "");

  frmDBPassword again;
  again.show();
  QTest::keyClicks(again.txtPassword, "x");
  again.close();  // the control menu's close is a Cancel
  // Neither the typed "x" nor the "Open.Sesame" left by the first dialog may survive a Cancel.
  EXPECT_EQ(g_strDbPassword, "");
  g_strPasswordDatabase.clear();
}

TEST_F(BrowserWindowTest, TheDetachDialogPreselectsAndDetachesWhatIsChosenOnYes) {
  AddDatabase(QStringLiteral("BUDGET"));
  Items().SetListIndex(IndexOf("\\BUDGET"));
  // Used in the order of the questions: Yes for SALES, No for BUDGET.
  ui.answers = {MsgAnswer::Yes, MsgAnswer::No};
  QStringList preselected;
  BrowserHooks().ShowDetachDialog = [&](const QStringList& names, const QList<int>& selected) {
    // Queued before ShowModal because that call blocks; the timer fires inside the dialog's own
    // event loop, when it is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<frmClose*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      for (int i = 0; i < dialog->lstDB->count(); ++i) {
        if (dialog->lstDB->item(i)->isSelected()) preselected << dialog->lstDB->item(i)->text();
      }
      // Adds row 0, SALES, to the selection. BUDGET stays selected, so both databases are asked
      // about.
      dialog->lstDB->item(0)->setSelected(true);
      QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    frmClose::ShowModal(nullptr, names, selected);
  };
  ShowDetachDialog();
  EXPECT_EQ(preselected, (QStringList{"BUDGET"}));
  EXPECT_EQ(Messages(), (QStringList{"Detach database SALES?", "Detach database BUDGET?"}));
  QStringList left;
  GetAttachedDatabases(left);
  EXPECT_EQ(left, (QStringList{"BUDGET"}));
  EXPECT_EQ(IndexOf("\\SALES"), -1);
}

namespace {

// Tests the main window together with the installed browser windows and menu commands, where
// BrowserWindowTest uses the form alone.
class MainWindowWiring : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // The base sets a browser, but the program has none before its first connection.
    g_frmBrowser = nullptr;
    // As the program starts: the windows are installed, then the main window is made.
    InstallBrowserWindows();
    main = std::make_unique<mdiTolvar>();
    main->LoadCaptions();
    main->show();
  }
  // The main window goes first, while the hooks it may call are still in place. The rest is global
  // state that would otherwise reach the next test; the base closes the scripted session last.
  void TearDown() override {
    main.reset();
    mdiTolvar::CreatedHooks().clear();
    controls::Outline::SetDragStarter(nullptr);
    ResetEndSessionHooks();
    ResetAppInitHooks();
    ResetConnectHooks();
    ResetChildWindowHooks();
    Shell() = ShellServices{};
    ResetMenuHooks();
    g_bConnecting = false;
    g_bTaskInitialised = false;
    BrowserTest::TearDown();
  }
  std::unique_ptr<mdiTolvar> main;
};

}  // namespace

TEST_F(MainWindowWiring, AViewSwitchLeavesASelectionAndANewBrowserTakesTheViewsCaption) {
  InstallMenuCommands();
  objects[QStringLiteral("SALES")] = {{QStringLiteral("Dimension"), {"product"}}, {QStringLiteral("Variable"), {"units"}}};
  // Makes the browser through the hook a connection uses, so that the installed wiring is tested
  // too.
  ConnectHooks().CreateBrowser();
  ASSERT_NE(BrowserForm(), nullptr);
  AddDatabase(QStringLiteral("SALES"));
  // Refers into the present form, so it must not be used once UnloadBrowser has run.
  controls::OutlineItems& o = BrowserForm()->otlDB->Items();
  const auto path = [&o](const QString& p) {
    for (int i = 0; i < o.ListCount(); ++i)
      if (o.FullPath(i) == p) return i;
    return -1;
  };
  // The folder is opened before its object is selected, so the selection starts out in view.
  o.SetExpand(path("\\SALES\\Variable"), true);
  o.SetListIndex(path("\\SALES\\Variable\\units"));

  main->ChooseMenuItem("mnuAllObjects");
  EXPECT_EQ(o.FullPath(o.ListIndex()), "\\SALES\\Variable\\units") << "the selection is kept, in view";
  EXPECT_TRUE(o.IsShown(o.ListIndex()));
  EXPECT_TRUE(main->MenuItem("mnuView")->isEnabled());
  EXPECT_TRUE(main->MenuItem("mnuDictionary")->isEnabled());
  EXPECT_EQ(BrowserForm()->lblDB[1]->text(), "units");

  // Straight back; an object the new view no longer lists gives way to the first item.
  objects[QStringLiteral("SALES")][QStringLiteral("Variable")] = {};
  // Drops the commands of the first switch, so that first() below finds the one sent by this
  // switch.
  md.sent.clear();
  main->ChooseMenuItem("mnuUserVisible");
  EXPECT_EQ(SentMatching("vdl.view").first(), "vdl.view = 'USER'");
  EXPECT_TRUE(main->MenuItem("mnuUserVisible")->isChecked());
  EXPECT_EQ(o.ListIndex(), 0);
  EXPECT_TRUE(main->MenuItem("mnuView")->isEnabled());

  // A browser made while All Objects is checked (a new connection) says so.
  main->ChooseMenuItem("mnuAllObjects");
  BrowserHooks().UnloadBrowser();
  ConnectHooks().CreateBrowser();
  ASSERT_NE(BrowserForm(), nullptr);
  // The caption is shown by the MDI subwindow, which is the form's parent.
  EXPECT_EQ(BrowserForm()->parentWidget()->windowTitle(), "Database Browser (All Objects)");
}

TEST_F(MainWindowWiring, TheViewMarksAreTheMenuItemsAndTheCloseRulesHold) {
  EXPECT_TRUE(IsViewChecked(BrowserView::UserVisible));
  // Set through the model's function and read back from the menu item: the check mark itself holds
  // the view.
  SetViewChecked(BrowserView::AllObjects, true);
  EXPECT_TRUE(main->MenuItem("mnuAllObjects")->isChecked());

  // Refused while a connection is being made: the main window's own close event, before any
  // event has run and before any browser window was made.
  g_bConnecting = true;
  g_bTaskInitialised = true;
  main->close();
  EXPECT_TRUE(main->isVisible());
  // A refused close must leave the task alive, since the connection being made still needs it.
  EXPECT_TRUE(md.CallsOf("MdTaskDestroy").empty());

  // Without a session the task is destroyed and the window goes.
  g_bConnecting = false;
  // The base fixture starts out connected, so this has to be cleared to reach the case without a
  // session.
  g_bConnected = false;
  main->close();
  QApplication::processEvents();
  EXPECT_FALSE(main->isVisible());
  // Exactly one call: the refused close added none, and the accepted one did not destroy the task
  // twice.
  EXPECT_EQ(md.CallsOf("MdTaskDestroy").size(), 1u);
}
