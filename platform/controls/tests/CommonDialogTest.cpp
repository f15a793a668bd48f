#include "CommonDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using controls::CommonDialog;

TEST(CommonDialog, FilterPairsBecomeNameFilters) {
  struct Case {
    QString filter;
    QStringList expected;
  } cases[] = {
      {"Tolvar (*.exe)|*.exe", {"Tolvar (*.exe)"}},
      {"Text File (*.txt;*.prn)|*.txt;*.prn|All Files (*.*)|*.*", {"Text File (*.txt *.prn)", "All Files (*.*)"}},
      {"JXF Files|*.jxf", {"JXF Files (*.jxf)"}},
      {"", {}},
      {"Dangling description", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CommonDialog::NameFilters(c.filter), c.expected) << c.filter.toStdString();
}

class CommonDialogOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    file = dir.path() + "/sub/divoze";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    start = QDir::currentPath();
  }
  void TearDown() override {
    CommonDialog::SetOpenHook({});
    QDir::setCurrent(start);
  }
  QTemporaryDir dir;
  QString file;
  QString start;
};

TEST_F(CommonDialogOpenTest, ChosenFileSetsFileNameAndCurrentDirectoryUnlessNoChangeDir) {
  CommonDialog dlg;
  dlg.Flags = controls::cdlOFNFileMustExist | controls::cdlOFNHideReadOnly;
  CommonDialog::SetOpenHook([&](const CommonDialog& d) -> std::optional<QString> {
    EXPECT_EQ(d.Flags, dlg.Flags);
    return file;
  });
  ASSERT_TRUE(dlg.ShowOpen());
  EXPECT_EQ(dlg.FileName, file);
  EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path() + "/sub").canonicalPath());

  QDir::setCurrent(start);
  dlg.Flags |= controls::cdlOFNNoChangeDir;
  ASSERT_TRUE(dlg.ShowOpen());
  EXPECT_EQ(QDir::currentPath(), start);
}

TEST_F(CommonDialogOpenTest, CancelOrAMissingFileKeepsTheFileName) {
  CommonDialog dlg;
  dlg.FileName = "";
  dlg.Flags = controls::cdlOFNFileMustExist;
  CommonDialog::SetOpenHook([](const CommonDialog&) { return std::optional<QString>(); });
  EXPECT_FALSE(dlg.ShowOpen());
  EXPECT_EQ(dlg.FileName, QString());
  CommonDialog::SetOpenHook([&](const CommonDialog&) { return std::optional<QString>(dir.path() + "/none"); });
  EXPECT_FALSE(dlg.ShowOpen());
  EXPECT_EQ(dlg.FileName, QString());
  EXPECT_EQ(QDir::currentPath(), start);
}

TEST_F(CommonDialogOpenTest, TheRealDialogReturnsTheFileTheUserAccepts) {
  CommonDialog dlg;
  dlg.DialogTitle = "Select DIVOZE.EXE to run this application.";
  dlg.Filter = "Tolvar (*)|*";
  dlg.InitDir = dir.path() + "/sub";
  dlg.Flags = controls::cdlOFNFileMustExist;
  QString seenTitle;
  QTimer::singleShot(0, [&] {
    auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(fd, nullptr);
    seenTitle = fd->windowTitle();
    fd->selectFile(file);
    QMetaObject::invokeMethod(fd, "accept");
  });
  ASSERT_TRUE(dlg.ShowOpen());
  EXPECT_EQ(seenTitle, dlg.DialogTitle);
  EXPECT_EQ(QFileInfo(dlg.FileName).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

}  // namespace
