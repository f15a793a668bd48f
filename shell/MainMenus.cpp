#include "MainMenus.h"

#include <QAction>
#include <QToolButton>

#include "ShellServices.h"
#include "mdiTolvar.h"

namespace {

void SetTop(mdiTolvar& w, const char* menu, bool on) { w.MenuItem(QString::fromLatin1(menu))->setEnabled(on); }

void SetTops(mdiTolvar& w, bool file, bool dict, bool tools, bool view, bool sys, bool window, bool help) {
  SetTop(w, "mnuFile", file);
  SetTop(w, "mnuDictionary", dict);
  SetTop(w, "mnuTools", tools);
  SetTop(w, "mnuView", view);
  SetTop(w, "mnuSys", sys);
  SetTop(w, "mnuWindow", window);
  SetTop(w, "mnuHelp", help);
}

}  // namespace

void DisableMainMenus() {
  mdiTolvar* w = mdiTolvar::Instance();
  if (!w) return;
  SetTops(*w, false, false, false, false, false, false, false);
  for (QToolButton* b : w->cmdTool) b->setEnabled(false);
}

void EnableMainMenus() {
  mdiTolvar* w = mdiTolvar::Instance();
  if (!w) return;
  const bool b = BrowserItemCount() > 0;
  SetTops(*w, true, b, true, b, true, true, true);
  for (int i = 0; i < 8; ++i) w->cmdTool[i]->setEnabled(i == 2 ? b : true);
}

void SetDisconnectedMenus() {
  mdiTolvar* w = mdiTolvar::Instance();
  if (!w) return;
  SetTops(*w, true, false, false, false, false, false, true);
  for (int i = 0; i <= 5; ++i) w->cmdTool[i]->setEnabled(i == 5);
  QAction* search = w->MenuItem(QStringLiteral("mnuSearchResults"));
  if (search->isChecked()) {
    search->setChecked(false);
    w->MenuItem(QStringLiteral("mnuUserVisible"))->setChecked(true);
  }
}
