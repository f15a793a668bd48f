#pragma once
// The data table on the definition window's widgets: the grid's mouse, keys, edits and
// drops, the page labels that drag as tiles and take drops, the page combos' keys, and
// the grid's popup menu, each turned into the data table's events (DataTableEvents.h).
// Wired at start-up with the column-width dialog behind the popup menu.
#include <QByteArray>
#include <functional>

class QMimeData;
class QWidget;

// Wires the data table: its hooks in the definition window, the window's widgets, and
// Shell().ShowColumnWidthDialog.
void InstallDataTableWindows();

// A tile drag carries this type, its payload the source's Tag ("Table", "3" to "6").
QMimeData* TileDragData(const QByteArray& sourceTag);

// Tests replace the drag itself (the data is the hook's then) and the beep; an empty hook
// puts the real one back.
using TileDragStarter = std::function<void(QWidget* source, QMimeData* data)>;
void SetTileDragStarter(TileDragStarter starter);
void SetTableBeep(std::function<void()> beep);
