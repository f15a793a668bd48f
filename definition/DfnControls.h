#pragma once
// The controls of the definition window as data: what each shows (text, tick, list entries
// with their item data, tab captions), whether it is enabled and visible, and where it sits
// (twips, relative to its container). The window (frmDfn) only shows them; the rules work
// on them without a window.
//
// Changing a control by code acts as the window's control does: a text set raises the box's
// Change, a tick or an option chosen raises its Click, a list position chosen raises the
// combo's Click, a tab made current raises the tab's Click. Each happens only when the value
// changes (an option set to chosen always raises it). The user's own actions come in
// through the User* calls, which raise the same events. Events go to DfnEvents.h.
//
// A grid's cells are the rules' (controls::GridCells); the window's grid shows them and
// hands the user's edits to them, so their own notifications are the grid's events. The
// keys pressed in a grid or a list, a press of the mouse on a grid and a focus leaving a
// control come through the User* calls too.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "GridCells.h"

namespace dfn {

enum class ControlType { Label, TextBox, ComboBox, ListBox, CheckBox, Option, Button, Frame, Panel, IndexTab, Grid,
                         ScrollBar };

struct Control {
  Control() = default;
  Control(const Control&) = default;
  Control& operator=(const Control&) = default;
  virtual ~Control() = default;

  ControlType type = ControlType::Label;
  QString name;          // as the window names it: "txtDfn", "lblName"
  int index = -1;        // the index in its control array; -1 for a single control
  Control* parent = nullptr;  // the frame, panel or tab it sits in; nullptr: the window
  int left = 0, top = 0, width = 0, height = 0;  // twips
  bool enabled = true;
  bool visible = true;
  QString caption;       // labels, frames, buttons, check boxes and options
  QString tag;

  QString Key() const { return index < 0 ? name : name + "(" + QString::number(index) + ")"; }
  int Bottom() const { return top + height; }
};

struct TextBox : Control {
  QString text;
  int maxLength = 0;     // 0: no limit
  bool multiLine = false;
};

struct ListEntry {
  QString text;
  int itemData = 0;
};

struct ListBox : Control {
  QVector<ListEntry> items;
  int listIndex = -1;
  int itemHeight = 0;    // twips of one entry, as the window found it (0: not known)
  bool sorted = false;   // entries take their place by text (without regard to case)

  int Count() const { return static_cast<int>(items.size()); }
  QString Text(int i) const { return i >= 0 && i < Count() ? items[i].text : QString(); }
  // The position of the first entry equal to text (exactly), -1 when none is.
  int Find(const QString& text) const;
  QStringList Texts() const;
};

struct ComboBox : ListBox {
  QString text;          // an editable combo's own text; a drop-down list shows its chosen entry
  bool editable = false;
};

struct CheckBox : Control {
  bool value = false;
};

struct OptionButton : Control {
  bool value = false;
};

// A vertical scroll bar: its range, its steps and where its thumb stands.
struct ScrollBar : Control {
  int min = 1;
  int max = 1;
  int value = 1;
  int smallChange = 1;
  int largeChange = 1;
};

// A spreadsheet grid holds its cells; the window shows them in a grid of its own.
struct GridControl : Control {
  controls::GridCells cells;
  int pictureTwips = 0;  // the width of the picture its button cells show, as the window found it
};

struct IndexTab : Control {
  QStringList captions;
  QVector<bool> tabEnabled;
  int currTab = 0;

  int Tabs() const { return static_cast<int>(captions.size()); }
  bool TabEnabled(int t) const { return t >= 0 && t < tabEnabled.size() && tabEnabled[t]; }
};

class DfnForm;

// Where the controls' events go; set by the definition logic (DfnEvents.cpp).
struct ControlEvents {
  std::function<void(DfnForm&, Control&)> change;    // a text box's or editable combo's text, a scroll bar's value
  std::function<void(DfnForm&, Control&)> click;     // a tick, an option, a list position, a button
  std::function<void(DfnForm&, Control&)> dblClick;  // a list
  std::function<void(DfnForm&)> tabClick;
  // A key pressed in a grid or a list (setting the code to 0 swallows it), the mouse pressed
  // on a grid, and the focus gone from a control (to the control that has it now).
  std::function<void(DfnForm&, Control&, int& keyCode, int shift)> keyDown;
  std::function<void(DfnForm&, Control&)> mouseDown;
  std::function<void(DfnForm&, Control&)> lostFocus;
};

// The controls of one opening of the window (every opening starts from a fresh set).
class DfnForm {
 public:
  DfnForm();
  ~DfnForm();
  DfnForm(const DfnForm&) = delete;
  DfnForm& operator=(const DfnForm&) = delete;

  // The window itself: caption, size (twips), help context and Tag.
  QString caption;
  int width = 0, height = 0;
  int helpContextId = 0;
  QString tag;

  // The window's own members.
  bool m_bValuesLoaded = false;    // the data table (a dimension: its value view) is loaded
  bool m_bEquationChanged = false; // edit mode: the equation changed since the table was refreshed
  bool m_bTextChanged = false;     // a text box was typed in since the last property send
  int m_iShownTab = 0;             // the tab shown or being switched to
  bool m_bSwitchingTab = false;    // a tab switch is being handled
  QStringList m_astrNumFmtKeys;    // the twelve number-format keys
  QVector<bool> m_abNumFmtChanged; // their changed marks
  bool m_bUninstalling = false;    // an uninstall clears Hierarchical itself
  bool m_bRevertingCheck = false;  // a check box is ticked again by the program
  QString m_vOldCellText;          // a value grid cell's text when its edit began
  bool m_bPickerKeyNav = false;    // the parent picker is moved by keys: its next Click commits nothing
  bool m_bPickerWasOpen = false;   // the parent picker was open when the mouse went down on the grid

  // Control arrays and single controls by the window's names.
  TextBox& txtDfn(int i) { return *txt_.at(i); }
  ComboBox& cboDfn(int i) { return *cbo_.at(i); }
  CheckBox& chkDfn(int i) { return *chk_.at(i); }
  OptionButton& optDfn(int i) { return *opt_.at(i); }
  ListBox& lstDfn(int i) { return *lst_.at(i); }
  Control& cmdDfn(int i) { return *cmd_.at(i); }
  Control& fraDfn(int i) { return *fra_.at(i); }
  Control& lblDfn(int i) { return *lbl_.at(i); }
  Control& pnlDfn(int i) { return *pnl_.at(i); }
  IndexTab& tabDfn() { return *tab_; }
  ScrollBar& vsbHier(int i) { return *vsb_.at(i); }
  Control& Get(const QString& name, int index = -1);
  ListBox& List(const QString& name, int index = -1);
  ComboBox& Combo(const QString& name, int index = -1);
  GridControl& Grid(const QString& name);
  // Every control, in the order the window makes them (containers before what they hold).
  const std::vector<std::unique_ptr<Control>>& All() const { return controls_; }

  // Changes by code, with the events the window's controls raise.
  void SetText(TextBox& box, const QString& text);
  void SetText(ComboBox& combo, const QString& text);  // an editable combo's text
  void SetValue(CheckBox& box, bool value);
  void SetValue(OptionButton& option, bool value);     // choosing one clears the others of its container
  void SetListIndex(ListBox& list, int index);         // a combo raises its Click
  void SetValue(ScrollBar& bar, int value);            // kept within the range; raises its Change
  void SetCurrTab(int tab);
  // Entries: a sorted list puts the entry at its place; others append.
  void AddItem(ListBox& list, const QString& text, int itemData = 0);
  // An entry at a position (0..Count), also in a sorted list.
  void InsertItem(ListBox& list, int index, const QString& text, int itemData = 0);
  void RemoveItem(ListBox& list, int index);
  void Clear(ListBox& list);
  // The tab captions as one text with "|" between them; sets the number of tabs (each
  // enabled) and keeps the current tab within them.
  void SetTabCaptions(const QString& captions);
  void SetTabCaption(int tab, const QString& caption);
  void SetTabEnabled(int tab, bool enabled);

  // The user's actions, with the same events.
  void UserTyped(TextBox& box, const QString& text);
  void UserTyped(ComboBox& combo, const QString& text);
  void UserClicked(Control& control);            // a check box is toggled, an option chosen, a button pressed
  void UserPicked(ListBox& list, int index);     // a list or combo entry chosen
  void UserDoubleClicked(ListBox& list);
  void UserChoseTab(int tab);
  void UserScrolled(ScrollBar& bar, int value);
  void UserKeyDown(Control& control, int& keyCode, int shift);
  void UserMouseDown(Control& control);
  void UserLostFocus(Control& control);

  ControlEvents events;
  // Raised after any change by code or by the user, for the window to show it.
  std::function<void()> onChanged;

 private:
  template <class T>
  T& Make(ControlType type, const QString& name, int index = -1);
  void Raise(const std::function<void(DfnForm&, Control&)>& event, Control& c);
  void Changed();

  std::vector<std::unique_ptr<Control>> controls_;
  std::array<TextBox*, 9> txt_{};
  std::array<ComboBox*, 11> cbo_{};
  std::array<CheckBox*, 10> chk_{};
  std::array<OptionButton*, 3> opt_{};
  std::array<ListBox*, 2> lst_{};
  std::array<Control*, 18> cmd_{};
  std::array<Control*, 10> fra_{};
  std::array<Control*, 16> lbl_{};
  std::array<Control*, 5> pnl_{};
  std::array<ScrollBar*, 2> vsb_{};
  IndexTab* tab_ = nullptr;
};

}  // namespace dfn
