/*
 * Opens an editor child window for a named object. The name is registered in a slot first, then
 * its text is loaded, and only a clean load builds the form and its subwindow; a failed one clears
 * the slot again. Each way out ends the busy level, enables the menus and restores the pointer.
 */
#include "CodeEditor.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "ChildWindows.h"
#include "CommandChannel.h"
#include "DictionaryWindows.h"
#include "EditorWindows.h"
#include "MainMenus.h"
#include "Pictures.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmEditor.h"
#include "frmEditorRules.h"
#include "mdiTolvar.h"

namespace {

// The size an editor opens at, in twips.
constexpr int kEditorWidth = 7200;
constexpr int kEditorHeight = 4200;

// Shared ending of the early returns; the successful path makes the same three calls itself,
// spread around showing the window.
void Done() {
  UI().SetBusy(-1);
  EnableMainMenus();
  RestorePointer();
}

}  // namespace

void OpenCodeEditor(const QString& objectName) {
  ShowHourglass();
  QString name = objectName.toUpper();
  if (IsObjectBeingEdited(name)) {
    ShowMessage(name + GetResString(7301), GetResString(7302), MsgIcon::Information);
    Done();
    return;
  }
  mdiTolvar* main = mdiTolvar::Instance();
  if (!main) {
    Done();
    return;
  }
  QString kind = QStringLiteral("EDITOR");
  const int slot = RegisterChildWindow(name, kind);
  UI().ShowStatus(GetResString(7313));
  const std::optional<QString> text = LoadProgramText(name);
  // Text left in the log counts as a refusal even when a program text came back. Without any text
  // the refusal stays empty, and no message is shown here.
  const QString refusal = text ? g_Session.strLogText.trimmed() : QString();
  if (!text || !refusal.isEmpty()) {
    // Nothing to edit: an empty box saved over the program would lose it.
    ClearEditorSlot(slot);
    UI().ShowStatus(GetResString(7314));
    if (!refusal.isEmpty()) ShowMessage(refusal, EditorCaption(name), MsgIcon::Exclamation);
    Done();
    return;
  }

  ++g_iOpenEditors;
  auto* form = new frmEditor;
  form->SetSlot(slot);
  QMdiSubWindow* sub = main->mdiArea->addSubWindow(form);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(WindowIcon());
  sub->setWindowTitle(EditorCaption(name));
  sub->resize(TwipsToPixelsSize(kEditorWidth, kEditorHeight));
  form->setWindowTitle(sub->windowTitle());
  form->WatchActivation();
  form->SetText(*text);
  PlaceForm(form, 0);
  UI().SetBusy(-1);
  EnableMainMenus();
  sub->show();
  // Comes after SetText, so that loading the text does not leave the slot marked as changed.
  MarkEditorChanged(slot, false);
  UI().ShowStatus(GetResString(7314));
  RestorePointer();
}

void InstallCodeEditor() { DictionaryWindows().OpenCodeEditor = OpenCodeEditor; }
