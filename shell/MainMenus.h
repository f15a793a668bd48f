#pragma once
// Applying a menu state (MenuState.h) to the main window, and the whole-menu procedures
// built on it: DisableMainMenus, EnableMainMenus and SetDisconnectedMenus apply
// DisableMainMenusState, EnableMainMenusState and DisconnectedMenusState. All of them act
// on the main window while it exists, else do nothing, and all go through the one applier
// and its one availability rule.
#include <QString>
#include <functional>

class MenuModel;

// Which commands can run now; an empty test lets everything through.
struct MenuAvailability {
  std::function<bool(const QString& key)> item;
  std::function<bool(int index)> toolButton;
};

// The one rule of which items and buttons can run, consulted by every application of a
// model; the menu commands install theirs at start-up (MenuCommands.h).
void SetMenuAvailability(MenuAvailability rule);

// Applies the changes to the main window's menu items and toolbar buttons. An item switched
// on whose command cannot run stays off, and so does such a button.
void ApplyMenuModel(const MenuModel& model);

void DisableMainMenus();
void EnableMainMenus();
void SetDisconnectedMenus();
