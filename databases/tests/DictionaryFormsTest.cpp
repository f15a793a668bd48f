// The dictionary's dialogs driven as a user would, over the scripted server: the name
// box and OK of the copy dialog, Enter in the new-database dialog, the one build of the
// wait window.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "BrowserFixture.h"
#include "DictionaryDialogs.h"
#include "NewDatabase.h"
#include "frmDictChange.h"
#include "frmNewDB.h"
#include "frmWait.h"

namespace {

class DictionaryForms : public BrowserTest {
 protected:
  void TearDown() override {
    ResetDictionaryDialogs();
    BrowserTest::TearDown();
  }
};

TEST_F(DictionaryForms, TheNewNameBoxOfTheCopyDialog) {
  frmDictChange dialog;
  dialog.Fill(DictChangeForm{"Copy", "Copy units...", "&Enter new object name:", "NewObject", "COPY"});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.txtTo->selectedText(), "NewObject");
  EXPECT_TRUE(dialog.cmdOK->isEnabled());
  dialog.txtTo->clear();
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
  QTest::keyClicks(dialog.txtTo, "9x");
  EXPECT_EQ(dialog.txtTo->text(), "x") << "no digit first";
  QTest::keyClicks(dialog.txtTo, "abcdefghijklmnopqrst");
  EXPECT_EQ(dialog.txtTo->text().size(), kMaxObjectNameLength);
  EXPECT_TRUE(dialog.cmdOK->isEnabled());
  // A refused copy keeps the dialog open; Cancel closes it.
  On("Call vdl.DictChange", ScriptedReply::Log("refused\n"));
  QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(ui.messages.last().title, "Copy Error");
  QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(g_bDialogCancelled);
}

TEST_F(DictionaryForms, EnterPressesOkOfTheNewDatabaseDialogAndTheWaitWindowBuildsOnce) {
  objects[QStringLiteral("FRESH")] = {};
  On("show VDL.DBGETNAME", ScriptedReply::Log("FRESH\n"));
  NewDatabaseDialog() = NewDatabaseDialogState{};
  NewDatabaseDialog().tag = "LOCAL";
  NewDatabaseDialog().directory = "/data";
  {
    frmNewDB dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    QTest::keyClicks(dialog.txtDBName, "7.fresh-db");
    EXPECT_EQ(dialog.txtDBName->text(), "freshdb");
    QTest::keyClick(dialog.txtDBName, Qt::Key_Return);
    EXPECT_EQ(SentMatching("Call vdl.DBOp"), QStringList{"Call vdl.DBOp('db new', '/data/freshdb')"});
    EXPECT_FALSE(dialog.isVisible()) << "created: the dialog closed";
    EXPECT_EQ(GetDatabaseLocation("FRESH"), "LOCAL");
  }

  NewDatabaseDialog().project = "P";
  int activations = 0;
  frmWait wait;
  QTimer::singleShot(0, &wait, [&] {
    // Activated again while the build runs: still one build.
    ++activations;
    QEvent again(QEvent::WindowActivate);
    QApplication::sendEvent(&wait, &again);
  });
  wait.exec();
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(SentMatching("Call vdl.dosqlbld").size(), 1);
}

}  // namespace
