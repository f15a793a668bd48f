/*
 * Holds the main window's menu tree as a flat table and turns it into Qt menus. Build walks the
 * rows in order, creates a menu, submenu, item or separator for each and files it under its key;
 * LoadCaptions then finds the items by those keys and gives them their texts. Item, Menu and KeyOf
 * are lookups in the tables Build fills, so they find nothing before it has run. Build is meant
 * for one call, as a second would add the menus again.
 */
#include "MainMenuTree.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ResStrings.h"

namespace {

constexpr unsigned Off = kMenuOff, Hidden = kMenuHidden, Checked = kMenuChecked, Sep = kMenuSeparator,
                   Check = kMenuCheckable;

// Order carries the structure: a row belongs to the nearest shallower row above it, so moving a
// row can change its parent. Name and index together must be unique, because a repeated key would
// replace the earlier entry in the lookup. All seven menus start off, so their items cannot be
// reached until the menu is enabled, even those with flags 0.
const QList<MenuTreeRow> kRows = {
    {0, "mnuFile", -1, 5804, Off},
    {1, "mnuFileItem", 2, 5805, Off},
    {1, "mnuFileItem", 3, 5806, Off},
    {1, "mnuFileItem", 4, 5807, Off},
    {1, "mnuFileItem", 5, 5808, Sep},
    {1, "mnuFileItem", 6, 5809, Off},
    {1, "mnuFileItem", 7, 5810, Off},
    {1, "mnuFileItem", 8, 5811, Sep},
    {1, "mnuFileItem", 9, 5812, 0},
    {1, "mnuFileItem", 10, 5813, Off},
    {1, "mnuFileItem", 11, 5814, Sep},
    {1, "mnuFileItem", 12, 5815, Hidden | Off},
    {1, "mnuFileItem", 13, 5816, Sep | Hidden},
    {1, "mnuFileItem", 14, 5817, 0},

    {0, "mnuDictionary", -1, 5818, Off},
    {1, "mnuDictItem", 0, 5819, 0},
    {1, "mnuDictItem", 1, 5820, Sep},
    {1, "mnuDictItem", 2, 5821, 0},
    {1, "mnuDictItem", 3, 5822, 0},
    {1, "mnuDictItem", 4, 5823, 0},
    {2, "mnuDfn", 0, 5824, 0},
    {2, "mnuDfn", 1, 5825, 0},
    {2, "mnuDfn", 2, 5826, 0},
    {2, "mnuDfn", 3, 5827, 0},
    {2, "mnuDfn", 4, 5828, 0},
    {2, "mnuDfn", 5, 5829, 0},
    {2, "mnuDfn", 6, 5830, 0},
    {1, "mnuDictItem", 5, 5831, 0},
    {1, "mnuDictItem", 6, 5832, Sep},
    {1, "mnuDictItem", 7, 5833, 0},
    {1, "mnuDictItem", 8, 5834, 0},
    {1, "mnuDictItem", 9, 5835, Sep},
    {1, "mnuDictItem", 10, 5836, 0},
    {1, "mnuDictItem", 11, 5837, 0},
    {1, "mnuDictItem", 12, 5838, 0},
    {1, "mnuDictItem", 13, 5839, Sep},
    {1, "mnuDictItem", 14, 5840, 0},

    {0, "mnuTools", -1, 5841, Off},
    {1, "mnuToolItem", 0, 5842, 0},
    {2, "mnuImport", 0, 5843, 0},
    {2, "mnuImport", 1, 5844, 0},
    {2, "mnuImport", 2, 5845, 0},
    {1, "mnuToolItem", 1, 5846, 0},
    {1, "mnuToolItem", 2, 5847, Hidden},
    {1, "mnuToolItem", 3, 5848, Hidden},
    {1, "mnuToolItem", 4, 5849, Sep},
    {1, "mnuToolItem", 5, 5850, 0},
    {1, "mnuToolItem", 6, 5851, 0},
    {1, "mnuToolItem", 7, 5852, Sep},
    {1, "mnuToolItem", 8, 5853, 0},
    {1, "mnuToolItem", 9, 0, Sep},
    {1, "mnuToolItem", 10, 5898, 0},

    {0, "mnuView", -1, 5854, Off},
    {1, "mnuAllObjects", -1, 5855, Check},
    {1, "mnuUserVisible", -1, 5856, Check | Checked},
    {1, "mnuSearchResults", -1, 5857, Check | Off},

    {0, "mnuSys", -1, 5858, Off},
    {1, "mnuSysItem", 0, 5859, 0},
    {1, "mnuSysItem", 1, 5860, 0},

    {0, "mnuWindow", -1, 5861, Off},
    {1, "mnuWinItem", 0, 5862, 0},
    {1, "mnuWinItem", 1, 5863, 0},
    {1, "mnuWinItem", 2, 5864, 0},
    {1, "mnuWinItem", 3, 5865, 0},
    {1, "mnuWinItem", 5, 5866, Sep},
    {1, "mnuWinInspect", -1, 5867, Check},

    {0, "mnuHelp", -1, 5868, Off},
    {1, "mnuHelpItem", 0, 5869, 0},
    {1, "mnuHelpItem", 1, 5870, 0},
    {1, "mnuHelpItem", 2, 5871, Hidden},
    {1, "mnuHelpItem", 3, 5872, Sep},
    {1, "mnuHelpItem", 4, 5873, 0},
    {1, "mnuHelpItem", 5, 5874, 0},
    {1, "mnuHelpItem", 6, 5875, Sep},
    {1, "mnuHelpItem", 7, 5876, 0},
};

}  // namespace

const QList<MenuTreeRow>& MainMenuRows() { return kRows; }

// The index is part of the name and not a position: the File items begin at 2, and mnuWinItem goes
// from 3 to 5. A negative index gives the bare name.
QString MenuKey(const QString& name, int index) {
  return index < 0 ? name : name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

void MainMenuTree::Build(QMenuBar* bar) {
  // Both pointers live across the loop: later rows attach to the last menu or submenu opened.
  QMenu* top = nullptr;
  QMenu* sub = nullptr;
  for (qsizetype i = 0; i < kRows.size(); ++i) {
    const MenuTreeRow& row = kRows[i];
    const QString key = MenuKey(QString::fromLatin1(row.name), row.index);
    // Looks one row ahead, since a row does not say itself that it opens a submenu. mnuDictItem 4
    // is followed by mnuDfn 0 at depth 2, so it becomes a submenu; mnuDictItem 5 is followed by
    // depth 1 and stays a plain item. The size check keeps the last row from reading past the end.
    const bool opensSubmenu = row.depth == 1 && i + 1 < kRows.size() && kRows[i + 1].depth == 2;
    QAction* action = nullptr;
    if (row.depth == 0) {
      top = bar->addMenu(QString());
      top->setObjectName(key);
      m_menus.insert(key, top);
      // For menus and submenus the action is their entry in the parent, so enabling or hiding
      // works the same way as for plain items.
      action = top->menuAction();
    } else if (opensSubmenu) {
      sub = top->addMenu(QString());
      sub->setObjectName(key);
      m_menus.insert(key, sub);
      action = sub->menuAction();
    } else {
      QMenu* parent = row.depth == 2 ? sub : top;
      // A separator gets an action and a key like any other row, so Item can find it and it can be
      // shown or hidden.
      action = (row.flags & kMenuSeparator) ? parent->addSeparator() : parent->addAction(QString());
    }
    action->setObjectName(key);
    // Made checkable before it is checked, as a check mark belongs to a checkable action. Check |
    // Checked, the flags of mnuUserVisible, gives an item that starts ticked.
    action->setCheckable((row.flags & kMenuCheckable) != 0);
    action->setChecked((row.flags & kMenuChecked) != 0);
    // Off and Hidden are independent: mnuFileItem 12 has both and needs both lifted before it can
    // be used.
    action->setEnabled((row.flags & kMenuOff) == 0);
    action->setVisible((row.flags & kMenuHidden) == 0);
    action->setShortcut(QKeySequence());
    m_items.insert(key, action);
    // The reverse table leads from a triggered action back to its key.
    m_keys.insert(action, key);
  }
}

// Needs Build first: without it the items are not found and no text is set. It can be called
// again, and the texts are then simply replaced.
void MainMenuTree::LoadCaptions() {
  for (const MenuTreeRow& row : kRows) {
    // A separator draws no caption (its caption is "-").
    if (row.stringId == 0 || (row.flags & kMenuSeparator)) continue;
    if (QAction* a = Item(QString::fromLatin1(row.name), row.index)) {
      const QString caption = GetResString(row.stringId);
      a->setText(caption);
      if (QMenu* m = Menu(QString::fromLatin1(row.name), row.index)) m->setTitle(caption);
    }
  }
}

// A missing key gives null here and in Menu, and an empty string in KeyOf, so callers must check
// before use.
QAction* MainMenuTree::Item(const QString& name, int index) const { return m_items.value(MenuKey(name, index)); }
QMenu* MainMenuTree::Menu(const QString& name, int index) const { return m_menus.value(MenuKey(name, index)); }
QString MainMenuTree::KeyOf(const QAction* action) const { return m_keys.value(action); }

// Reads the row table and not the built menus, so it works before Build too.
QStringList MainMenuTree::TopMenus() const {
  QStringList out;
  for (const MenuTreeRow& row : kRows)
    if (row.depth == 0) out << QString::fromLatin1(row.name);
  return out;
}
