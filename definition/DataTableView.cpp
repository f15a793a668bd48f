/*
 * Connects the definition window's grid, page labels and page combos to the data table's event
 * functions, turning Qt events into cells, source tags and flags. InstallDataTableWindows
 * registers WireGrid, which connects the grid's signals and adds a PageWidgets event filter for
 * the labels and combos. A tile drag carries its tag in the mime data made by TileDragData, and
 * SourceTag reads it back at the drop. The handlers change the form, and Refresh then brings the
 * window up to date with it.
 */
#include "DataTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "DataTable.h"
#include "DataTableEvents.h"
#include "DfnControls.h"
#include "DfnWindow.h"
#include "Grid.h"
#include "ShellServices.h"
#include "frmColWidth.h"
#include "frmControls.h"
#include "frmDfn.h"

namespace {

// The hook lives in a function-local static, made at its first use, so it can be set at any time
// during start-up. An empty function stands for the real drag.
TileDragStarter& DragStarter() {
  static TileDragStarter starter;
  return starter;
}

std::function<void()>& Beeper() {
  static std::function<void()> beep;
  return beep;
}

void Beep() {
  if (Beeper()) Beeper()();
  else QApplication::beep();
}

// Without a hook, exec returns only when the drag has ended, so callers may clear their drag state
// straight after this call. setMimeData hands the data over to the QDrag.
void StartDrag(QWidget* source, QMimeData* data) {
  if (DragStarter()) return DragStarter()(source, data);
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  frmControls::Instance().SetDragIcons(drag, true);
  drag->exec(Qt::MoveAction);
}

// The Tag of a drag's source: a tile's own, "BROWSER" for a browser item, "" otherwise.
QString SourceTag(const QMimeData* data) {
  // An empty tag means a source the table does not know, and the grid's DragOver handler refuses
  // it.
  if (!data) return QString();
  if (data->hasFormat(QString::fromLatin1(kLabelDragMime))) return QString::fromUtf8(data->data(QString::fromLatin1(kLabelDragMime)));
  if (data->hasFormat(QString::fromLatin1(kOutlineDragMime))) return QString::fromLatin1(dfn::kBrowserTag);
  return QString();
}

// Narrower than SourceTag: a browser item has a tag but is no tile, so the page labels turn it
// away.
bool IsTile(const QMimeData* data) { return data && data->hasFormat(QString::fromLatin1(kLabelDragMime)); }

// The page labels drag by themselves and take tiles; the page combos' keys fetch the page.
class PageWidgets : public QObject {
 public:
  // The window is the parent and so deletes this filter, which keeps the window_ reference valid
  // for as long as events arrive.
  PageWidgets(frmDfn& window) : QObject(&window), window_(window) {
    for (int i = 0; i < 4; ++i) {
      QWidget* label = window.Widget(QStringLiteral("lblPage"), i);
      label->setAcceptDrops(true);
      label->setCursor(Qt::CrossCursor);
      // The index is kept on the widget as a property, so one filter serves all labels and combos
      // and can tell which kind, and which label, an event is for.
      label->setProperty("pageLabel", i);
      label->installEventFilter(this);
      QWidget* combo = window.Widget(QStringLiteral("cboPage"), i);
      combo->setProperty("pageCombo", i);
      combo->installEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QVariant label = watched->property("pageLabel");
    if (label.isValid()) return LabelEvent(static_cast<QWidget*>(watched), label.toInt(), event);
    if (watched->property("pageCombo").isValid() && event->type() == QEvent::KeyRelease) {
      dfn::PageComboKeyUp(window_.Form());
      window_.Refresh();
    }
    // Events of the combos are passed on, so the combo still handles the key itself.
    return false;
  }

 private:
  bool LabelEvent(QWidget* label, int index, QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        // A press only arms the drag; it starts with the first move while the left button is held.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressed_ = true;
        return false;
      case QEvent::MouseButtonRelease: pressed_ = false; return false;
      case QEvent::MouseMove:
        if (pressed_ && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
          // Cleared before the drag starts, because the release that ends a drag may never reach
          // the label. One press thus starts one drag at most.
          pressed_ = false;
          // The tag comes from the form's control, not from the widget; the captions step of the
          // load fills it.
          StartDrag(label, TileDragData(window_.Form().Get(QStringLiteral("lblPage"), index).tag.toUtf8()));
        }
        return false;
      case QEvent::DragEnter:
      // Both events need an answer, since Qt sends moves and the drop only to a widget that
      // accepted the enter. QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (IsTile(drag->mimeData())) drag->acceptProposedAction();
        else drag->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        dfn::TableDropOnPageLabel(window_.Form(), SourceTag(drop->mimeData()), index);
        drop->acceptProposedAction();
        window_.Refresh();
        return true;
      }
      default: return false;
    }
  }

  frmDfn& window_;
  bool pressed_ = false;
};

void WireGrid(frmDfn& window) {
  auto* grid = qobject_cast<controls::Grid*>(window.Widget(QStringLiteral("ssVT")));
  // Without the grid nothing is wired, the page labels and combos included.
  if (!grid) return;
  dfn::DfnForm& form = window.Form();
  // The grid is the context object of each connection, so the lambdas go with it. They hold the
  // form and the window by reference, and both must outlive the grid.
  QObject::connect(grid, &controls::Grid::MouseDown, grid,
                   [grid](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                     const controls::GridCell cell = grid->CellAtTwips(x, y);
                     if (dfn::TableMouseDown(button == Qt::RightButton, cell.col, cell.row))
                       frmControls::Instance().mnuPopTable->popup(QCursor::pos());
                     // A press of another button counts as released at once, so that a later move
                     // does not start a tile drag from it. popup() does not wait, so this runs
                     // while the menu is still open.
                     if (button != Qt::LeftButton) dfn::TableMouseUp();
                   });
  QObject::connect(grid, &controls::Grid::MouseMove, grid,
                   [grid](Qt::MouseButtons buttons, Qt::KeyboardModifiers, double x, double y) {
                     const controls::GridCell cell = grid->CellAtTwips(x, y);
                     // From column 2 and row 2 on, the viewport gives up its own cursor.
                     if (cell.col > 1 && cell.row > 1) grid->viewport()->unsetCursor();
                     // No drag begins while an override cursor is set, such as a wait cursor
                     // during a long command.
                     if (!(buttons & Qt::LeftButton) || QApplication::overrideCursor()) return;
                     if (!dfn::TableMouseMove()) return;
                     grid->SetDragIcon(frmControls::Instance().picTileDrag[0]);
                     StartDrag(grid, TileDragData(QByteArray(dfn::kTableTag)));
                     dfn::TableMouseUp();  // the drag has dropped, or was given up
                   });
  QObject::connect(grid, &controls::Grid::MouseUp, grid,
                   [](Qt::MouseButton, Qt::KeyboardModifiers, double, double) { dfn::TableMouseUp(); });
  QObject::connect(grid, &controls::Grid::DragOver, grid,
                   [](const QMimeData* data, int, int, int state, bool& accept) {
                     // In state 1 the answer is left as it came; in other states tiles and browser
                     // items are both accepted.
                     if (state != 1) accept = !SourceTag(data).isEmpty();
                   });
  QObject::connect(grid, &controls::Grid::DragDrop, grid, [&window, &form](const QMimeData* data, int col, int row) {
    if (dfn::TableDropOnGrid(form, SourceTag(data), col, row)) Beep();
    window.Refresh();
  });
  QObject::connect(grid, &controls::Grid::KeyDown, grid, [grid, &form](int& code, int shift) {
    if (!dfn::TableKeyDown(form, code, shift)) return;
    if (auto* line = qobject_cast<QLineEdit*>(grid->Editor())) line->selectAll();  // the cut or paste takes it all
  });
  QObject::connect(grid, &controls::Grid::EditMode, grid, [&window, &form](int col, int row, int mode, bool changed) {
    dfn::TableEditMode(form, col, row, mode, changed);
    // The end of an edit may have put the old text back into the form, so the window is refreshed
    // then. The start of an edit changes nothing to show.
    if (mode == 0) window.Refresh();
  });
  new PageWidgets(window);
}

// The shell calls this without arguments, so the active form is looked up here. No form, or no
// widths from LoadColumnWidths, means no dialog.
void ShowColumnWidthDialog() {
  dfn::DfnForm* form = dfn::ActiveDfnForm();
  if (!form) return;
  std::optional<dfn::ColumnWidths> widths = dfn::LoadColumnWidths(*form);
  if (!widths) return;
  // The active view is known only by its interface. If it is no frmDfn the cast gives null: the
  // dialog gets no window and the refresh is skipped.
  auto* window = dynamic_cast<frmDfn*>(dfn::ActiveDfnView());
  frmColWidth::ShowModal(*form, *widths, window);
  if (window) window->Refresh();
}

}  // namespace

QMimeData* TileDragData(const QByteArray& sourceTag) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kLabelDragMime), sourceTag);
  return data;
}

void SetTileDragStarter(TileDragStarter starter) { DragStarter() = std::move(starter); }
void SetTableBeep(std::function<void()> beep) { Beeper() = std::move(beep); }

void InstallDataTableWindows() {
  dfn::InstallDataTable();
  // WireGrid is only registered here, not called, as it needs the widgets of a window that already
  // exists.
  frmDfn::SetExtension(QStringLiteral("table"), WireGrid);
  Shell().ShowColumnWidthDialog = ShowColumnWidthDialog;
}
