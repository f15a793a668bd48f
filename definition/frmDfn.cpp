/*
 * Builds a Qt window from the control list of a DfnForm and keeps the two in step. The constructor
 * makes one widget per control, links labels and signals, and shows the first state. User signals
 * go through Act, which runs the form's handler and then Refresh, which copies the controls' state
 * back to the widgets. Changes reported through onChanged are gathered into one delayed Refresh.
 * m_syncing keeps the writes of Refresh from being taken for user input. Closing is a request to
 * the form, and Unload is what ends the window.
 */
#include "frmDfn.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include "DfnControls.h"
#include "DfnEdits.h"
#include "Grid.h"
#include "DfnFields.h"
#include "DfnWindow.h"
#include "LineBreaks.h"
#include "FormPlacement.h"
#include "Grid.h"
#include "IndexTab.h"
#include "frmDfnValuesTab.h"
#include "WindowHelpers.h"

using dfn::Control;
using dfn::ControlType;

namespace {

// The window's height holds its caption bar; the client area is this much lower.
constexpr int kCaptionTwips = 400;

// The labels and the control each one names (its mnemonic moves the focus there).
struct Buddy {
  const char* label;
  int labelIndex;
  const char* control;
  int controlIndex;
};

// clang-format off
const Buddy kBuddies[] = {
    {"lblName", -1, "txtDfn", 0}, {"lblDatabase", -1, "cboDfn", 0}, {"lblDataType", -1, "cboDfn", 1},
    {"lblDfn", 7, "lstDfn", 0}, {"lblDfn", 6, "lstDfn", 1}, {"lblDfn", 12, "txtDfn", 4}, {"lblLD", 0, "txtDfn", 1},
    {"lblShortName", -1, "txtDfn", 2}, {"lblShortNameP", -1, "txtDfn", 5}, {"lblDescription", -1, "txtDfn", 8},
    {"lblDescriptionP", -1, "txtDfn", 7}, {"lblDfn", 0, "cboDfn", 2}, {"lblDfn", 14, "cboDfn", 9},
    {"lblDfn", 13, "cboDfn", 8}, {"lblDfn", 1, "cboDfn", 3}, {"lblDfn", 3, "cboDfn", 4}, {"lblDfn", 4, "cboDfn", 5},
    {"lblDfn", 5, "cboDfn", 6}, {"lblDfn", 8, "cboDfn", 7}, {"lblDfn", 10, "cboHier", -1}, {"lblDfn", 11, "txtDfn", 6},
    {"lblDfn", 15, "cboDfn", 10}, {"Label2", -1, "cboDftFormula", -1}, {"lblAvailable", -1, "lstFmtFormula", 0},
    {"lblSelected", -1, "lstFmtFormula", 1},
};
// clang-format on

void ShowItems(QComboBox* box, const dfn::ListBox& list) {
  // An unchanged list is left alone: clear would drop the selection and, in an editable box, the
  // typed text on every Refresh.
  bool same = box->count() == list.Count();
  for (int i = 0; same && i < list.Count(); ++i) same = box->itemText(i) == list.items[i].text;
  if (!same) {
    box->clear();
    box->addItems(list.Texts());
  }
}

void ShowItems(QListWidget* box, const dfn::ListBox& list) {
  bool same = box->count() == list.Count();
  for (int i = 0; same && i < list.Count(); ++i) same = box->item(i)->text() == list.items[i].text;
  if (!same) {
    box->clear();
    box->addItems(list.Texts());
  }
}

QMap<QString, frmDfn::Extension>& Extensions() {
  static QMap<QString, frmDfn::Extension> extensions;
  return extensions;
}

}  // namespace

// Extensions run in the frmDfn constructor before the first Refresh, ordered by part name because
// QMap is sorted. Setting one for a known part replaces it, an empty one removes it, and windows
// already built are not affected.
void frmDfn::SetExtension(const QString& part, Extension extension) {
  if (extension) {
    Extensions().insert(part, std::move(extension));
  } else {
    Extensions().remove(part);
  }
}

frmDfn::frmDfn(dfn::DfnForm& form, QWidget* parent) : QDialog(parent), m_form(form) {
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Parents must come before their children in All(): a child finds its container in m_widgets,
  // and one whose parent is not there yet lands on the dialog itself. Children of the tab control
  // go into its client area, so m_tab must exist by then.
  for (const auto& c : m_form.All()) {
    QWidget* container = c->parent ? m_widgets.value(c->parent) : this;
    if (c->parent && c->parent->type == ControlType::IndexTab) container = m_tab->Client();
    QWidget* w = Make(*c, container ? container : this);
    w->setObjectName(c->Key());
    m_widgets.insert(c.get(), w);
    Connect(*c, w);
  }
  for (const Buddy& b : kBuddies) {
    auto* label = qobject_cast<QLabel*>(Widget(QString::fromLatin1(b.label), b.labelIndex));
    // Pairs whose label or control is not in this form are skipped.
    if (QWidget* control = Widget(QString::fromLatin1(b.control), b.controlIndex); label && control) label->setBuddy(control);
  }
  m_valuesTab = std::make_unique<frmDfnValuesTab>(*this, m_form);
  for (const Extension& extension : Extensions()) extension(*this);
  // A burst of changes causes one Refresh: the first sets m_refreshPosted and posts a zero timer,
  // and later ones return until Refresh clears the flag. The timer is bound to this and is dropped
  // with the window.
  m_form.onChanged = [this] {
    if (m_refreshPosted) return;
    m_refreshPosted = true;
    QTimer::singleShot(0, this, [this] { Refresh(); });
  };
  Refresh();
}

frmDfn::~frmDfn() {
  // The form must still be alive here, and its callback into this window has to go. The values tab
  // refers to the window, so it is destroyed while the window's members are still intact.
  m_form.onChanged = nullptr;
  m_valuesTab.reset();
}

// The new widget belongs to its Qt parent. Position, caption and value are left to Show; for the
// tab control m_tab is set as well, which the constructor and Show rely on.
QWidget* frmDfn::Make(Control& c, QWidget* parent) {
  switch (c.type) {
    case ControlType::IndexTab: m_tab = new controls::IndexTab(parent); return m_tab;
    case ControlType::Panel: return new QWidget(parent);
    case ControlType::Frame: return new QGroupBox(parent);
    case ControlType::Label: {
      auto* l = new QLabel(parent);
      l->setWordWrap(c.height > 400);
      return l;
    }
    case ControlType::TextBox:
      if (static_cast<dfn::TextBox&>(c).multiLine) return new QPlainTextEdit(parent);
      return new QLineEdit(parent);
    case ControlType::ComboBox: {
      auto* box = new QComboBox(parent);
      box->setEditable(static_cast<dfn::ComboBox&>(c).editable);
      return box;
    }
    case ControlType::ListBox: return new QListWidget(parent);
    case ControlType::CheckBox: return new QCheckBox(parent);
    case ControlType::Option: {
      auto* option = new QRadioButton(parent);
      option->setAutoExclusive(false);  // the controls choose one of a frame's options
      return option;
    }
    case ControlType::Button: return new QPushButton(parent);
    case ControlType::Grid: {
      auto* grid = new controls::Grid(static_cast<dfn::GridControl&>(c).cells, parent);
      grid->SetTag(c.tag);
      return grid;
    }
    case ControlType::ScrollBar: return new QScrollBar(Qt::Vertical, parent);
  }
  return new QWidget(parent);
}

void frmDfn::Act(const std::function<void()>& action) {
  if (m_syncing) return;
  action();
  Refresh();
}

// The lambdas hold references to the form and its controls, so both must live as long as the
// window. Signals such as textEdited and activated come from the user only; others, such as
// currentRowChanged and valueChanged, also fire on program changes and depend on the blockers in
// Refresh and on m_syncing.
void frmDfn::Connect(Control& c, QWidget* w) {
  dfn::DfnForm& f = m_form;
  switch (c.type) {
    case ControlType::IndexTab:
      // The tab bar takes no focus: a text typed and not yet sent goes before the switch.
      connect(m_tab, &controls::IndexTab::Click, this, [this, &f] {
        Act([&] {
          dfn::SendPendingEdit(f, Focused());
          f.UserChoseTab(m_tab->Items().Tab());
        });
      });
      break;
    case ControlType::TextBox: {
      auto& box = static_cast<dfn::TextBox&>(c);
      if (auto* line = qobject_cast<QLineEdit*>(w)) {
        connect(line, &QLineEdit::textEdited, this, [this, &f, &box](const QString& t) { Act([&] { f.UserTyped(box, t); }); });
      } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        connect(edit, &QPlainTextEdit::textChanged, this,
                [this, &f, &box, edit] { Act([&] { f.UserTyped(box, dfn::CrLfText(edit->toPlainText())); }); });
      }
      w->installEventFilter(this);
      break;
    }
    case ControlType::ComboBox: {
      auto& combo = static_cast<dfn::ComboBox&>(c);
      auto* box = static_cast<QComboBox*>(w);
      connect(box, &QComboBox::activated, this, [this, &f, &combo](int i) { Act([&] { f.UserPicked(combo, i); }); });
      if (box->lineEdit()) {
        connect(box->lineEdit(), &QLineEdit::textEdited, this,
                [this, &f, &combo](const QString& t) { Act([&] { f.UserTyped(combo, t); }); });
        box->lineEdit()->installEventFilter(this);
        // eventFilter finds the control through this property on the watched object, which here is
        // the inner line edit and not the combo box.
        box->lineEdit()->setProperty("dfnControl", QVariant::fromValue<void*>(&c));
      }
      break;
    }
    case ControlType::ListBox: {
      auto& list = static_cast<dfn::ListBox&>(c);
      auto* box = static_cast<QListWidget*>(w);
      connect(box, &QListWidget::currentRowChanged, this, [this, &f, &list](int row) {
        // Row -1 means the list has lost its current row, which is no pick.
        if (row >= 0) Act([&] { f.UserPicked(list, row); });
      });
      connect(box, &QListWidget::itemDoubleClicked, this, [this, &f, &list] { Act([&] { f.UserDoubleClicked(list); }); });
      break;
    }
    case ControlType::CheckBox:
    case ControlType::Option:
    case ControlType::Button:
      connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this, &f, &c] { Act([&] { f.UserClicked(c); }); });
      break;
    case ControlType::Grid: {
      auto* grid = static_cast<controls::Grid*>(w);
      connect(grid, &controls::Grid::KeyDown, this, [this, &f, &c](int& code, int shift) { Act([&] { f.UserKeyDown(c, code, shift); }); });
      connect(grid, &controls::Grid::MouseDown, this, [this, &f, &c] { Act([&] { f.UserMouseDown(c); }); });
      break;
    }
    case ControlType::ScrollBar: {
      auto& bar = static_cast<dfn::ScrollBar&>(c);
      connect(static_cast<QScrollBar*>(w), &QScrollBar::valueChanged, this,
              [this, &f, &bar](int value) { Act([&] { f.UserScrolled(bar, value); }); });
      break;
    }
    default: break;
  }
  w->setProperty("dfnControl", QVariant::fromValue<void*>(&c));
}

// Copies one control's state to its widget; Refresh blocks the widget's signals around the call. A
// panel fills the tab's client area and ignores its own left, top, width and height.
void frmDfn::Show(Control& c, QWidget* w) {
  if (c.type == ControlType::Panel) {
    w->setGeometry(m_tab->Client()->rect());
  } else {
    SetTwipGeometry(w, c.left, c.top, c.width, c.height);
  }
  w->setVisible(c.visible);
  w->setEnabled(c.enabled);
  switch (c.type) {
    case ControlType::Label: {
      // A label that names no control shows its caption as it is.
      auto* label = static_cast<QLabel*>(w);
      label->setTextFormat(Qt::PlainText);
      // QLabel turns & into a mnemonic only when it has a buddy; otherwise it would draw the
      // character.
      label->setText(label->buddy() ? c.caption : QString(c.caption).remove(QLatin1Char('&')));
      break;
    }
    case ControlType::Frame: static_cast<QGroupBox*>(w)->setTitle(c.caption); break;
    case ControlType::CheckBox:
    case ControlType::Option:
    case ControlType::Button: {
      auto* b = static_cast<QAbstractButton*>(w);
      b->setText(c.caption);
      if (c.type == ControlType::CheckBox) b->setChecked(static_cast<dfn::CheckBox&>(c).value);
      if (c.type == ControlType::Option) b->setChecked(static_cast<dfn::OptionButton&>(c).value);
      break;
    }
    case ControlType::TextBox: {
      const auto& box = static_cast<dfn::TextBox&>(c);
      if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // Setting equal text again would move the cursor to the end on each keystroke.
        if (line->text() != box.text) line->setText(box.text);
        // 32767 is QLineEdit's own default, used when the control sets no limit.
        line->setMaxLength(box.maxLength > 0 ? box.maxLength : 32767);
      } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        if (edit->toPlainText() != dfn::BoxText(box.text)) edit->setPlainText(dfn::BoxText(box.text));
      }
      break;
    }
    case ControlType::ComboBox: {
      const auto& combo = static_cast<dfn::ComboBox&>(c);
      auto* box = static_cast<QComboBox*>(w);
      ShowItems(box, combo);
      box->setCurrentIndex(combo.listIndex);
      // setCurrentIndex puts the item's text, or nothing for -1, into the edit field, so typed
      // text that is not in the list has to be put back afterwards.
      if (box->isEditable() && box->currentText() != combo.text) box->setEditText(combo.text);
      break;
    }
    case ControlType::ListBox: {
      const auto& list = static_cast<dfn::ListBox&>(c);
      auto* box = static_cast<QListWidget*>(w);
      ShowItems(box, list);
      box->setCurrentRow(list.listIndex);
      break;
    }
    case ControlType::ScrollBar: {
      const auto& bar = static_cast<dfn::ScrollBar&>(c);
      auto* scroll = static_cast<QScrollBar*>(w);
      // A max below min collapses to a single value: min 0 and max -1 give 0 to 0. The range is
      // set before the value, because setValue clamps to it.
      scroll->setRange(bar.min, std::max(bar.min, bar.max));
      scroll->setSingleStep(bar.smallChange);
      scroll->setPageStep(bar.largeChange);
      scroll->setValue(bar.value);
      break;
    }
    default: break;
  }
}

void frmDfn::ShowTab() {
  const dfn::IndexTab& tab = m_form.tabDfn();
  controls::IndexTabItems& items = m_tab->Items();
  if (items.Captions() != tab.captions.join(QLatin1Char('|'))) items.SetCaptions(tab.captions.join(QLatin1Char('|')));
  for (int t = 0; t < tab.Tabs(); ++t) items.SetTabEnabled(t, tab.TabEnabled(t));
  items.SetTab(tab.currTab);
}

// Shows the form's whole state. m_widgets is filled in the constructor, so the form's set of
// controls must not grow afterwards: a later control would have no widget here.
void frmDfn::Refresh() {
  m_refreshPosted = false;
  m_syncing = true;
  setWindowTitle(m_form.caption);
  setFixedSize(TwipsToPixelsSize(m_form.width, m_form.height - kCaptionTwips));
  {
    QSignalBlocker block(m_tab);
    ShowTab();
  }
  for (const auto& c : m_form.All()) {
    QWidget* w = m_widgets.value(c.get());
    QSignalBlocker block(w);
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit()) {
      // A blocker silences only its own object, so the combo's line edit needs a second one.
      QSignalBlocker blockLine(box->lineEdit());
      Show(*c, w);
    } else {
      Show(*c, w);
    }
  }
  m_syncing = false;
}

bool frmDfn::eventFilter(QObject* watched, QEvent* event) {
  auto* c = static_cast<Control*>(watched->property("dfnControl").value<void*>());
  if (c && event->type() == QEvent::KeyPress) {
    const int code = TypedKeyCode(*static_cast<QKeyEvent*>(event));
    // With code 0 there is no character for the form to check, and the event takes its normal way.
    if (code == 0) return QDialog::eventFilter(watched, event);
    KeyFilterResult r;
    Act([&] { r = dfn::KeyPressed(m_form, *c, code); });
    if (r.beep) QApplication::beep();
    // Returning true swallows the event, so a key the form has set to 0 does not reach the box.
    return r.key == 0;
  }
  // Only txtDfn boxes report being left, and the hook may be unset. The event itself still goes on
  // to the widget.
  if (c && event->type() == QEvent::FocusOut && c->name == QLatin1String("txtDfn")) {
    Act([&] {
      if (dfn::Hooks().TextBoxLeft) dfn::Hooks().TextBoxLeft(m_form, c->index);
    });
  }
  return QDialog::eventFilter(watched, event);
}

void frmDfn::ShowModal() {
  PlaceForm(this, 2);
  exec();
}

void frmDfn::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event comes again if the window is hidden and shown, but activation runs once per
  // window.
  if (m_activated) return;
  m_activated = true;
  dfn::ActivateDfnForm(m_form, true);
  Refresh();
}

// The flag is set first, so a close event is accepted from here on and RequestClose does nothing.
// done is called directly because reject is overridden to ask the form.
void frmDfn::Unload() {
  m_unloading = true;
  done(QDialog::Rejected);
}

// The close box and Escape move no focus, so the text box being typed in raises no leave:
// its text is sent before the Close step runs.
void frmDfn::RequestClose() {
  if (m_unloading) return;
  Act([&] {
    dfn::SendPendingEdit(m_form, Focused());
    // The window stays open unless this step leads to Unload.
    dfn::ButtonClicked(m_form, 0);
  });
}

void frmDfn::reject() { RequestClose(); }

void frmDfn::closeEvent(QCloseEvent* event) {
  if (m_unloading) {
    event->accept();
    return;
  }
  event->ignore();
  RequestClose();
}

void frmDfn::SetFocus(Control& control) {
  if (QWidget* w = m_widgets.value(&control)) w->setFocus();
}

// Climbs from the focused widget to the nearest ancestor that carries a control, since the focus
// may sit on an inner part such as a combo's line edit. Gives null when nothing has the focus or
// no ancestor matches.
Control* frmDfn::Focused() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (auto* c = static_cast<Control*>(w->property("dfnControl").value<void*>())) return c;
  }
  return nullptr;
}

// Searches all widgets one by one and expects name and index together to be unique; controls
// without an index are looked up with -1.
QWidget* frmDfn::Widget(const QString& name, int index) const {
  for (auto it = m_widgets.begin(); it != m_widgets.end(); ++it)
    if (it.key()->name == name && it.key()->index == index) return it.value();
  return nullptr;
}
