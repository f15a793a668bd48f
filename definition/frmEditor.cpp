/*
 * Shows the text of one editor slot and passes its menu commands, with the slot number and the CR
 * LF text, to the rules functions. The slot number lives in the Tag property and is read afresh at
 * each use. WatchActivation is to be called once the window sits in the main window's area; from
 * then on activation switches the toolbar. Closing runs from closeEvent through EditorCloseRequest
 * to Unload, and m_bUnloaded keeps the later steps from running twice.
 */
#include "frmEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "AppState.h"
#include "DictionaryWindows.h"
#include "EditorWindows.h"
#include "MainMenus.h"
#include "MenuState.h"
#include "ResStrings.h"
#include "ShellServices.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmCmpError.h"
#include "frmEditorRules.h"
#include "frmLTVCmd.h"
#include "modHelp.h"

namespace {

bool OrvMode() { return g_strAppType == QLatin1String("ORV"); }

// Line ends of a text that comes into the text box: CR LF and a lone CR become LF.
QString ToBoxText(QString text) {
  // The pair goes first: with the lone CR replaced first, "a\r\nb" would become "a\n\nb", one line
  // too many.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The selection as plain text (the text box marks its line breaks as paragraph separators).
QString SelectedText(const QPlainTextEdit* box) {
  QString text = box->textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

// A modal window shown while the hourglass is up shows the arrow.
void WithArrow(const std::function<void()>& show) {
  // Override cursors stack, so the restore takes off only the arrow and the cursor set before it
  // shows again.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  show();
  QApplication::restoreOverrideCursor();
}

}  // namespace

frmEditor::frmEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmEditor"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  // Keeps the menu bar inside the editor on platforms that would otherwise move it to the top of
  // the screen.
  menuBar->setNativeMenuBar(false);
  layout->setMenuBar(menuBar);
  for (int i = 0; i < 3; ++i) {
    mnuEditor[i] = menuBar->addMenu(QString());
    mnuEditor[i]->setObjectName(QStringLiteral("mnuEditor(%1)").arg(i));
  }
  mnuFile[0] = mnuEditor[0]->addAction(QString());
  mnuFile[1] = mnuEditor[0]->addSeparator();
  mnuFile[2] = mnuEditor[0]->addAction(QString());
  mnuFile[0]->setEnabled(false);
  const QKeySequence keys[3] = {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
                                QKeySequence(Qt::CTRL | Qt::Key_V)};
  for (int i = 0; i < 3; ++i) {
    mnuEDIT[i] = mnuEditor[1]->addAction(QString());
    mnuEDIT[i]->setShortcut(keys[i]);
    // Several editors may be open: each one's keys act in it alone.
    mnuEDIT[i]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut context is measured from the widgets an action belongs to, so the window itself
    // must own the action too, not just the menu.
    addAction(mnuEDIT[i]);
  }
  mnuTools[0] = mnuEditor[2]->addAction(QString());
  mnuTools[1] = mnuEditor[2]->addSeparator();
  mnuTools[2] = mnuEditor[2]->addAction(QString());
  // Index 1 is the separator in both menus and has no command.
  for (int i : {0, 2}) {
    connect(mnuFile[i], &QAction::triggered, this, [this, i] { mnuFile_Click(i); });
    connect(mnuTools[i], &QAction::triggered, this, [this, i] { mnuTools_Click(i); });
  }
  for (int i = 0; i < 3; ++i) connect(mnuEDIT[i], &QAction::triggered, this, [this, i] { mnuEDIT_Click(i); });
  connect(mnuEditor[0], &QMenu::aboutToShow, this, &frmEditor::UpdateFileMenu);
  connect(mnuEditor[1], &QMenu::aboutToShow, this, &frmEditor::UpdateEditMenu);

  txtEditor = new QPlainTextEdit(this);
  txtEditor->setObjectName(QStringLiteral("txtEditor"));
  txtEditor->setFrameShape(QFrame::NoFrame);
  txtEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetFixedFont(txtEditor);
  layout->addWidget(txtEditor);
  // The slot is looked up at each change, so it may be set after construction; until then it reads
  // as 0, which MarkEditorChanged ignores.
  connect(txtEditor, &QPlainTextEdit::textChanged, this, [this] { MarkEditorChanged(Slot(), true); });

  FormType = new QLabel(this);
  FormType->setObjectName(QStringLiteral("FormType"));
  FormType->hide();
  LoadCaptions();
}

frmEditor::~frmEditor() {
  // Gone without its close request (the main window went first): its slot goes with it.
  if (!m_bUnloaded) {
    // closeEvent lowers the count itself before Unload sets m_bUnloaded, so a window is counted
    // off once whichever way it goes.
    --g_iOpenEditors;
    ClearEditorSlot(Slot());
  }
}

void frmEditor::LoadCaptions() {
  const int menus[3] = {5703, 5707, 5711};
  for (int i = 0; i < 3; ++i) mnuEditor[i]->setTitle(GetResString(menus[i]));
  mnuFile[0]->setText(GetResString(5704));
  mnuFile[2]->setText(GetResString(5706));
  for (int i = 0; i < 3; ++i) mnuEDIT[i]->setText(GetResString(5708 + i));
  mnuTools[0]->setText(GetResString(5712));
  mnuTools[2]->setText(GetResString(5714));
  FormType->setText(GetResString(5702));
  // Deactivated reads this property from the window that takes over, to tell whether that is an
  // editor as well.
  setProperty("FormType", FormType->text());
}

int frmEditor::Slot() const { return property("Tag").toInt(); }
void frmEditor::SetSlot(int slot) { setProperty("Tag", QString::number(slot)); }

QString frmEditor::Text() const {
  QString text = txtEditor->toPlainText();
  // The text box gives line ends as bare LF, so no CR is doubled here: "a\nb" becomes "a\r\nb".
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

void frmEditor::SetText(const QString& crlfText) { txtEditor->setPlainText(ToBoxText(crlfText)); }

// Does nothing unless the parent is a child window already placed in an area. m_bActive filters
// the area's signals, so that each change of state is handled once.
void frmEditor::WatchActivation() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area) return;
  connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* now) {
    if (m_bUnloaded) return;
    if (now == sub && !m_bActive) Activated();
    else if (now != sub && m_bActive) Deactivated(now);
  });
  // The child window may have been activated before the connection was made, and that signal would
  // be missed.
  if (area->activeSubWindow() == sub) Activated();
}

void frmEditor::Activated() {
  m_bActive = true;
  SetHelpContextId(this, 43);
  ApplyMenuModel(EditorToolbarState(true, OrvMode()));
  // Deactivated leaves this pointer set, so it names the editor last active until another takes
  // over or Unload clears it.
  g_frmActiveEditor = this;
}

// The editors receive the same signal in the order they connected. Without the early return, an
// older editor taking over would hide the buttons first and this one would then show them again. A
// null window means that none is active, and the toolbar comes back.
void frmEditor::Deactivated(QMdiSubWindow* now) {
  m_bActive = false;
  // Another editor taking over keeps the editor's toolbar.
  if (now && now->widget() && now->widget()->property("FormType").toString() == GetResString(5702)) return;
  ApplyMenuModel(EditorToolbarState(false, OrvMode()));
}

void frmEditor::UpdateFileMenu() { mnuFile[0]->setEnabled(EditorChanged(Slot())); }

void frmEditor::UpdateEditMenu() {
  const bool selected = txtEditor->textCursor().hasSelection();
  mnuEDIT[0]->setEnabled(selected);
  mnuEDIT[1]->setEnabled(selected);
  // Only text counts: a clipboard that holds just a picture leaves Paste disabled.
  mnuEDIT[2]->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
}

void frmEditor::mnuFile_Click(int index) { DoFileCommand(index); }

void frmEditor::DoFileCommand(int index) {
  if (index == 0) {
    ShowHourglass();
    SaveEditorText(Slot(), Text());
    RestorePointer();
  } else if (index == 2) {
    // The child window asks its inner widget to close first, so closeEvent below can still refuse
    // for both.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
  }
}

void frmEditor::mnuEDIT_Click(int index) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  switch (index) {
    case 0:
    case 1: {
      // Leaves before the clipboard is cleared, so Cut or Copy without a selection keeps what it
      // held.
      if (!txtEditor->textCursor().hasSelection()) return;
      clipboard->clear();
      clipboard->setText(SelectedText(txtEditor));
      if (index == 1) return;
      // textCursor() returns a copy, but removing through it changes the document itself.
      txtEditor->textCursor().removeSelectedText();
      MarkEditorChanged(Slot(), true);
      return;
    }
    case 2: {
      const QString text = clipboard->text();
      if (text.isEmpty()) return;
      // Replaces the selection if there is one, and otherwise inserts at the cursor.
      txtEditor->insertPlainText(ToBoxText(text));
      MarkEditorChanged(Slot(), true);
      return;
    }
    default: return;
  }
}

void frmEditor::mnuTools_Click(int index) {
  const int slot = Slot();
  ShowHourglass();
  if (index == 0) {
    // The errors window opens from inside the call, while the hourglass is still up, hence the
    // arrow around it.
    CompileEditorText(slot, Text(), [] { WithArrow([] { frmCmpError::ShowModal(MainWindow()); }); });
  } else if (index == 2) {
    ExecuteRoutes routes;
    // ExecuteEditor calls at most one of the two routes, and does so before it returns; they too
    // run under the hourglass.
    routes.runLoader = [] {
      if (DictionaryWindows().ShowRunLoader) {
        WithArrow(DictionaryWindows().ShowRunLoader);
      } else {
        // Until the loaders wire their run dialog a loader program has no run here.
        ShowMessage(g_strCommand + QStringLiteral(" is a data loader, and the loader's run window is not available."),
                    QString(), MsgIcon::Information);
      }
    };
    routes.commandWindow = [](const QString& command) {
      WithArrow([&command] { frmLTVCmd::ShowModal(MainWindow(), command); });
    };
    ExecuteEditor(slot, Text(), routes);
  }
  RestorePointer();
}

void frmEditor::closeEvent(QCloseEvent* event) {
  // The slot has already been given up, so a repeated close is accepted without asking again.
  if (m_bUnloaded) {
    event->accept();
    return;
  }
  ShowHourglass();
  const bool closing = EditorCloseRequest(Slot(), Text());
  if (closing) --g_iOpenEditors;
  RestorePointer();
  if (!closing) {
    event->ignore();
    return;
  }
  Unload();
  event->accept();
}

// Sets m_bUnloaded first, so that activation signals and the destructor leave this window alone
// from here on. EditorCloseRequest has already freed the slot's name when the inspector is
// refreshed; the rest of the slot is cleared after that.
void frmEditor::Unload() {
  m_bUnloaded = true;
  m_bActive = false;
  ApplyMenuModel(EditorToolbarState(false, OrvMode()));
  if (Shell().RefreshInspector) Shell().RefreshInspector();
  ClearEditorSlot(Slot());
  // Another editor may have become the active one by now, and its pointer must stay.
  if (g_frmActiveEditor == this) g_frmActiveEditor = nullptr;
}
