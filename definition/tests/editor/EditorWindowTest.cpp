// The program and model editor as a user meets it, through the real client interface and a
// real personal server holding the demo database: typing, saving and reopening, compiling,
// executing programs, models and loader programs, a second editor on one object, and
// closing the database under a changed editor. Skipped while the programs are not built.
//
// TOLVAR_TEST_LINGER_MS keeps the compilation-errors window open that long before the test
// closes it, so that it can be looked at on a real display.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "AppState.h"
#include "ChildWindows.h"
#include "ChildWindowsQt.h"
#include "CodeEditor.h"
#include "CommandChannel.h"
#include "DictionaryCommands.h"
#include "DictionaryWindows.h"
#include "EditorWindows.h"
#include "ModalSteps.h"
#include "RealServerFixture.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "UserInteraction.h"
#include "frmCmpError.h"
#include "frmEditor.h"
#include "frmEditorRules.h"
#include "frmLTVCmd.h"
#include "mdiTolvar.h"

using namespace endtoend;

namespace {

const QString kReport = QStringLiteral("show 'Demo database ready'\r\nshow 'Products: 4, regions: 4'");

class editor_Window : public endtoend::RealServerTest {
 protected:
  void SetUp() override {
    RealServerTest::SetUp();
    if (IsSkipped()) return;
    g_iOpenEditors = 0;
    MakeDemo();
    ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
    ChildWindowHooks().SelectedDatabase = [] { return GetSelectedDatabase(); };
    main_ = std::make_unique<mdiTolvar>();
    main_->show();
    InstallMdiChildWindowHost(main_->mdiArea);
    DictionaryWindows() = DictionaryWindowServices{};
    InstallCodeEditor();
  }

  void TearDown() override {
    main_.reset();
    InstallMdiChildWindowHost(nullptr);
    ResetChildWindowHooks();
    DictionaryWindows() = DictionaryWindowServices{};
    g_aEditorSlots.clear();
    RealServerTest::TearDown();
  }

  QList<frmEditor*> Editors() const {
    QList<frmEditor*> out;
    for (QMdiSubWindow* w : main_->mdiArea->subWindowList())
      if (auto* e = qobject_cast<frmEditor*>(w->widget())) out << e;
    return out;
  }
  frmEditor* Open(const QString& name) {
    DictionaryWindows().OpenCodeEditor(name);
    for (frmEditor* e : Editors())
      if (e->windowTitle() == QStringLiteral("Edit ") + name.toUpper()) return e;
    return nullptr;
  }
  static void Close(frmEditor* e) {
    e->DoFileCommand(2);
    QCoreApplication::processEvents();
  }
  static void Append(frmEditor* e, const QString& lines) {
    e->txtEditor->moveCursor(QTextCursor::End);
    e->txtEditor->insertPlainText(lines);
  }
  // What the server holds as the program's text, lines joined by CR LF.
  static QString Stored(const QString& name) { return LoadProgramText(name).value_or(QStringLiteral("<none>")); }
  QString LastMessage() const { return ui_.messages.isEmpty() ? QString() : ui_.messages.last().text; }
  // Runs Tools > Execute and hands back what the command window was given and showed.
  struct CommandWindowSeen {
    bool opened = false;
    QString command;
    QString results;
  };
  CommandWindowSeen Execute(frmEditor* e, bool run) {
    auto seen = std::make_shared<CommandWindowSeen>();
    const QPointer<QTimer> watch = WhenModal<frmLTVCmd>(
        [seen, run](frmLTVCmd& f) {
          seen->opened = true;
          seen->command = f.CommandText();
          if (run) f.cmdSend->click();
          seen->results = f.Results();
          f.cmdClose->click();
        },
        30000);
    e->mnuTools_Click(2);
    // The command window, had it opened, ran modally inside the click: the watch ends here.
    if (watch) {
      watch->stop();
      watch->deleteLater();
    }
    return *seen;
  }

  std::unique_ptr<mdiTolvar> main_;
};

TEST_F(editor_Window, TypedLinesSurviveSaveAndReopenHyphensIncluded) {
  // Opened as the dictionary's Edit opens it, on the browser's selection.
  for (int i = 0; i < items_->ListCount(); ++i)
    if (items_->FullPath(i) == QStringLiteral("\\DEMO\\Program\\report")) items_->SetListIndex(i);
  EditSelectedObject();
  ASSERT_EQ(Editors().size(), 1) << LastMessage().toStdString();
  frmEditor* e = Editors().first();
  EXPECT_EQ(e->windowTitle(), "Edit REPORT");
  EXPECT_EQ(g_aEditorSlots[e->Slot()].strDatabase, "DEMO");
  EXPECT_EQ(e->Text(), kReport);
  EXPECT_EQ(g_iOpenEditors, 1);
  EXPECT_EQ(e->property("FormType").toString(), "EDITOR");
  EXPECT_EQ(EditorObject(e->Slot()), "REPORT");
  e->UpdateFileMenu();
  EXPECT_FALSE(e->mnuFile[0]->isEnabled()) << "a freshly opened editor has nothing to save";
  // The editor is active: the main toolbar keeps only what serves it.
  EXPECT_EQ(g_frmActiveEditor, e);
  EXPECT_TRUE(main_->cmdTool[0]->isHidden());
  EXPECT_FALSE(main_->cmdTool[4]->isHidden());

  e->txtEditor->moveCursor(QTextCursor::End);
  QTest::keyClicks(e->txtEditor, " ");
  e->UpdateFileMenu();
  EXPECT_TRUE(e->mnuFile[0]->isEnabled());
  // Lines of their own that end in hyphens: a continuation the program keeps.
  const QString typed = QStringLiteral("\r\ncall TV_SETENV(-\r\n'TS6')\r\nshow TV_GETENV('SHVER') --\r\nshow 'end'");
  e->txtEditor->textCursor().deletePreviousChar();
  Append(e, QString(typed).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  e->mnuFile[0]->trigger();
  EXPECT_TRUE(ui_.messages.isEmpty()) << LastMessage().toStdString();
  e->UpdateFileMenu();
  EXPECT_FALSE(e->mnuFile[0]->isEnabled());

  Close(e);  // unchanged: no question
  EXPECT_TRUE(Editors().isEmpty());
  EXPECT_EQ(g_iOpenEditors, 0);
  EXPECT_EQ(g_frmActiveEditor, nullptr);
  EXPECT_FALSE(main_->cmdTool[0]->isHidden());
  EXPECT_TRUE(main_->cmdTool[3]->isHidden());
  EXPECT_TRUE(ui_.messages.isEmpty());

  e = Open(QStringLiteral("REPORT"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Text(), kReport + typed);
  EXPECT_EQ(Stored(QStringLiteral("REPORT")), kReport + typed);
}

TEST_F(editor_Window, CompileShowsTheErrorsUnderTheProgramsNameOrSaysItCompiled) {
  frmEditor* e = Open(QStringLiteral("report"));
  ASSERT_NE(e, nullptr);
  Append(e, QStringLiteral("\ncall nosuch\nshow 'x"));
  QString shown;
  const int linger = qEnvironmentVariableIntValue("TOLVAR_TEST_LINGER_MS");
  WhenModal<frmCmpError>([&shown, linger](frmCmpError& f) {
    shown = f.txtCompErr->toPlainText();
    if (linger > 0) QTest::qWait(linger);
    f.cmdOK->click();
  });
  e->mnuTools_Click(0);
  EXPECT_EQ(shown, "REPORT line 4: syntax error: unterminated quoted text\n");

  e->txtEditor->setPlainText(QStringLiteral("show 'a'\ncall nosuch\ncall plan"));
  WhenModal<frmCmpError>([&shown](frmCmpError& f) {
    shown = f.txtCompErr->toPlainText();
    f.cmdOK->click();
  });
  e->mnuTools_Click(0);
  EXPECT_EQ(shown,
            "REPORT line 2: no program NOSUCH is built in or stored in an attached database\n"
            "REPORT line 3: PLAN is a model, which call cannot run\n");

  e->txtEditor->setPlainText(QStringLiteral("show 'a'\ncall TV_SETENV('TS6')"));
  e->mnuTools_Click(0);
  ASSERT_EQ(ui_.messages.size(), 1);
  EXPECT_EQ(ui_.messages[0].text, "Compilation successful!");
  EXPECT_EQ(ui_.messages[0].title, "Compilation results for REPORT");
  // Compiling saved nothing.
  EXPECT_EQ(Stored(QStringLiteral("REPORT")), kReport);
  e->UpdateFileMenu();
  EXPECT_TRUE(e->mnuFile[0]->isEnabled());
}

TEST_F(editor_Window, ExecuteSavesAChangedProgramAndRunsItInTheCommandWindow) {
  frmEditor* e = Open(QStringLiteral("report"));
  ASSERT_NE(e, nullptr);
  Append(e, QStringLiteral("\nshow 'and one more line'"));
  const CommandWindowSeen seen = Execute(e, true);
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(seen.command, "Call REPORT");
  EXPECT_EQ(seen.results, "Demo database ready\r\nProducts: 4, regions: 4\r\nand one more line\r\n\r\n");
  EXPECT_EQ(Stored(QStringLiteral("REPORT")), kReport + QStringLiteral("\r\nshow 'and one more line'"));
  e->UpdateFileMenu();
  EXPECT_FALSE(e->mnuFile[0]->isEnabled());

  // A model gives its bare name, which the server refuses to run.
  frmEditor* model = Open(QStringLiteral("plan"));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Text(), "DIMENSION month");
  const CommandWindowSeen modelSeen = Execute(model, true);
  EXPECT_EQ(modelSeen.command, "PLAN");
  EXPECT_TRUE(modelSeen.results.contains("PLAN is a model: this server compiles models")) << modelSeen.results.toStdString();
  EXPECT_EQ(Editors().size(), 2);
}

TEST_F(editor_Window, ALoaderProgramGoesToTheRunDialogsRoute) {
  ASSERT_TRUE(RunDirector(QStringLiteral("LOCAL"), QStringLiteral("call db.SetProperty('DEMO', 'report', 'DLFILE', 'sales.txt')")));
  frmEditor* e = Open(QStringLiteral("report"));
  ASSERT_NE(e, nullptr);

  // Until the loaders wire their run dialog, nothing opens for it.
  EXPECT_FALSE(Execute(e, false).opened);
  EXPECT_EQ(LastMessage(), "REPORT is a data loader, and the loader's run window is not available.");

  QStringList runs;
  DictionaryWindows().ShowRunLoader = [&runs] { runs << g_strCommand; };
  EXPECT_FALSE(Execute(e, false).opened);
  EXPECT_EQ(runs, QStringList{"REPORT"});
}

TEST_F(editor_Window, CutCopyAndPasteGoThroughTheClipboardAsPlainLines) {
  frmEditor* e = Open(QStringLiteral("report"));
  ASSERT_NE(e, nullptr);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  e->UpdateEditMenu();
  EXPECT_FALSE(e->mnuEDIT[0]->isEnabled());
  EXPECT_FALSE(e->mnuEDIT[1]->isEnabled());
  EXPECT_FALSE(e->mnuEDIT[2]->isEnabled());

  // Both lines selected: the clipboard gets them with a plain line break between.
  e->txtEditor->selectAll();
  e->UpdateEditMenu();
  EXPECT_TRUE(e->mnuEDIT[0]->isEnabled());
  EXPECT_TRUE(e->mnuEDIT[1]->isEnabled());
  e->mnuEDIT[1]->trigger();
  EXPECT_EQ(clipboard->text(), "show 'Demo database ready'\nshow 'Products: 4, regions: 4'");
  EXPECT_FALSE(EditorChanged(e->Slot())) << "a copy changes nothing";

  e->mnuEDIT[0]->trigger();
  EXPECT_EQ(e->Text(), "");
  EXPECT_TRUE(EditorChanged(e->Slot()));
  e->UpdateEditMenu();
  EXPECT_TRUE(e->mnuEDIT[2]->isEnabled());
  // A text from elsewhere with CR LF line ends comes in as lines.
  clipboard->setText(QStringLiteral("show 'a'\r\nshow 'b'"));
  e->mnuEDIT[2]->trigger();
  e->mnuEDIT[2]->trigger();
  EXPECT_EQ(e->Text(), "show 'a'\r\nshow 'b'show 'a'\r\nshow 'b'");
}

TEST_F(editor_Window, ASecondEditorOnOneObjectIsRefused) {
  frmEditor* e = Open(QStringLiteral("report"));
  ASSERT_NE(e, nullptr);
  Append(e, QStringLiteral("\nshow 'mine'"));
  const QString mine = e->Text();
  Open(QStringLiteral("Report"));
  ASSERT_EQ(ui_.messages.size(), 1);
  EXPECT_EQ(ui_.messages[0].text, "REPORT is currently being edited.");
  EXPECT_EQ(ui_.messages[0].title, "Edit an Tolvar Object");
  EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(Editors().size(), 1);
  EXPECT_EQ(g_iOpenEditors, 1);
  EXPECT_EQ(e->Text(), mine);
  EXPECT_TRUE(EditorChanged(e->Slot()));
}

TEST_F(editor_Window, ClosingTheDatabaseAsksForAChangedEditorAndCancelStopsTheDetach) {
  frmEditor* e = Open(QStringLiteral("report"));
  ASSERT_NE(e, nullptr);
  Append(e, QStringLiteral("\nshow 'unsaved'"));
  ui_.answers = {MsgAnswer::Cancel};
  DetachDatabase(QStringLiteral("DEMO"));
  ASSERT_EQ(ui_.messages.size(), 1);
  EXPECT_EQ(ui_.messages[0].text, "Save changes to REPORT before closing?");
  EXPECT_TRUE(g_bDialogCancelled);
  EXPECT_EQ(Editors().size(), 1);
  EXPECT_EQ(g_iOpenEditors, 1);
  EXPECT_EQ(FetchValue(QStringLiteral("LOCAL"), QStringLiteral("Obj(dtb 'report')")).toString(), "DEMO");

  // No: the editor closes unsaved and the database goes.
  ui_.answers = {MsgAnswer::No};
  DetachDatabase(QStringLiteral("DEMO"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Editors().isEmpty());
  EXPECT_EQ(g_iOpenEditors, 0);
  EXPECT_EQ(FetchValue(QStringLiteral("LOCAL"), QStringLiteral("Obj(dtb 'report')")).toString(), "");
}

}  // namespace
