#pragma once
// The loader designers' layout grid as drag source and drop target: it is never typed into,
// a row is dragged with the left button (its number kept in dragRow), and it takes objects
// dragged from the browser and rows of its own, the drag-over's row handed to dragOver.
#include <functional>

class QObject;
namespace controls {
class Grid;
}

void WireLoaderGridDrags(controls::Grid* grid, QObject* context, int& dragRow,
                         const std::function<void(int row)>& dragOver);
