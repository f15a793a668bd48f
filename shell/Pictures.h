#pragma once
// The program's pictures, drawn in code: toolbar buttons, the window icon, the drag and
// tile icons, the cell pictures and the splash picture.
#include <QIcon>
#include <QPixmap>

// Toolbar button `index` (0 new database, 1 attach, 2 detach, 3 save all, 4 inspector,
// 5 help, 6 user-visible view, 7 search).
QPixmap ToolbarPicture(int index);
QIcon WindowIcon();
// kind: 0 = a drop is accepted here, 1 = no drop.
QPixmap DragDropPicture(int kind);
QPixmap TileDragPicture(int kind);
// 0 and 1: the unchecked and checked pictures of check-box cells; 2: the parent-picker picture.
QPixmap ObjectTypePicture(int index);
QPixmap SplashPicture();
