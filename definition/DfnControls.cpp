/*
 * Keeps the definition window's controls in memory, so the rules can run without a real window.
 * DfnForm owns the controls; its setters store a value, call onChanged and raise the matching
 * event, whose handler may call setters again. Most setters return early on an unchanged value,
 * which ends such chains. The User methods stand for user actions: many check that the control is
 * enabled, then use the same setters or raise the event themselves.
 */
#include "DfnControls.h"

#include <algorithm>
#include <stdexcept>

#include "DfnGeometry.h"

namespace dfn {

// The match is exact, case included, although AddItem sorts without regard to case. Of duplicates
// the first is found; -1 means none.
int ListBox::Find(const QString& text) const {
  for (int i = 0; i < Count(); ++i)
    if (items[i].text == text) return i;
  return -1;
}

QStringList ListBox::Texts() const {
  QStringList out;
  for (const ListEntry& e : items) out << e.text;
  return out;
}

template <class T>
T& DfnForm::Make(ControlType type, const QString& name, int index) {
  auto c = std::make_unique<T>();
  c->type = type;
  c->name = name;
  c->index = index;
  // The control lives on the heap behind a unique_ptr, so this reference and the pointers the
  // constructor keeps stay valid while controls_ grows.
  T& ref = *c;
  controls_.push_back(std::move(c));
  return ref;
}

DfnForm::DfnForm() {
  using T = ControlType;
  // The pointer members are shortcuts to controls that controls_ owns. Controls made without one,
  // such as cboHier, are reached through Get.
  tab_ = &Make<IndexTab>(T::IndexTab, "tabDfn");
  for (int i = 0; i < 5; ++i) pnl_[i] = &Make<Control>(T::Panel, "pnlDfn", i);
  for (int i = 0; i < 10; ++i) fra_[i] = &Make<Control>(T::Frame, "fraDfn", i);
  for (const char* frame : {"fraDimensions", "Frame4"}) Make<Control>(T::Frame, frame);
  for (int i = 0; i < 3; ++i) Make<Control>(T::Frame, "fraPage", i);
  for (const char* label : {"lblName", "lblDatabase", "lblDBName", "lblMode", "lblObject", "lblDataType",
                            "lblShortName", "lblShortNameP", "lblDescription", "lblDescriptionP", "Label2",
                            "lblAvailable", "lblSelected"})
    Make<Control>(T::Label, label);
  Make<Control>(T::Label, "lblLD", 0);
  for (int i = 0; i < 16; ++i) lbl_[i] = &Make<Control>(T::Label, "lblDfn", i);
  for (int i = 0; i < 4; ++i) Make<Control>(T::Label, "lblPage", i);
  for (int i = 0; i < 9; ++i) txt_[i] = &Make<TextBox>(T::TextBox, "txtDfn", i);
  for (int i = 0; i < 11; ++i) cbo_[i] = &Make<ComboBox>(T::ComboBox, "cboDfn", i);
  for (int i = 0; i < 4; ++i) Make<ComboBox>(T::ComboBox, "cboPage", i).sorted = true;
  Make<ComboBox>(T::ComboBox, "cboHier");
  Make<ComboBox>(T::ComboBox, "cboDftFormula");
  for (int i = 0; i < 2; ++i) lst_[i] = &Make<ListBox>(T::ListBox, "lstDfn", i);
  for (int i = 0; i < 2; ++i) Make<ListBox>(T::ListBox, "lstFmtFormula", i);
  Make<ListBox>(T::ListBox, "lstHier");
  for (int i = 0; i < 10; ++i) chk_[i] = &Make<CheckBox>(T::CheckBox, "chkDfn", i);
  for (int i = 0; i < 3; ++i) opt_[i] = &Make<OptionButton>(T::Option, "optDfn", i);
  for (int i = 0; i < 18; ++i) cmd_[i] = &Make<Control>(T::Button, "cmdDfn", i);
  for (int i = 0; i < 2; ++i) Make<Control>(T::Button, "cmdFmtSel", i);
  for (int i = 0; i < 2; ++i) Make<Control>(T::Button, "cmddefedit", i);
  Make<GridControl>(T::Grid, "ssHier");
  // The same text as kTableTag, which a drag of the grid carries as its source.
  Make<GridControl>(T::Grid, "ssVT").tag = QStringLiteral("Table");
  for (int i = 0; i < 2; ++i) vsb_[i] = &Make<ScrollBar>(T::ScrollBar, "vsbHier", i);
  // Set while the lists are still empty: AddItem sorts only the entry it inserts and does not
  // reorder older ones.
  lst_[0]->sorted = true;
  List("lstFmtFormula", 0).sorted = true;
  for (Control* c : {&Get("cmdFmtSel", 0), &Get("cmdFmtSel", 1), &Get("cmddefedit", 1)}) c->enabled = false;
  for (int i : {5, 8, 9}) cbo_[i]->editable = true;
  txt_[3]->multiLine = true;
  txt_[0]->maxLength = 16;
  // Takes the finished form, so it comes after every control has been made.
  ApplyWindowLayout(*this);
}

DfnForm::~DfnForm() = default;

// A linear search over name and index. It throws instead of returning null, so callers use the
// reference without a test.
Control& DfnForm::Get(const QString& name, int index) {
  for (const auto& c : controls_)
    if (c->name == name && c->index == index) return *c;
  throw std::out_of_range(("no control " + name + "(" + QString::number(index) + ")").toStdString());
}

// The casts are unchecked, so the name must belong to a control of that type. A combo box is also
// a ListBox and may be fetched as one.
ListBox& DfnForm::List(const QString& name, int index) { return static_cast<ListBox&>(Get(name, index)); }
ComboBox& DfnForm::Combo(const QString& name, int index) { return static_cast<ComboBox&>(Get(name, index)); }
GridControl& DfnForm::Grid(const QString& name) { return static_cast<GridControl&>(Get(name)); }

// onChanged runs before the event handler, so it sees the new value but not yet what the handler
// does with it.
void DfnForm::Raise(const std::function<void(DfnForm&, Control&)>& event, Control& c) {
  Changed();
  if (event) event(*this, c);
}

void DfnForm::Changed() {
  if (onChanged) onChanged();
}

void DfnForm::SetText(TextBox& box, const QString& text) {
  // Equal text raises no event, so a handler that writes the same text back does not call itself
  // forever.
  if (box.text == text) return;
  box.text = text;
  Raise(events.change, box);
}

void DfnForm::SetText(ComboBox& combo, const QString& text) {
  if (combo.text == text) return;
  combo.text = text;
  Raise(events.change, combo);
}

void DfnForm::SetValue(CheckBox& box, bool value) {
  if (box.value == value) return;
  box.value = value;
  Raise(events.click, box);
}

void DfnForm::SetValue(OptionButton& option, bool value) {
  // Switching an option off raises no click. Switching it on does, even if it was on already.
  if (!value) {
    option.value = false;
    Changed();
    return;
  }
  // Options with the same parent form a group. The loop clears the chosen one too, so it is set
  // afterwards.
  for (const auto& c : controls_)
    if (c->type == ControlType::Option && c->parent == option.parent) static_cast<OptionButton&>(*c).value = false;
  option.value = true;
  Raise(events.click, option);
}

void DfnForm::SetListIndex(ListBox& list, int index) {
  // An index out of range counts as -1, no selection.
  if (index < -1 || index >= list.Count()) index = -1;
  if (list.listIndex == index) return;
  list.listIndex = index;
  // A combo's text follows the selection, but an editable one keeps what was typed when the
  // selection is taken away.
  if (list.type == ControlType::ComboBox && (!static_cast<ComboBox&>(list).editable || index >= 0))
    static_cast<ComboBox&>(list).text = list.Text(index);
  Raise(events.click, list);
}

void DfnForm::SetValue(ScrollBar& bar, int value) {
  // A bar may run backwards, and std::clamp needs its lower bound first. With min 10 and max 0 the
  // bounds are 0 and 10, so 15 becomes 10.
  value = std::clamp(value, std::min(bar.min, bar.max), std::max(bar.min, bar.max));
  if (bar.value == value) return;
  bar.value = value;
  Raise(events.change, bar);
}

void DfnForm::SetCurrTab(int tab) {
  // The enabled flag is not looked at here, so code can switch to a tab the user cannot choose.
  if (tab < 0 || tab >= tab_->Tabs() || tab_->currTab == tab) return;
  tab_->currTab = tab;
  Changed();
  if (events.tabClick) events.tabClick(*this);
}

void DfnForm::AddItem(ListBox& list, const QString& text, int itemData) {
  int at = list.Count();
  if (list.sorted) {
    // The new entry goes behind those that compare equal: "b" added to "A", "B", "C" lands at 2,
    // between "B" and "C".
    at = 0;
    while (at < list.Count() && QString::compare(list.items[at].text, text, Qt::CaseInsensitive) <= 0) ++at;
  }
  list.items.insert(at, ListEntry{text, itemData});
  // The selection stays on the same entry as it moves down, and no click is raised.
  if (list.listIndex >= at) ++list.listIndex;
  Changed();
}

void DfnForm::InsertItem(ListBox& list, int index, const QString& text, int itemData) {
  index = std::clamp(index, 0, list.Count());
  list.items.insert(index, ListEntry{text, itemData});
  if (list.listIndex >= index) ++list.listIndex;
  Changed();
}

void DfnForm::RemoveItem(ListBox& list, int index) {
  if (index < 0 || index >= list.Count()) return;
  list.items.removeAt(index);
  // Removing the selected entry leaves no selection, again without a click; a combo's text stays
  // as it was. An entry removed above the selection moves its index up by one.
  if (list.listIndex == index) list.listIndex = -1;
  else if (list.listIndex > index) --list.listIndex;
  Changed();
}

void DfnForm::Clear(ListBox& list) {
  list.items.clear();
  list.listIndex = -1;
  // The text of an editable combo survives the clearing, since it need not come from the list.
  if (list.type == ControlType::ComboBox && !static_cast<ComboBox&>(list).editable)
    static_cast<ComboBox&>(list).text.clear();
  Changed();
}

void DfnForm::SetTabCaptions(const QString& captions) {
  tab_->captions = captions.split(QLatin1Char('|'));
  tab_->tabEnabled = QVector<bool>(tab_->captions.size(), true);
  // With fewer tabs than before, the current one may be gone; the first takes its place without a
  // tabClick event.
  if (tab_->currTab >= tab_->Tabs()) tab_->currTab = 0;
  Changed();
}

void DfnForm::SetTabCaption(int tab, const QString& caption) {
  // Missing tabs are added, enabled and without a caption: tab 4 on a form with three tabs appends
  // two.
  while (tab_->Tabs() <= tab) {
    tab_->captions << QString();
    tab_->tabEnabled << true;
  }
  tab_->captions[tab] = caption;
  Changed();
}

void DfnForm::SetTabEnabled(int tab, bool enabled) {
  if (tab < 0 || tab >= tab_->tabEnabled.size()) return;
  tab_->tabEnabled[tab] = enabled;
  Changed();
}

void DfnForm::UserTyped(TextBox& box, const QString& text) { SetText(box, text); }
void DfnForm::UserTyped(ComboBox& combo, const QString& text) { SetText(combo, text); }

void DfnForm::UserClicked(Control& control) {
  // A hidden or disabled control ignores the click, while the setters called from code work on it
  // all the same.
  if (!control.enabled || !control.visible) return;
  switch (control.type) {
    case ControlType::CheckBox: SetValue(static_cast<CheckBox&>(control), !static_cast<CheckBox&>(control).value); break;
    case ControlType::Option: SetValue(static_cast<OptionButton&>(control), true); break;
    default: Raise(events.click, control); break;
  }
}

void DfnForm::UserPicked(ListBox& list, int index) {
  if (!list.enabled || index < -1 || index >= list.Count()) return;
  // Unlike SetListIndex, picking the entry already selected raises the click again, and an
  // editable combo takes the entry's text too.
  list.listIndex = index;
  if (list.type == ControlType::ComboBox) static_cast<ComboBox&>(list).text = list.Text(index);
  Raise(events.click, list);
}

void DfnForm::UserDoubleClicked(ListBox& list) {
  if (!list.enabled) return;
  Raise(events.dblClick, list);
}

void DfnForm::UserScrolled(ScrollBar& bar, int value) {
  if (bar.enabled) SetValue(bar, value);
}

// The key code is passed by reference, so the handler can change it for the caller.
void DfnForm::UserKeyDown(Control& control, int& keyCode, int shift) {
  if (events.keyDown) events.keyDown(*this, control, keyCode, shift);
  Changed();
}

void DfnForm::UserMouseDown(Control& control) {
  if (events.mouseDown) events.mouseDown(*this, control);
}

void DfnForm::UserLostFocus(Control& control) {
  if (events.lostFocus) events.lostFocus(*this, control);
  Changed();
}

void DfnForm::UserChoseTab(int tab) {
  // Choosing the current tab again still raises tabClick, which SetCurrTab does not do.
  if (!tab_->TabEnabled(tab)) return;
  tab_->currTab = tab;
  Changed();
  if (events.tabClick) events.tabClick(*this);
}

}  // namespace dfn
