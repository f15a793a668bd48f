/*
 * Holds one lazily created, parentless window that owns controls, pictures and a popup menu shared
 * by other code. Instance creates it on demand, while Loaded only looks and never creates it. The
 * menu's action is passed on to a handler in Shell(), and SetDragIcons lends the pictures to a
 * drag.
 */
#include "frmControls.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QPointer>

#include "BusyControl.h"
#include "CommonDialog.h"
#include "Pictures.h"
#include "ResStrings.h"
#include "ShellServices.h"

namespace {
QPointer<frmControls>& The() {
  // A QPointer turns null when its widget is deleted, so Loaded then reports false and Instance
  // builds a new window instead of returning a dangling one.
  static QPointer<frmControls> instance;
  return instance;
}
}  // namespace

frmControls& frmControls::Instance() {
  if (!The()) The() = new frmControls;
  return *The();
}

bool frmControls::Loaded() { return !The().isNull(); }

frmControls::frmControls()
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmControls"));
  // Closing this helper window must not count towards ending the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  appBusy = new controls::BusyControl(this);
  appBusy->setObjectName(QStringLiteral("appBusy"));
  CMDialog1 = new controls::CommonDialog(this);
  CMDialog1->setObjectName(QStringLiteral("CMDialog1"));
  for (int i = 0; i < 2; ++i) {
    picDragDrop[i] = DragDropPicture(i);
    picTileDrag[i] = TileDragPicture(i);
  }
  for (int i = 0; i < 3; ++i) picObjType[i] = ObjectTypePicture(i);
  mnuPopTable = new QMenu(this);
  mnuPopTable->setObjectName(QStringLiteral("mnuPopTable"));
  mnuColWidth = mnuPopTable->addAction(QString());
  mnuColWidth->setObjectName(QStringLiteral("mnuColWidth"));
  connect(mnuColWidth, &QAction::triggered, this, [] {
    // The handler may be unset; the menu item then does nothing.
    if (Shell().ShowColumnWidthDialog) Shell().ShowColumnWidthDialog();
  });
  LoadCaptions();
}

void frmControls::LoadCaptions() {
  setWindowTitle(GetResString(5401));
  mnuPopTable->setTitle(GetResString(5402));
  mnuColWidth->setText(GetResString(5403));
}

void frmControls::SetDragIcons(QDrag* drag, bool tile) const {
  if (!drag) return;
  // In either set, picture 0 is shown where a drop is accepted and picture 1 where it is refused.
  const QPixmap* set = tile ? picTileDrag : picDragDrop;
  drag->setPixmap(set[0]);
  drag->setDragCursor(set[0], Qt::MoveAction);
  drag->setDragCursor(set[0], Qt::CopyAction);
  drag->setDragCursor(set[1], Qt::IgnoreAction);
}
