/*
 * Builds each menu state as a MenuModel from plain inputs, without touching a widget. A procedure
 * starts from an empty model, sets flags under keys made by MenuItemKey and returns it; whatever
 * it does not set is left alone when the model is applied. A later setting in the same model
 * replaces an earlier one, so some procedures switch a group on and then take members off again,
 * and the order of those lines counts. The Dictionary menu takes two steps, from the selection to
 * a state and from the state to its items.
 */
#include "MenuState.h"

#include <algorithm>
#include <iterator>

#include "CommandText.h"
#include "ResStrings.h"

namespace {

QString K(const char* name, int index = -1) { return MenuItemKey(QString::fromLatin1(name), index); }

// The flags follow the order of TopMenuNames. A shorter list would still compile, and the menus it
// lacks would be switched off.
void SetTops(MenuModel& m, const bool (&on)[7]) {
  for (int i = 0; i < 7; ++i) m.SetEnabled(TopMenuNames()[i], on[i]);
}

}  // namespace

// An index outside 0 to 7 is ignored here, and the getters answer it with nothing, the same as for
// a button left alone.
void MenuModel::SetToolEnabled(int index, bool on) {
  if (index >= 0 && index < 8) m_toolEnabled[static_cast<size_t>(index)] = on;
}
void MenuModel::SetToolVisible(int index, bool on) {
  if (index >= 0 && index < 8) m_toolVisible[static_cast<size_t>(index)] = on;
}
std::optional<bool> MenuModel::ToolEnabled(int index) const {
  return index >= 0 && index < 8 ? m_toolEnabled[static_cast<size_t>(index)] : std::nullopt;
}
std::optional<bool> MenuModel::ToolVisible(int index) const {
  return index >= 0 && index < 8 ? m_toolVisible[static_cast<size_t>(index)] : std::nullopt;
}

void MenuModel::Merge(const MenuModel& later) {
  for (auto it = later.m_items.begin(); it != later.m_items.end(); ++it) {
    // Creates an empty entry when this model does not have the item yet.
    MenuItemState& mine = m_items[it.key()];
    // Tests whether the flag is set at all, not whether it is true, so a later "off" replaces an
    // earlier "on".
    if (it->enabled) mine.enabled = it->enabled;
    if (it->visible) mine.visible = it->visible;
    if (it->checked) mine.checked = it->checked;
    if (it->caption) mine.caption = it->caption;
    if (it->helpContextId) mine.helpContextId = it->helpContextId;
  }
  for (size_t i = 0; i < 8; ++i) {
    if (later.m_toolEnabled[i]) m_toolEnabled[i] = later.m_toolEnabled[i];
    if (later.m_toolVisible[i]) m_toolVisible[i] = later.m_toolVisible[i];
  }
}

QString MenuItemKey(const QString& name, int index) {
  return index < 0 ? name : name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

const QStringList& TopMenuNames() {
  static const QStringList names{"mnuFile", "mnuDictionary", "mnuTools", "mnuView", "mnuSys", "mnuWindow", "mnuHelp"};
  return names;
}

MenuModel DisableMainMenusState() {
  MenuModel m;
  SetTops(m, {false, false, false, false, false, false, false});
  for (int i = 0; i < 8; ++i) m.SetToolEnabled(i, false);
  return m;
}

MenuModel DisconnectedMenusState(bool searchResultsChecked) {
  MenuModel m;
  SetTops(m, {true, false, false, false, false, false, true});
  // Buttons 6 and 7 are left out of the model on purpose of keeping their state; of the others
  // only 5 is on.
  for (int i = 0; i <= 5; ++i) m.SetToolEnabled(i, i == 5);
  if (searchResultsChecked) {
    m.SetChecked(K("mnuSearchResults"), false);
    m.SetChecked(K("mnuUserVisible"), true);
  }
  return m;
}

MenuModel EnableMainMenusState(bool b) {
  MenuModel m;
  SetTops(m, {true, b, true, b, true, true, true});
  for (int i = 0; i < 8; ++i) m.SetToolEnabled(i, i == 2 ? b : true);
  return m;
}

MenuModel MenusAfterConnectState(bool b) {
  MenuModel m;
  SetTops(m, {true, b, true, b, true, true, true});
  for (int i : {0, 1, 3, 4, 5}) m.SetToolEnabled(i, true);
  // With an empty browser button 2 is not in the model and keeps its state, whereas
  // EnableMainMenusState switches it off.
  if (b) m.SetToolEnabled(2, true);
  return m;
}

// The ORV branch returns early with its own layout; the rest is the general mode. Neither undoes
// everything the other sets, such as the items of the Dictionary menu that ORV hides.
MenuModel AppTypeMenusState(bool orvMode) {
  MenuModel m;
  if (orvMode) {
    m.SetEnabled(K("mnuFile"), true);
    for (int i : {4, 6, 9, 10, 11}) m.SetVisible(K("mnuFileItem", i), true);
    for (int i : {5, 8}) m.SetVisible(K("mnuFileItem", i), false);
    m.SetCaption(K("mnuFileItem", 14), GetResString(5887));
    m.SetVisible(K("mnuFileItem", 14), true);
    m.SetEnabled(K("mnuDictionary"), false);
    // Sets all fifteen items, so that only 5, 6 and 14 show whatever was visible before.
    for (int i = 0; i <= 14; ++i) m.SetVisible(K("mnuDictItem", i), i == 5 || i == 6 || i == 14);
    m.SetEnabled(K("mnuTools"), true);
    m.SetToolVisible(0, false);
    m.SetToolVisible(1, false);
    return m;
  }
  m.SetVisible(K("mnuDictItem", 2), false);
  m.SetVisible(K("mnuDictItem", 3), false);
  m.SetEnabled(K("mnuFile"), true);
  m.SetEnabled(K("mnuHelp"), true);
  for (const char* off : {"mnuView", "mnuSys", "mnuWindow"}) m.SetEnabled(K(off), false);
  const int contexts[7] = {48, 32, 83, 84, 80, 85, 50};
  // The ids pair up with TopMenuNames by position: mnuFile gets 48, mnuDictionary 32 and mnuHelp
  // 50.
  for (int i = 0; i < 7; ++i) m.SetHelpContextId(TopMenuNames()[i], contexts[i]);
  for (int i = 0; i <= 3; ++i) m.SetToolEnabled(i, false);
  // Merged last, so its "off" replaces the "on" given to File and Help above. Visibility and help
  // ids survive, because the merged model holds only enabled flags.
  m.Merge(DisableMainMenusState());
  return m;
}

MenuModel FileMenuState(bool connected, bool b, int attachedDatabases) {
  MenuModel m;
  // Starts with every command on; the branches below take some off again.
  for (int i : {2, 3, 4, 6, 7, 9, 10, 12, 14}) m.SetEnabled(K("mnuFileItem", i), true);
  if (connected) {
    m.SetEnabled(K("mnuFileItem", 9), false);
    if (b) return m;
    for (int i : {4, 6, 12}) m.SetEnabled(K("mnuFileItem", i), false);
    if (attachedDatabases >= 4) {
      m.SetEnabled(K("mnuFileItem", 3), false);
      m.SetEnabled(K("mnuFileItem", 2), false);
    }
    return m;
  }
  // Without a connection only 9, which connects, and 14, which closes the window, stay on.
  for (int i : {2, 3, 4, 6, 7, 10, 12}) m.SetEnabled(K("mnuFileItem", i), false);
  return m;
}

MenuModel ToolsMenuState(bool b, bool qlaInUse) {
  MenuModel m;
  for (int i = 0; i <= 3; ++i) m.SetEnabled(K("mnuToolItem", i), b);
  for (int i : {8, 5, 6}) m.SetEnabled(K("mnuToolItem", i), true);
  m.SetEnabled(K("mnuImport", 2), true);
  m.SetEnabled(K("mnuToolItem", 10), qlaInUse);
  return m;
}

DictionaryMenuState DictionaryStateFor(const QString& selectedDatabase, bool objectItemSelected,
                                       const QString& objectType) {
  if (selectedDatabase == QLatin1String("**NONE**")) return DictionaryMenuState::None;
  if (!objectItemSelected) return DictionaryMenuState::DefineOnly;
  // Upper-cased for the comparison, so "Model" and "MODEL" both give Execute. Any other type, an
  // empty one included, gives Table.
  const QString type = objectType.toUpper();
  return type == QLatin1String("PROGRAM") || type == QLatin1String("MODEL") ? DictionaryMenuState::Execute
                                                                             : DictionaryMenuState::Table;
}

MenuModel DictionaryMenuItems(DictionaryMenuState state) {
  using S = DictionaryMenuState;
  // Execute (0), Define (4), Edit (5), Copy (10), Rename (11), Delete (12), Search (14).
  const int items[7] = {0, 4, 5, 10, 11, 12, 14};
  // Runs parallel to items: on[1] stands for item 4, Define, and on[6] for item 14, Search.
  bool on[7] = {};
  switch (state) {
    case S::Execute: std::fill(std::begin(on), std::end(on), true); break;
    case S::Table:
      std::fill(std::begin(on), std::end(on), true);
      on[0] = false;
      break;
    case S::DefineOnly:
      on[1] = true;
      on[6] = true;
      break;
    case S::None: break;
  }
  MenuModel m;
  // Writes the "off" flags too, so nothing lingers from the selection before.
  for (int i = 0; i < 7; ++i) m.SetEnabled(K("mnuDictItem", items[i]), on[i]);
  return m;
}

QString BrowserViewCommand(bool userVisibleChecked) {
  return userVisibleChecked ? QStringLiteral("vdl.view = 'USER'") : QStringLiteral("vdl.view = 'ALL'");
}

QString ObjectTypeQuestion(const QString& itemText) {
  return QStringLiteral("Call Vdl.Obj('TYPE', '") + QuoteNestedString(itemText.toUpper()) + QStringLiteral("')");
}
