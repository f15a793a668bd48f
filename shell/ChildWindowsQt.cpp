/*
 * Serves the registry's window hooks from an MDI area: a call lists the sub-windows not yet marked
 * closed, in creation order, and takes the position from that list.
 */
#include "ChildWindowsQt.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "ChildWindows.h"

namespace {

const char* const kClosedProperty = "tolvarRegistryClosed";

QList<QMdiSubWindow*> OpenWindows(QMdiArea* area) {
  QList<QMdiSubWindow*> open;
  if (!area) return open;
  for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder)) {
    if (!w->property(kClosedProperty).toBool()) open << w;
  }
  return open;
}

}  // namespace

void InstallMdiChildWindowHost(QMdiArea* area) {
  ChildWindowHost& host = ChildWindowHooks();
  if (!area) {
    host.Count = [] { return 0; };
    host.Info = [](int) { return ChildWindowInfo{}; };
    host.Unload = [](int) {};
    return;
  }
  // The guarded pointer turns null when the area is destroyed; OpenWindows then gives an empty
  // list and the hooks find no windows.
  QPointer<QMdiArea> guarded(area);
  host.Count = [guarded] { return static_cast<int>(OpenWindows(guarded).size()); };
  host.Info = [guarded](int position) {
    const QList<QMdiSubWindow*> open = OpenWindows(guarded);
    ChildWindowInfo info;
    if (position < 0 || position >= open.size()) return info;
    QWidget* widget = open.at(position)->widget();
    info.mdiChild = true;
    if (widget) {
      info.tag = widget->property("Tag").toString();
      info.formType = widget->property("FormType").toString();
    }
    return info;
  };
  host.Unload = [guarded](int position) {
    const QList<QMdiSubWindow*> open = OpenWindows(guarded);
    if (position < 0 || position >= open.size()) return;
    QMdiSubWindow* window = open.at(position);
    if (QWidget* widget = window->widget()) widget->setProperty("UnloadByCode", true);
    if (window->close()) {
      // A closed sub-window can stay in the area's list, for instance until the event loop deletes
      // it. The mark takes it out of Count at once, which CloseDatabaseWindows relies on to see
      // that the window went.
      window->setProperty(kClosedProperty, true);
    } else if (QWidget* widget = window->widget()) {
      // Without this a later close by the user would pass as one by code.
      widget->setProperty("UnloadByCode", false);
    }
  };
}
