/*
 * Editing uses two widgets that are made on first need and then reused, with m_shown pointing at
 * the open one, or null. Open fills the widget from the cells' edit text, and what the user types
 * goes back through UserEditText. Keys come in through the event filter or through Deliver and
 * pass FilterKey first, which may use them up, end the edit or move the grid. Forward skips that
 * step. The flags m_closing and m_forwarding keep the filter from reacting to focus changes and
 * keys that this class causes itself.
 */
#include "GridEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "Grid.h"
#include "KeyCodes.h"

namespace controls {

namespace {
constexpr int kNoLimit = 32767;

Qt::Alignment AlignmentOf(CellAlign align) {
  switch (align) {
    case CellAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::Center: return Qt::AlignCenter;
    case CellAlign::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}
}  // namespace

GridEditor::GridEditor(Grid& grid) : m_grid(grid) {}

GridEditor::~GridEditor() = default;

// The viewport is the parent, so cell rectangles can serve as the widget's geometry unchanged, and
// Qt deletes the widget with the viewport.
QLineEdit* GridEditor::Line() {
  if (!m_line) {
    m_line = new QLineEdit(m_grid.viewport());
    m_line->setFrame(false);
    m_line->hide();
    m_line->installEventFilter(this);
    // textEdited is not sent for setText, so filling the box in Open is not reported as typing.
    connect(m_line, &QLineEdit::textEdited, this, [this](const QString& text) { m_grid.Cells().UserEditText(text); });
  }
  return m_line;
}

QComboBox* GridEditor::Combo() {
  if (!m_combo) {
    m_combo = new QComboBox(m_grid.viewport());
    m_combo->hide();
    m_combo->installEventFilter(this);
    // activated is sent only for a choice by the user, not when Open sets the index.
    connect(m_combo, &QComboBox::activated, this, &GridEditor::Picked);
  }
  return m_combo;
}

// Null for a combo box without a text box, so callers have to check the result.
QLineEdit* GridEditor::TextBox() const {
  if (m_shown == m_line) return m_line;
  if (m_shown == m_combo) return m_combo->lineEdit();
  return nullptr;
}

void GridEditor::Open(int col, int row) {
  GridCells& cells = m_grid.Cells();
  const CellLook look = cells.Look(col, row);
  m_col = col;
  m_row = row;
  if (look.kind == CellKind::ComboBox) {
    QComboBox* combo = Combo();
    combo->clear();
    // This makes or removes the combo box's text box, so lineEdit() is asked for only afterwards.
    combo->setEditable(look.comboEditable);
    combo->addItems(cells.ComboItems(col, row));
    if (QLineEdit* line = combo->lineEdit()) {
      if (line != m_comboLine) {
        m_comboLine = line;
        line->installEventFilter(this);
        connect(line, &QLineEdit::textEdited, this, [this](const QString& text) { m_grid.Cells().UserEditText(text); });
      }
      // The limit and text follow addItems, because adding to an empty combo box selects its first
      // item and would overwrite the text. The limit is set each time, as the widget still has the
      // last cell's.
      line->setMaxLength(look.editLength > 0 ? look.editLength : kNoLimit);
      line->setText(cells.EditText());
    } else {
      // A text that is not in the list gives -1, which leaves nothing selected.
      combo->setCurrentIndex(combo->findText(cells.EditText()));
    }
    m_shown = combo;
  } else {
    QLineEdit* line = Line();
    line->setMaxLength(look.editLength > 0 ? look.editLength : kNoLimit);
    line->setAlignment(AlignmentOf(look.align));
    line->setFont(look.bold ? m_grid.BoldFont() : m_grid.font());
    line->setText(cells.EditText());
    line->setCursorPosition(line->text().size());
    m_shown = line;
  }
  // Place does nothing while m_shown is null, so it comes after the assignment.
  Place();
  m_shown->show();
  m_shown->raise();
  m_shown->setFocus(Qt::OtherFocusReason);
}

void GridEditor::Close() {
  if (!m_shown) return;
  // The flag and the cleared m_shown must be in place before the focus moves: the FocusOut that
  // follows would otherwise end the edit again from within this call.
  m_closing = true;
  QWidget* shown = m_shown;
  m_shown = nullptr;
  // In an editable combo box the inner text box holds the focus, hence the test for descendants.
  const bool hadFocus = shown->isAncestorOf(QApplication::focusWidget()) || shown->hasFocus();
  // The grid takes the focus before the widget is hidden; otherwise Qt would choose the next
  // widget itself.
  if (hadFocus) m_grid.setFocus(Qt::OtherFocusReason);
  shown->hide();
  m_closing = false;
}

void GridEditor::Place() {
  if (!m_shown) return;
  const QRect rect = m_grid.CellRect(m_col, m_row);
  if (rect.isEmpty()) {
    // The widget is moved and not hidden, since hiding it would take its focus and could end the
    // edit. An empty rectangle of width 0 puts it at x = -10.
    m_shown->setGeometry(-rect.width() - 10, 0, 1, 1);  // scrolled away or hidden: out of sight
    return;
  }
  m_shown->setGeometry(rect.adjusted(1, 1, -1, -1));
}

void GridEditor::ShowPopup() {
  if (m_shown && m_shown == m_combo) m_combo->showPopup();
}

void GridEditor::Picked(int index) {
  GridCells& cells = m_grid.Cells();
  if (!cells.EditMode() || !m_combo) return;
  cells.UserEditText(m_combo->itemText(index));
  // Without a text box the choice is final; with one, the user may go on changing the text.
  if (!m_combo->isEditable()) cells.UserEndEdit(true);
}

void GridEditor::Deliver(QKeyEvent* event) {
  if (!m_shown || FilterKey(event)) return;
  Forward(event);
}

// Sends a copy of the key to the widget that takes the typing. While m_forwarding is set, the
// event filter lets the copy through, so the grid's key events are not raised a second time.
void GridEditor::Forward(QKeyEvent* event) {
  QWidget* target = TextBox() ? static_cast<QWidget*>(TextBox()) : m_shown;
  if (!target) return;
  m_forwarding = true;
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                 static_cast<ushort>(event->count()));
  QApplication::sendEvent(target, &copy);
  m_forwarding = false;
  if (QLineEdit* line = TextBox()) m_grid.Cells().UserEditText(line->text());
}

// Returns true when the key is used up and must not reach the widget. The key-down event comes
// first, so a handler can take even Escape or Enter.
bool GridEditor::FilterKey(QKeyEvent* event) {
  GridCells& cells = m_grid.Cells();
  if (m_grid.RaiseKeyDown(event)) return true;
  switch (event->key()) {
    case Qt::Key_Escape: cells.UserEndEdit(false); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: cells.UserEndEdit(true); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (event->modifiers() & Qt::AltModifier) return false;  // Alt+Down opens a combo's list
      // The edit ends before the grid moves, so the text goes to the cell it was typed in.
      cells.UserEndEdit(true);
      m_grid.MoveByKey(event);
      return true;
    default: break;
  }
  int ascii = 0;
  if (m_grid.RaiseKeyPress(event, &ascii)) return true;
  // If a handler turns "a" (97) into 65, "A" is inserted at the cursor and the typed key is
  // dropped. Without a text box nothing is inserted, but the key is still used up.
  if (ascii > 0 && ascii != event->text().at(0).unicode()) {
    // The handler typed another character in its place.
    if (QLineEdit* line = TextBox()) {
      line->insert(QString(QChar(ascii)));
      cells.UserEditText(line->text());
    }
    return true;
  }
  return false;
}

bool GridEditor::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (m_forwarding || !m_shown) return false;
      return FilterKey(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
      if (!m_forwarding && m_shown) {
        auto* key = static_cast<QKeyEvent*>(event);
        emit m_grid.KeyUp(KeyCodeOf(key->key()), ShiftStateOf(key->modifiers()));
      }
      // The release is only reported, never used up.
      return false;
    case QEvent::FocusOut: {
      auto* focus = static_cast<QFocusEvent*>(event);
      // Opening the combo box's own list also takes the focus, with the popup reason, and must not
      // end the edit.
      if (m_closing || !m_shown || !m_grid.Cells().EditMode() || focus->reason() == Qt::PopupFocusReason) return false;
      QWidget* now = QApplication::focusWidget();
      // Leaving the grid keeps what was typed; a click into the grid ends the edit there.
      if (!now || (now != &m_grid && !m_grid.isAncestorOf(now))) m_grid.Cells().UserEndEdit(true);
      return false;
    }
    default: return QObject::eventFilter(watched, event);
  }
}

}  // namespace controls
