/*
 * Checks how CommonDialog turns its properties into a file, colour or font dialog and takes the
 * answer back. Many tests install a hook that answers in place of the dialog: a value stands for
 * acceptance, an empty optional for Cancel. The hooks are static and outlive a dialog object, so
 * they must be cleared before a test that opens the real dialogs. Those tests queue a timer that
 * finds the modal dialog, changes it and accepts it.
 */
#include "CommonDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using controls::CommonDialog;

// Semicolons between patterns become spaces, the pattern is added in brackets when the description
// lacks it, and a description without a pattern gives no filter.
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
    // The file has to exist, because the tests choose it with cdlOFNFileMustExist set.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    start = QDir::currentPath();
  }
  void TearDown() override {
    CommonDialog::SetOpenHook({});
    // The current directory belongs to the whole process, so it is put back for later tests, and
    // before dir deletes the folder it may point to.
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
  // Canonical paths are compared because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path() + "/sub").canonicalPath());

  // The first call moved the directory to sub; without this reset, the check after the second call
  // could not tell whether it moved again.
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
  // The hook accepts a path that does not exist. With cdlOFNFileMustExist this has to count as a
  // failure and leave both the name and the directory as they were.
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
  // ShowOpen does not return until the dialog closes, so the timer is queued first and fires in
  // the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(fd, nullptr);
    seenTitle = fd->windowTitle();
    fd->selectFile(file);
    // accept is protected in QFileDialog, so it is invoked by name through the meta-object system.
    QMetaObject::invokeMethod(fd, "accept");
  });
  ASSERT_TRUE(dlg.ShowOpen());
  EXPECT_EQ(seenTitle, dlg.DialogTitle);
  EXPECT_EQ(QFileInfo(dlg.FileName).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

TEST(CommonDialogChoosers, HooksSeeThePresetsAndCancelKeepsThem) {
  CommonDialog dlg;
  dlg.Flags = controls::cdlCCRGBInit;
  dlg.Color = 0xFF8000;  // r 0, g 128, b 255
  int seen = -1;
  CommonDialog::SetColorHook([&](const CommonDialog& d) -> std::optional<int> {
    seen = d.Color;
    return 0x0000FF;
  });
  ASSERT_TRUE(dlg.ShowColor());
  EXPECT_EQ(seen, 0xFF8000);
  EXPECT_EQ(dlg.Color, 0x0000FF);
  CommonDialog::SetColorHook([](const CommonDialog&) { return std::optional<int>(); });
  EXPECT_FALSE(dlg.ShowColor());
  EXPECT_EQ(dlg.Color, 0x0000FF);
  // No fixture clears the hook here, and the next test needs the real chooser.
  CommonDialog::SetColorHook({});

  dlg.Flags = controls::cdlCFBoth;
  dlg.FontName = "Serif";
  CommonDialog::SetFontHook([](const CommonDialog& d) -> std::optional<CommonDialog::FontChoice> {
    EXPECT_EQ(d.FontName, "Serif");
    return CommonDialog::FontChoice{"Sans", 10, true, false};
  });
  ASSERT_TRUE(dlg.ShowFont());
  EXPECT_EQ(dlg.FontName, "Sans");
  EXPECT_EQ(dlg.FontSize, 10);
  EXPECT_TRUE(dlg.FontBold);
  CommonDialog::SetFontHook([](const CommonDialog&) { return std::optional<CommonDialog::FontChoice>(); });
  EXPECT_FALSE(dlg.ShowFont());
  EXPECT_EQ(dlg.FontName, "Sans");
  CommonDialog::SetFontHook({});
}

TEST(CommonDialogChoosers, TheRealChoosersStartFromThePresetsAndReturnTheChoice) {
  CommonDialog dlg;
  dlg.Flags = controls::cdlCCRGBInit;
  dlg.Color = 0xFF8000;
  QColor initial;
  QTimer::singleShot(0, [&] {
    auto* cd = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(cd, nullptr);
    initial = cd->currentColor();
    cd->setCurrentColor(QColor(255, 0, 0));
    QMetaObject::invokeMethod(cd, "accept");
  });
  ASSERT_TRUE(dlg.ShowColor());
  // Blue sits in the high byte: 0xFF8000 splits into blue 0xFF = 255, green 0x80 = 128 and red 0.
  // The pure red chosen in the dialog therefore comes back as 0x0000FF.
  EXPECT_EQ(initial, QColor(0, 128, 255));
  EXPECT_EQ(dlg.Color, 0x0000FF);

  dlg.Flags = controls::cdlCFBoth;
  dlg.FontSize = 14;
  dlg.FontItalic = true;
  QFont start;
  QTimer::singleShot(0, [&] {
    auto* fd = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(fd, nullptr);
    start = fd->currentFont();
    QFont smaller = start;
    smaller.setPointSize(10);
    fd->setCurrentFont(smaller);
    QMetaObject::invokeMethod(fd, "accept");
  });
  ASSERT_TRUE(dlg.ShowFont());
  EXPECT_EQ(start.pointSizeF(), 14);
  EXPECT_TRUE(start.italic());
  EXPECT_EQ(dlg.FontSize, 10);
  EXPECT_FALSE(dlg.FontName.isEmpty());
}

}  // namespace
