/*
 * Keeps the user out of the listed windows with one event filter on the application object.
 * SetEnabled installs and removes the filter; while it is in place, eventFilter lets through what
 * the program sent itself, asks Blocks about the receiver and swallows the event if its window is
 * listed. Blocks reads the list at each event, so windows can be added before or after enabling.
 */
#include "BusyControl.h"

#include <QAction>
#include <QApplication>
#include <QEvent>

namespace controls {

namespace {

bool IsUserInput(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

}  // namespace

BusyControl::BusyControl(QObject* parent) : QObject(parent) {}

BusyControl::~BusyControl() {
  // qApp is null once the application object is gone.
  if (m_enabled && qApp) qApp->removeEventFilter(this);
}

void BusyControl::Clear() { m_windows.clear(); }

void BusyControl::AddWindow(QWidget* window) {
  if (window) m_windows.push_back(QPointer<QWidget>(window));
}

QList<QWidget*> BusyControl::Windows() const {
  QList<QWidget*> out;
  // A QPointer turns null when its window is destroyed, and such entries are passed over.
  for (const auto& w : m_windows)
    if (w) out.push_back(w.data());
  return out;
}

void BusyControl::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (!qApp) return;
  if (enabled)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool BusyControl::Blocks(const QWidget* widget) const {
  if (!m_enabled || !widget) return false;
  const QWidget* top = widget->window();
  for (const auto& w : m_windows)
    if (w && (w.data() == top || w.data() == widget)) return true;
  return false;
}

bool BusyControl::eventFilter(QObject* watched, QEvent* event) {
  if (!m_enabled || !event->spontaneous() || !IsUserInput(event)) return QObject::eventFilter(watched, event);
  if (watched->isWidgetType()) {
    if (Blocks(static_cast<QWidget*>(watched))) {
      event->accept();
      // Qt closes a window whose close event comes back accepted, so the accept above is taken
      // back.
      if (event->type() == QEvent::Close) event->ignore();  // the window stays open
      return true;
    }
  } else if (auto* action = qobject_cast<QAction*>(watched)) {
    // A shortcut of a menu item of a listed window.
    for (QObject* o : action->associatedObjects()) {
      // One blocked window is enough to hold the shortcut back, even if the action also sits in
      // others.
      if (o->isWidgetType() && Blocks(static_cast<QWidget*>(o))) return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace controls
