#pragma once
// The hidden window of shared controls and pictures: the busy control, the common dialog,
// the drag and tile icons, the cell pictures and the data table's popup menu. It is loaded
// by its first use and stays loaded, hidden, for the whole run.
#include <QPixmap>
#include <QWidget>

class QAction;
class QDrag;
class QMenu;
namespace controls {
class BusyControl;
class CommonDialog;
}  // namespace controls

class frmControls : public QWidget {
  Q_OBJECT
 public:
  // The one instance, loaded on first use.
  static frmControls& Instance();
  // Whether it has been loaded.
  static bool Loaded();

  void LoadCaptions();

  controls::BusyControl* appBusy;
  controls::CommonDialog* CMDialog1;
  QPixmap picDragDrop[2];
  QPixmap picTileDrag[2];
  QPixmap picObjType[3];
  QMenu* mnuPopTable;
  QAction* mnuColWidth;

  // Gives a drag the drag icons: `tile` = the data table's dimension tiles, else the
  // browser's items. The no-drop icon shows wherever the drag is refused.
  void SetDragIcons(QDrag* drag, bool tile) const;

 private:
  frmControls();
};

// The drag kinds that the main window knows: a browser outline item and a data-table label.
inline constexpr char kOutlineDragMime[] = "application/x-tolvar-outline-item";
inline constexpr char kLabelDragMime[] = "application/x-tolvar-label";
