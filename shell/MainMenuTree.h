#pragma once
// The menu tree of the main window: seven menus with their items, named and indexed as the
// click handlers know them ("mnuFileItem" 2 to 14, "mnuWinItem" without 4, ...). Captions
// come from the string table; the design flags (hidden, off, checked) are set when the
// tree is built.
#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

struct MenuTreeRow {
  int depth;         // 0 a menu of the menu bar, 1 its item, 2 an item of a submenu
  const char* name;  // the item's name
  int index;         // its index in its control array; -1 for a single item
  int stringId;      // its caption's string id; 0 = none (a separator keeps "-")
  unsigned flags;
};

enum MenuTreeFlags : unsigned {
  kMenuOff = 1,
  kMenuHidden = 2,
  kMenuChecked = 4,
  kMenuSeparator = 8,
  kMenuCheckable = 16,
};

// Every row of the tree, in menu order; an item followed by deeper rows opens a submenu.
const QList<MenuTreeRow>& MainMenuRows();

// "mnuFileItem(3)" for an indexed item, "mnuView" for a single one.
QString MenuKey(const QString& name, int index = -1);

class MainMenuTree {
 public:
  // Builds the menus into the bar, with their design flags.
  void Build(QMenuBar* bar);
  // Sets every caption from the string table.
  void LoadCaptions();

  // The item (for a menu or submenu: its entry in the parent); null when there is none.
  QAction* Item(const QString& name, int index = -1) const;
  // The menu of a menu-bar entry or submenu item; null for a plain item.
  QMenu* Menu(const QString& name, int index = -1) const;
  // The names of the seven menus, in order.
  QStringList TopMenus() const;
  // The key of an item of the tree ("" for an action that is not one).
  QString KeyOf(const QAction* action) const;

 private:
  QHash<QString, QAction*> m_items;
  QHash<QString, QMenu*> m_menus;
  QHash<const QAction*, QString> m_keys;
};
