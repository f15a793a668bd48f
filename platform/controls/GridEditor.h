#pragma once
// The one editor widget of a grid window: a line edit, or a combo box for combo box cells,
// shown over the cell being edited. It passes what is typed to the grid's cells, and its
// keys to the grid's key events first.
#include <QObject>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace controls {

class Grid;

class GridEditor : public QObject {
  Q_OBJECT
 public:
  explicit GridEditor(Grid& grid);
  ~GridEditor() override;

  // Shows the editor over the cell with the cells' edit text, and gives it the focus.
  void Open(int col, int row);
  void Close();
  // Follows the cell after a scroll or a change of sizes.
  void Place();
  // Opens a combo box's list.
  void ShowPopup();
  // The shown editor, or null.
  QWidget* Widget() const { return m_shown; }
  // Passes a key that reached the grid on to the editor: Deliver as if typed into it,
  // Forward past the key events (the grid raised them already).
  void Deliver(QKeyEvent* event);
  void Forward(QKeyEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* Line();
  QComboBox* Combo();
  QLineEdit* TextBox() const;
  bool FilterKey(QKeyEvent* event);
  void Picked(int index);

  Grid& m_grid;
  QLineEdit* m_line = nullptr;
  QComboBox* m_combo = nullptr;
  QWidget* m_shown = nullptr;
  QLineEdit* m_comboLine = nullptr;  // the combo box's text box that is connected
  int m_col = 0;
  int m_row = 0;
  bool m_closing = false;
  bool m_forwarding = false;
};

}  // namespace controls
