#pragma once
// The menu state of the main window as data, without widgets: what each state procedure
// switches on or off, shows or hides, checks, captions or gives a help context id. A
// procedure answers the changes it makes; what it leaves alone is not in its model. The
// main window applies a model to its menu items and toolbar buttons (ApplyMenuModel,
// MainMenus.h).
//
// Items are named as the menu tree names them: "mnuFile" for a menu of the bar,
// "mnuFileItem(3)" for an item of a control array, "mnuWinInspect" for a single item.
// "B" below stands for "the browser's outline lists at least one item".
//
//                          File Dict Tools View Sys Window Help  toolbar buttons
//   DisableMainMenus        off  off  off   off  off  off   off  0-7 off
//   SetDisconnectedMenus    on   off  off   off  off  off   on   5 on, 0-4 off, 6 7 kept
//   EnableMainMenus         on   B    on    B    on   on    on   0 1 on, 2 = B, 3-7 on
//   EnableMenusAfterConnect on   B    on    B    on   on    on   0 1 3 4 5 on, 2 on when B
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct MenuItemState {
  std::optional<bool> enabled;
  std::optional<bool> visible;
  std::optional<bool> checked;
  std::optional<QString> caption;
  std::optional<int> helpContextId;
};

class MenuModel {
 public:
  void SetEnabled(const QString& key, bool on) { m_items[key].enabled = on; }
  void SetVisible(const QString& key, bool on) { m_items[key].visible = on; }
  void SetChecked(const QString& key, bool on) { m_items[key].checked = on; }
  void SetCaption(const QString& key, const QString& caption) { m_items[key].caption = caption; }
  void SetHelpContextId(const QString& key, int id) { m_items[key].helpContextId = id; }
  void SetToolEnabled(int index, bool on);
  void SetToolVisible(int index, bool on);

  // What the model says of an item or a button (nothing = left alone).
  MenuItemState Item(const QString& key) const { return m_items.value(key); }
  std::optional<bool> Enabled(const QString& key) const { return m_items.value(key).enabled; }
  std::optional<bool> Visible(const QString& key) const { return m_items.value(key).visible; }
  std::optional<bool> Checked(const QString& key) const { return m_items.value(key).checked; }
  std::optional<bool> ToolEnabled(int index) const;
  std::optional<bool> ToolVisible(int index) const;
  QStringList Keys() const { return m_items.keys(); }

  // Takes over every change of later; where both set a flag, later's wins.
  void Merge(const MenuModel& later);
  // Keeps off what cannot run: every item switched on whose key `unavailable` names is
  // switched off instead.
  template <class Pred>
  void KeepOff(Pred unavailable) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
      if (it->enabled.value_or(false) && unavailable(it.key())) it->enabled = false;
  }

 private:
  QMap<QString, MenuItemState> m_items;
  std::array<std::optional<bool>, 8> m_toolEnabled{};
  std::array<std::optional<bool>, 8> m_toolVisible{};
};

// "mnuFileItem(3)" for an indexed item, "mnuView" for a single one.
QString MenuItemKey(const QString& name, int index = -1);
// The seven menus of the bar, in order.
const QStringList& TopMenuNames();

// The whole-menu procedures.
MenuModel DisableMainMenusState();
// Also moves the View check mark from Search Results back to User Visible Objects.
MenuModel DisconnectedMenusState(bool searchResultsChecked);
MenuModel EnableMainMenusState(bool browserHasItems);
MenuModel MenusAfterConnectState(bool browserHasItems);
// The layout of the application mode once the connect dialog opened a session. The
// general mode ends with DisableMainMenus (merged in here); EnableMenusAfterConnect follows.
MenuModel AppTypeMenusState(bool orvMode);

// The menus as they open.
MenuModel FileMenuState(bool connected, bool browserHasItems, int attachedDatabases);
MenuModel ToolsMenuState(bool browserHasItems, bool qlaInUse);

enum class DictionaryMenuState { None, Execute, Table, DefineOnly };
// selectedDatabase "**NONE**": the browser is empty. objectType: the selected object's type
// (any case) when an object item (third level) is selected.
DictionaryMenuState DictionaryStateFor(const QString& selectedDatabase, bool objectItemSelected,
                                       const QString& objectType);
// Execute, Define, Edit, Copy, Rename, Delete and Search by the state (Selections and
// Default Relation are never touched).
MenuModel DictionaryMenuItems(DictionaryMenuState state);

// The view option the server is told after a connection: "vdl.view = 'USER'" or
// "vdl.view = 'ALL'".
QString BrowserViewCommand(bool userVisibleChecked);
// The type question of the financial-application mode for a selected object item:
// "Call Vdl.Obj('TYPE', '<ITEM>')", the item text upper-cased and quoted for the Director.
QString ObjectTypeQuestion(const QString& itemText);
