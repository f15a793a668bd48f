// The choosers of the personal server: the common Open dialog behind ChooseFile and the
// local directory chooser frmBrowse.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ChooseFile.h"
#include "CommonDialog.h"
#include "MenusFixture.h"
#include "ModalSteps.h"
#include "frmBrowse.h"
#include "frmremdirRules.h"

namespace {

// The current directory belongs to the whole process, so it is saved here and put back in
// TearDown, before the temporary directory is removed with the fixture. The base path is canonical
// because the current directory is reported with links resolved, and the tests compare the two as
// text.
class menus_LocalChoosers : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("one/two"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("other"));
    base = QDir(dir.path()).canonicalPath();
    saved = QDir::currentPath();
    QDir::setCurrent(base);
  }
  void TearDown() override {
    QDir::setCurrent(saved);
    DirectoryTargetHooks() = DirectoryTargets{};
    // The hook refers to local variables of the test, so it must not stay installed after it.
    controls::CommonDialog::SetOpenHook(nullptr);
    MenusTest::TearDown();
  }
  QTemporaryDir dir;
  QString base, saved;
};

TEST_F(menus_LocalChoosers, ChooseFileShowsTheOpenDialogOnThePersonalServer) {
  controls::CommonDialog seen;
  QFile file(base + "/a.db");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  std::optional<QString> answer = base + "/a.db";
  // The hook takes the place of the dialog: it copies the settings ChooseFile made and returns the
  // answer. An empty optional stands for Cancel.
  controls::CommonDialog::SetOpenHook([&](const controls::CommonDialog& d) {
    seen.MaxFileSize = d.MaxFileSize;
    seen.Flags = d.Flags;
    seen.DialogTitle = d.DialogTitle;
    seen.Filter = d.Filter;
    seen.FileName = d.FileName;
    return answer;
  });
  EXPECT_EQ(ChooseFile("LOCAL", "", "Attach Database", "Databases (*.db)|*.db", 4100), base + "/a.db");
  // The size is set by ChooseFile itself; flags, title and filter are passed on from its
  // arguments.
  EXPECT_EQ(seen.MaxFileSize, 768);
  EXPECT_EQ(seen.Flags, 4100u);
  EXPECT_EQ(seen.DialogTitle, "Attach Database");
  EXPECT_EQ(seen.Filter, "Databases (*.db)|*.db");
  answer.reset();
  EXPECT_EQ(ChooseFile("LOCAL", "given", "T", "", 4101), "given") << "Cancel gives the caller's file name back";
}

// The rounds build on each other, because frmBrowse starts in the process's current directory and
// moves it along. Base leads to one, then to two, and the last round starts where the third ended.
TEST_F(menus_LocalChoosers, DirectoryListFollowsTheUserAndOkRoutesByTag) {
  QString exported, newDb;
  DirectoryTargetHooks().SetExportDirectory = [&](const QString& d) { exported = d; };
  DirectoryTargetHooks().SetNewDatabaseDirectory = [&](const QString& d) { newDb = d; };
  {
    frmBrowse f("DIR_DUZUZ");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), "Browse");
    EXPECT_EQ(f.dirNew->Path(), base) << "it starts at the process's current directory";
    EXPECT_GE(f.drvNew->count(), 1);
    // Enter opens the highlighted entry; the process's directory follows.
    const int one = f.dirNew->count() - 2;  // subdirectories by name: one, other
    ASSERT_EQ(f.dirNew->EntryPath(one), base + "/one");
    f.dirNew->setCurrentRow(one);
    QTest::keyClick(f.dirNew, Qt::Key_Return);
    EXPECT_EQ(f.dirNew->Path(), base + "/one");
    EXPECT_EQ(QDir::currentPath(), base + "/one");
    EXPECT_TRUE(f.isVisible()) << "Enter in the list does not press OK";
    f.cmdBrowse[1]->click();  // Cancel: the process stays where the user went
    EXPECT_EQ(QDir::currentPath(), base + "/one");
    EXPECT_EQ(g_strCurrentDir, "");
  }
  {
    frmBrowse f("DIR_DUZUZ");
    // OK is pressed without moving, so the result shows where the earlier cancel left the process.
    // This tag sets g_strCurrentDir and calls neither hook.
    f.cmdBrowse[0]->click();
    EXPECT_EQ(g_strCurrentDir, base + "/one");
    EXPECT_EQ(exported, "");
    EXPECT_EQ(newDb, "");
  }
  // ChooseDirectory shows it for the personal server, with the caller's prompt.
  WhenModal<frmBrowse>([](frmBrowse& f) {
    EXPECT_EQ(f.lblNew[0]->text(), "Select target directory for the new JXF file:");
    // The dialog opens in "one", whose single subdirectory is the last entry of the list.
    f.dirNew->SetPath(f.dirNew->EntryPath(f.dirNew->count() - 1));  // two
    f.cmdBrowse[0]->click();
  });
  ChooseDirectory("IMPORT_JXF", "Select target directory for the new JXF file:");
  // IMPORT_JXF reaches the export hook only; newDb stays empty until the FILE_NEW round below.
  EXPECT_EQ(exported, base + "/one/two");
  EXPECT_EQ(newDb, "");
  EXPECT_EQ(g_strCurrentDir, base + "/one/two");

  WhenModal<frmBrowse>([](frmBrowse& f) { f.cmdBrowse[0]->click(); });
  ChooseDirectory("FILE_NEW");
  EXPECT_EQ(newDb, base + "/one/two");
}

}  // namespace
