/*
 * Writes a MenuModel onto the main window: a copy of the model passes through the availability
 * rule, then each flag it holds goes to the matching action, submenu or toolbar button, and an
 * unset flag leaves the widget as it is. The three whole-menu procedures build their model from
 * the current state and use this same path. The rule is shared static state and filters only the
 * models applied after it is set.
 */
#include "MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "MenuState.h"
#include "ShellServices.h"
#include "mdiTolvar.h"
#include "modHelp.h"

namespace {
MenuAvailability& Availability() {
  static MenuAvailability rule;
  return rule;
}
}  // namespace

void SetMenuAvailability(MenuAvailability rule) { Availability() = std::move(rule); }

void ApplyMenuModel(const MenuModel& given) {
  mdiTolvar* main = mdiTolvar::Instance();
  if (!main) return;
  const MenuAvailability& available = Availability();
  MenuModel model = given;
  // Changes only entries the model switches on, so an item it does not mention is not disabled
  // here.
  if (available.item) model.KeepOff([&](const QString& key) { return !available.item(key); });
  for (const QString& key : model.Keys()) {
    QAction* a = main->MenuItem(key);
    if (!a) continue;
    const MenuItemState st = model.Item(key);
    if (st.enabled) a->setEnabled(*st.enabled);
    if (st.visible) a->setVisible(*st.visible);
    if (st.checked) a->setChecked(*st.checked);
    QMenu* menu = main->Menus().Menu(key);
    if (st.caption) {
      a->setText(*st.caption);
      if (menu) menu->setTitle(*st.caption);
    }
    if (st.helpContextId && menu) SetHelpContextId(menu, *st.helpContextId);
  }
  for (int i = 0; i < 8; ++i) {
    if (auto on = model.ToolEnabled(i))
      main->cmdTool[i]->setEnabled(*on && (!available.toolButton || available.toolButton(i)));
    if (auto shown = model.ToolVisible(i)) main->cmdTool[i]->setVisible(*shown);
  }
}

void DisableMainMenus() { ApplyMenuModel(DisableMainMenusState()); }

void EnableMainMenus() { ApplyMenuModel(EnableMainMenusState(BrowserItemCount() > 0)); }

void SetDisconnectedMenus() {
  mdiTolvar* w = mdiTolvar::Instance();
  if (!w) return;
  // Read before the model is applied, because applying it clears this very mark.
  const QAction* search = w->MenuItem(QStringLiteral("mnuSearchResults"));
  ApplyMenuModel(DisconnectedMenusState(search && search->isChecked()));
}
