// The server file and directory choosers, the command window and the name prompts against
// a real divoze through the real client interface, on a UNIX server and on a server with
// drive letters (whose D: is <root>/drives/d). Skipped while either program is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <thread>

#include "AppState.h"
#include "ChooseFile.h"
#include "ChooseFileRules.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "Connect.h"
#include "IMdlink.h"
#include "ModalSteps.h"
#include "NamePrompts.h"
#include "Outline.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "StandInRoot.h"
#include "UserInteraction.h"
#include "frmLTVCmd.h"
#include "frmRemFile.h"
#include "frmremdir.h"
#include "frmremdirRules.h"

// POSIX leaves this declaration to the program. Start hands it to the spawned server, which is how
// the server learns the TOLVAR_ROOT set by the test.
extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string InBin(const char* name) { return (platform::BinDir() / name).string(); }

// Each test has its own temporary root, server process and scripted user interaction. The server
// takes its environment when it is spawned, so TOLVAR_ROOT must have its final value before Start
// is called.
class menus_Server : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip comes before any global or environment variable is changed. TearDown still runs
    // after it, which is why its session, task and process steps are guarded.
    if (!std::filesystem::exists(InBin(kMdlinkLibraryName)) || !std::filesystem::exists(InBin("divoze")))
      GTEST_SKIP() << "libzwmdlr32.so or divoze is not built yet";
    ASSERT_TRUE(root_.isValid());
    setenv("TOLVAR_ROOT", root_.path().toLocal8Bit().constData(), 1);
    // These globals outlive a test, so a directory, mode or session left by an earlier one would
    // change what the choosers show here.
    g_Session = SessionState{};
    g_Exec = ExecuteState{};
    g_bCursorValid = false;
    g_bGeneralMode = true;
    g_strCurrentDir.clear();
    g_strRemoteFileMode.clear();
    ResetServices();
    SetUserInteraction(&ui_);
  }

  // The order matters: the session is closed while the server still runs, the task is destroyed
  // next, and the library is freed only after the last call through Mdlink(). The hooks are
  // cleared because the tests' lambdas refer to their local variables.
  void TearDown() override {
    if (g_Session.hSession != 0) CloseSession();
    if (g_bTaskInitialised) Mdlink().MdTaskDestroy();
    g_bTaskInitialised = false;
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      // Reaps the killed process, so no zombie stays behind and the server is really gone before
      // the next test starts its own.
      waitpid(pid_, nullptr, 0);
    }
    FreeMdlinkLibrary();
    SetUserInteraction(nullptr);
    DirectoryTargetHooks() = DirectoryTargets{};
    g_Session = SessionState{};
    unsetenv("TOLVAR_ROOT");
  }

  // Starts `divoze NOL --system SYSTEM`, opens a session to it as a network session would
  // be, and reads the server's system.
  void Start(const char* system) {
    // Success is -1 here, but 1 for MdTaskInit on the next line.
    ASSERT_EQ(LoadMdlinkLibrary(), -1);
    ASSERT_EQ(Mdlink().MdTaskInit("ZAdmin", 0, 0, 0, 0), 1);
    g_bTaskInitialised = true;
    const std::string program = InBin("divoze");
    // posix_spawn takes an array of non-const char pointers, so the arguments live in local
    // strings that stay alive through the call. The null pointer at the end closes the list.
    std::string a0 = "divoze", a1 = "NOL", a2 = "--system", a3 = system;
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ), 0);
    // The spawned server needs a moment before it accepts a session, so opening is retried every
    // 50 ms for up to 10 seconds. A steady clock keeps the limit right even if the system time is
    // changed.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    bool open = false;
    while (!open && std::chrono::steady_clock::now() < deadline) {
      open = OpenSession(QString());
      if (!open) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(open);
    g_Session.iRemote = 1;
    // The system is asked of the server itself and then compared with the one requested, so a test
    // cannot run against the wrong kind of server unnoticed.
    g_Session.strServerSystem = FetchValue(QString(), "system").toString();
    ASSERT_EQ(g_Session.strServerSystem, QString::fromLatin1(system));
  }

  // Cleaning removes doubled separators and dot parts, so the result can be compared as plain text
  // with what the choosers show.
  QString Path(const QString& relative) const { return QDir::cleanPath(root_.path() + "/" + relative); }
  // Makes the parent directories first, then an empty file, which is closed when f goes out of
  // scope.
  void MakeFile(const QString& relative) {
    QDir().mkpath(QFileInfo(Path(relative)).path());
    QFile f(Path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  void MakeDir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(Path(relative))); }

  // Keeps the order of the list box, so comparing the result checks the sorting as well as the
  // contents.
  static QStringList Files(const frmRemFile& f) {
    QStringList out;
    for (int i = 0; i < f.lstRemFileList->count(); ++i) out << f.lstRemFileList->item(i)->text();
    return out;
  }
  static QString Selected(const controls::Outline* o) { return o->Items().List(o->Items().ListIndex()); }
  // The match is exact, case included, and the first one wins; -1 means the outline has no such
  // item.
  static int IndexOf(const controls::Outline* o, const QString& text) {
    for (int i = 0; i < o->Items().ListCount(); ++i)
      if (o->Items().List(i) == text) return i;
    return -1;
  }
  // A real double-click on an outline item.
  static void DoubleClick(controls::Outline* o, int index) {
    // The item has to be shown before its rectangle is read, because the click is sent to that
    // point of the viewport.
    o->EnsureShown(index);
    const QPoint at = o->ItemRect(index).center();
    QTest::mouseDClick(o->viewport(), Qt::LeftButton, {}, at);
  }
  // Types a name into the file box and presses OK.
  static void TypeAndOk(frmRemFile& f, const QString& text) {
    f.txtFileSpec->setText(text);
    f.cmdRemFiles[0]->click();
  }
  // The messages pile up over the whole test and are not cleared between steps, so later checks
  // mostly look at the last one.
  QStringList Messages() const {
    QStringList out;
    for (const auto& m : ui_.messages) out << m.text;
    return out;
  }

  QTemporaryDir root_;
  // Zero means no server was started. TearDown tests for it because kill with a pid of 0 would
  // signal the whole process group of the test itself.
  pid_t pid_ = 0;
  ScriptedUserInteraction ui_;
};

// The mode chooses the file type, the type gives the pattern, and the pattern filters the list.
// The steps then feed the file box in turn with a pattern, refused names, a subdirectory and a
// full path, and only the last one closes the dialog.
TEST_F(menus_Server, FileChooserOnAUnixServer) {
  for (const char* f : {"data/a.db", "data/B.DB", "data/c.jxf", "data/notes.txt", "data/sub/x.db"}) MakeFile(f);
  Start("UNIX");
  g_strCurrentDir = Path("data");
  g_strRemoteFileMode = "OPEN_DATABASE_FILE";
  {
    frmRemFile f;
    ASSERT_TRUE(f.Load());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_FALSE(f.cboDrives->isVisible());
    EXPECT_EQ(f.cboSpecTypes->count(), 3);
    EXPECT_EQ(f.cboSpecTypes->currentText(), "Databases (*.DB, *.db)");
    EXPECT_EQ(f.txtFileSpec->text(), "*.DB, *.db");
    // The UNIX pattern lists both spellings, so B.DB and a.db both match. The capital sorts first,
    // and the JXF file, the text file and the subdirectory are left out.
    EXPECT_EQ(Files(f), (QStringList{"B.DB", "a.db"}));
    EXPECT_EQ(f.lblCurrDir->text(), Path("data"));
    EXPECT_EQ(Selected(f.otlRemFiles), "data");
    EXPECT_EQ(f.otlRemFiles->Items().List(0), "/");

    // A bare pattern only filters the list again; the dialog stays open and the directory stays
    // the same.
    TypeAndOk(f, "*.txt");
    EXPECT_EQ(Files(f), QStringList{"notes.txt"});
    // The first two are refused by their form alone, giving the same message twice. The third is a
    // proper name, so it is resolved against the current directory and reported with its full
    // path.
    TypeAndOk(f, "data/*.txt");
    TypeAndOk(f, "../data");
    TypeAndOk(f, "nothere.db");
    EXPECT_EQ(Messages(), (QStringList{"This operation is not supported", "This operation is not supported",
                                       Path("data/nothere.db") + " does not exist."}));
    EXPECT_EQ(ui_.messages.last().title, "File Error");
    EXPECT_TRUE(f.isVisible());

    TypeAndOk(f, "sub");  // a subdirectory: descend into it
    EXPECT_EQ(f.lblCurrDir->text(), Path("data/sub"));
    EXPECT_EQ(g_strCurrentDir, Path("data/sub"));
    EXPECT_EQ(Files(f), QStringList{"x.db"});
    // After the descent the box holds the pattern of the selected type again, neither the typed
    // "sub" nor the earlier "*.txt".
    EXPECT_EQ(f.txtFileSpec->text(), "*.DB, *.db");

    DoubleClick(f.otlRemFiles, 0);  // the root item
    EXPECT_EQ(g_strCurrentDir, "/");
    EXPECT_EQ(f.lblCurrDir->text(), "/");
    EXPECT_EQ(Selected(f.otlRemFiles), "/");

    // An absolute path does not depend on the current directory, which is "/" at this point.
    TypeAndOk(f, Path("data/a.db"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(g_strRemoteFileChoice, Path("data/a.db"));
  }
  EXPECT_EQ(g_strRemoteFileMode, "") << "every close clears the mode";

  // Through ChooseFile, cancelled: nothing chosen, the directory last listed stays.
  g_strCurrentDir = Path("data");
  g_strRemoteFileMode = "OPEN_JXF_FILE";
  // The step has to be set up before ChooseFile is called, since that call does not return until
  // the dialog is closed.
  WhenModal<frmRemFile>([](frmRemFile& f) {
    EXPECT_EQ(f.windowTitle(), "Import JXF");
    EXPECT_EQ(f.cboSpecTypes->currentIndex(), 2);
    EXPECT_EQ(Files(f), QStringList{"c.jxf"});
    f.close();
  });
  EXPECT_EQ(ChooseFile("", "", "Import JXF", "", 4100), "");
  EXPECT_EQ(g_strCurrentDir, Path("data"));
}

// No mode is set, so the type is all files. The typed names cover a path from the drive root, a
// bare drive, a drive the server does not have and a plain name.
TEST_F(menus_Server, FileChooserOnADriveServer) {
  for (const char* f : {"drives/d/work/a.db", "drives/d/work/notes.txt", "drives/d/work/sub/x.db"}) MakeFile(f);
  Start("WINDOWS");
  g_strCurrentDir = "d:\\work";
  frmRemFile f;
  ASSERT_TRUE(f.Load());
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_TRUE(f.cboDrives->isVisible());
  // The second drive exists because MakeFile created drives/d under the root.
  ASSERT_EQ(f.cboDrives->count(), 2);
  EXPECT_EQ(f.cboDrives->itemText(1), "d:\\");
  EXPECT_EQ(f.cboDrives->currentIndex(), 1);
  EXPECT_EQ(f.cboSpecTypes->currentText(), "All Files (*.*)");
  EXPECT_EQ(Files(f), (QStringList{"a.db", "notes.txt"}));
  EXPECT_EQ(f.lblCurrDir->text(), "d:\\work");
  EXPECT_EQ(f.otlRemFiles->Items().List(0), "d:\\");
  EXPECT_EQ(Selected(f.otlRemFiles), "work");

  // The typed text is \work\sub. It names no drive, so it resolves on d:, the drive of the current
  // directory, and not on c:.
  TypeAndOk(f, "\\work\\sub");  // from the drive root
  EXPECT_EQ(f.lblCurrDir->text(), "d:\\work\\sub");
  EXPECT_EQ(Files(f), QStringList{"x.db"});
  // A drive without a path means its root, shown as "d:\\".
  TypeAndOk(f, "d:");
  EXPECT_EQ(f.lblCurrDir->text(), "d:\\");
  DoubleClick(f.otlRemFiles, IndexOf(f.otlRemFiles, "work"));
  EXPECT_EQ(f.lblCurrDir->text(), "d:\\work");
  EXPECT_EQ(f.cboDrives->currentIndex(), 1);

  // A drive that does not exist: the server's own message, not "does not exist".
  TypeAndOk(f, "e:\\x.db");
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_TRUE(Messages().last().contains("there is no drive E:")) << Messages().last().toStdString();

  // The C: drive lists the local root.
  f.cboDrives->setCurrentIndex(0);
  EXPECT_EQ(f.lblCurrDir->text(), "c:\\");
  EXPECT_EQ(g_strCurrentDir, "c:\\");
  // Choosing a drive lists its root, not the directory last visited there, so this gives "d:\\"
  // and not "d:\\work".
  f.cboDrives->setCurrentIndex(1);
  EXPECT_EQ(f.lblCurrDir->text(), "d:\\");

  // The global is changed without a new listing, so the label still shows the drive root. That
  // "a.db" becomes "d:/work/a.db" shows that OK resolves the name against g_strCurrentDir and not
  // against the label.
  g_strCurrentDir = "d:\\work";
  TypeAndOk(f, "a.db");
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(g_strRemoteFileChoice, "d:/work/a.db");
}

TEST_F(menus_Server, FileChooserOnADriveServerWhoseHomeHasCapitals) {
  // The client lower-cases the paths it sends; the server finds them whatever their case.
  const QString capitals = Path("Stand In");
  // Replaces the value from SetUp and must come before Start. MakeFile and MakeDir still work from
  // root_, so their paths have to name "Stand In" themselves.
  setenv("TOLVAR_ROOT", capitals.toLocal8Bit().constData(), 1);
  MakeFile("Stand In/tolvar/Plan.DB");
  MakeDir("Stand In/tolvar/Data");
  Start("WINDOWS");
  // For a root of /tmp/x this gives c:\tmp\x\Stand In\tolvar once the slashes are turned.
  // canonicalFilePath returns an empty string for a path that does not exist, so the directories
  // have to be made first.
  QString home = "c:" + QFileInfo(capitals + "/tolvar").canonicalFilePath();
  home.replace(QLatin1Char('/'), QLatin1Char('\\'));
  // The server creates this database itself under a name with capitals. QuoteLiteral keeps the
  // backslashes of the path intact inside the server's literal.
  ASSERT_TRUE(ServerExecute("dtb create '" + QuoteLiteral(home + "\\Data\\Sales.DB") + "'"));
  // Where the connection starts the choosers: the server's home, lower-cased.
  g_strCurrentDir = ChooserDirectoryFromPathList(FetchValue(QString(), "sysinfo(pathname)").toString());
  EXPECT_EQ(g_strCurrentDir, home.toLower());
  g_strRemoteFileMode = "OPEN_DATABASE_FILE";
  frmRemFile f;
  ASSERT_TRUE(f.Load()) << Messages().join('|').toStdString();
  // Both sides are lower-cased because the test fixes which directory is shown, not the case it is
  // shown in.
  EXPECT_EQ(f.lblCurrDir->text().toLower(), home.toLower());
  EXPECT_EQ(Files(f), QStringList{"Plan.DB"});
  EXPECT_EQ(Selected(f.otlRemFiles).toLower(), "tolvar");
  // IndexOf compares case, so finding "Data" also shows that the outline keeps the server's
  // spelling for subdirectories.
  DoubleClick(f.otlRemFiles, IndexOf(f.otlRemFiles, "Data"));
  EXPECT_EQ(Files(f), QStringList{"Sales.DB"});
  // The file on disk is Sales.DB, yet the lower-case name is accepted. The choice keeps the name
  // as typed and ends in "/Data/sales.db".
  TypeAndOk(f, "sales.db");
  EXPECT_EQ(f.result(), QDialog::Accepted) << Messages().join('|').toStdString();
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
  const QString chosen = g_strRemoteFileChoice;
  EXPECT_TRUE(chosen.endsWith("/Data/sales.db")) << chosen.toStdString();
  // The chosen path is of use only if the server can open it, so it is handed back in a real
  // statement.
  EXPECT_TRUE(ServerExecute("dtb attach '" + QuoteLiteral(chosen) + "'")) << g_Session.strLogText.toStdString();
}

// The string given to the constructor decides where OK delivers the directory. DIR_DUZUZ sets only
// g_strCurrentDir, while FILE_NEW also calls the new-database hook.
TEST_F(menus_Server, DirectoryChooserOnAUnixServer) {
  MakeDir("tolvar/projects");
  Start("UNIX");
  const QString home = QFileInfo(Path("tolvar")).canonicalFilePath();
  QString newDb;
  DirectoryTargetHooks().SetNewDatabaseDirectory = [&](const QString& d) { newDb = d; };
  {
    frmremdir f("DIR_DUZUZ");
    EXPECT_FALSE(f.cboDrives->isVisible());
    EXPECT_EQ(f.lblCurrDir->text(), home) << "an empty start directory is the server's HOME";
    // The parts of the current path come first in the outline and its subdirectories after them,
    // so the only subdirectory of the home is the last item.
    EXPECT_EQ(IndexOf(f.otlRemFiles, "projects"), f.otlRemFiles->Items().ListCount() - 1);
    f.cmdBrowse[0]->click();
    EXPECT_EQ(g_strCurrentDir, home);
    EXPECT_EQ(newDb, "");
  }
  {
    frmremdir f("FILE_NEW");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    DoubleClick(f.otlRemFiles, IndexOf(f.otlRemFiles, "projects"));
    EXPECT_EQ(f.lblCurrDir->text(), home + "/projects");
    EXPECT_EQ(g_strCurrentDir, home) << "only OK changes the current directory";
    f.cmdBrowse[0]->click();
    EXPECT_EQ(newDb, home + "/projects");
    EXPECT_EQ(g_strCurrentDir, home + "/projects");
  }
}

// Three rounds with the same tag: a cancel after moving, an OK on the drive root, and an OK on a
// directory the server cannot list.
TEST_F(menus_Server, DirectoryChooserOnADriveServer) {
  MakeDir("drives/d/work/sub");
  Start("WINDOWS");
  QString exported;
  DirectoryTargetHooks().SetExportDirectory = [&](const QString& d) { exported = d; };
  g_strCurrentDir = "d:/work";
  {
    frmremdir f("IMPORT_JXF");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.cboDrives->isVisible());
    EXPECT_EQ(f.cboDrives->currentIndex(), 1);
    EXPECT_EQ(f.lblCurrDir->text(), "d:\\work");
    DoubleClick(f.otlRemFiles, IndexOf(f.otlRemFiles, "sub"));
    EXPECT_EQ(f.lblCurrDir->text(), "d:\\work\\sub");
    f.cmdBrowse[1]->click();  // Cancel
  }
  // Cancel leaves even the spelling alone: the value still has its forward slash, though the label
  // showed backslashes.
  EXPECT_EQ(g_strCurrentDir, "d:/work");
  EXPECT_EQ(exported, "");
  {
    frmremdir f("IMPORT_JXF");
    DoubleClick(f.otlRemFiles, 0);  // the drive root
    EXPECT_EQ(f.lblCurrDir->text(), "d:\\");
    f.cmdBrowse[0]->click();
    // The hook and the global both get the root with its closing backslash, the form
    // OutlineItemPath gives for a drive root.
    EXPECT_EQ(exported, "d:\\");
    EXPECT_EQ(g_strCurrentDir, "d:\\");
  }
  // A directory that cannot be listed: its log, an empty outline; OK still takes it.
  g_strCurrentDir = "d:/gone";
  {
    frmremdir f("IMPORT_JXF");
    EXPECT_EQ(f.otlRemFiles->Items().ListCount(), 0);
    // With no listing to work from, the label keeps the start directory as it was given, slash
    // included. OK still delivers it in the backslash form, "d:\\gone".
    EXPECT_EQ(f.lblCurrDir->text(), "d:/gone");
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().first().contains("there is no directory d:/gone"));
    f.cmdBrowse[0]->click();
    EXPECT_EQ(exported, "d:\\gone");
  }
}

TEST_F(menus_Server, CommandWindowSendsEveryLine) {
  Start("UNIX");
  frmLTVCmd f;
  // Each line reaches the server as it was typed: its literals take off their own level.
  f.SetCommandText("show 'a\\b'\r\nshow 'c\\\\d'\r\nshow 'it\\'s'");
  f.cmdSend_Click();
  EXPECT_EQ(f.Results().toStdString(), "ab\r\n\r\nc\\d\r\n\r\nit's\r\n\r\n");
  // A line the server does not know is answered by its error text among the results.
  f.SetCommandText("show 'one'\r\nnosuch 1\r\nshow 'three'");
  f.cmdSend_Click();
  // The failed line does not stop the run: the third line is still sent, and the three answers
  // stand in the order of the lines.
  EXPECT_EQ(f.Results().toStdString(), "one\r\n\r\nERROR: unknown statement nosuch\r\n\r\nthree\r\n\r\n");
  EXPECT_EQ(Messages(), QStringList{}) << "server errors are results, not message boxes";
  // The global holds the last line sent, not the whole text of the box.
  EXPECT_EQ(g_strCommand, "show 'three'");
}

TEST_F(menus_Server, PromptsRefuseWhatTheServerHolds) {
  Start("UNIX");
  const QString file = QuoteLiteral(Path("LANGS.DB"));
  // Two statements go in one call, separated by a line break. The database is attached with rw
  // because the definitions below write to it.
  ASSERT_TRUE(ServerExecute("dtb create '" + file + "'\ndtb attach '" + file + "' rw")) << g_Session.strLogText.toStdString();
  // The name holds a quote and a backslash, o'ne\il, the two characters that need care inside a
  // server literal.
  const QString odd = "o'ne\\il";
  // The name stands in a literal inside a command that itself travels to the Director as a
  // literal, hence QuoteNestedString and not QuoteLiteral.
  for (const QString& cmd : {"call db.Define('LANGS', '" + QuoteNestedString(odd) + "', 'PROGRAM')",
                             QString("call db.Define('LANGS', 'language', 'DIMENSION')"),
                             "call db.AddValues('LANGS', 'language', '" + QuoteNestedString(odd.toUpper()) + "')"}) {
    ASSERT_TRUE(RunDirector("LOCAL", cmd));
    // A true result from RunDirector does not mean the command succeeded: an error of the server
    // arrives as log text, so the log has to be empty too.
    ASSERT_EQ(g_Session.strLogText, "") << cmd.toStdString();
  }
  g_NameDialog = NameDialogResult{};
  // Turns on the check for an existing object that the next calls depend on.
  g_NameDialog.bCheckExists = -1;
  EXPECT_FALSE(AcceptObjectName(odd, ""));
  EXPECT_EQ(Messages().last(), "The object 'o'ne\\il' already exists.  Please enter a new name.");
  // This is only the beginning of the existing name, so it counts as a new one and is accepted.
  EXPECT_TRUE(AcceptObjectName("o'ne", ""));

  // For the value prompt, strName names the dimension whose values are searched. The stored value
  // is O'NE\IL, in capitals, yet the lower-case form is refused as already there.
  g_NameDialog.strName = "language";
  EXPECT_FALSE(AcceptDimensionValue(odd));
  EXPECT_EQ(Messages().last(), "'o'ne\\il' already exists. Please enter a new value.");
  EXPECT_TRUE(AcceptDimensionValue("french"));
  EXPECT_EQ(g_NameDialog.strValue, "french");
  // An unknown dimension is not refused: the call returns true, but strValue is emptied, so
  // "french" from the call before does not stay.
  g_NameDialog.strName = "nosuchdim";
  EXPECT_TRUE(AcceptDimensionValue("x"));
  EXPECT_EQ(g_NameDialog.strValue, "") << "no such dimension";
}

}  // namespace
