/*
 * Keeps the current tab within the tab count and reports changes through two callbacks.
 * SetCaptions and SetTabs end in Resized, which settles the enabled states and the current tab,
 * while SetTab and UserPick go to MakeCurrent, which raises onClick.
 */
#include "IndexTabItems.h"

#include <algorithm>

namespace controls {

void IndexTabItems::Changed() {
  if (onChanged) onChanged();
}

void IndexTabItems::MakeCurrent(int tab) {
  if (tab == m_current) return;
  // Set first, so that the onClick handler reads the new tab.
  m_current = tab;
  if (onClick) onClick();
}

void IndexTabItems::Resized(int count) {
  // The vector grows but is not cut, so a tab that comes back finds its former state.
  if (static_cast<int>(m_enabled.size()) < count) m_enabled.resize(static_cast<size_t>(count), true);
  if (count == 0) {
    m_current = -1;
  } else if (m_current < 0) {
    m_current = 0;  // the first tabs: tab 0 is current without a click
  } else if (m_current >= count) {
    // Going from 5 tabs to 3 with tab 4 current, onChanged runs while Tab() is still 4; then
    // MakeCurrent(2) raises onClick.
    Changed();
    MakeCurrent(count - 1);
    return;
  }
  Changed();
}

void IndexTabItems::SetCaptions(const QString& captions) {
  m_captions = captions.split(QLatin1Char('|'));
  Resized(Tabs());
}

void IndexTabItems::SetTabs(int count) {
  count = std::max(0, count);
  while (Tabs() > count) m_captions.removeLast();
  while (Tabs() < count) m_captions.append(QString());
  Resized(count);
}

QString IndexTabItems::TabCaption(int tab) const { return tab >= 0 && tab < Tabs() ? m_captions[tab] : QString(); }

void IndexTabItems::SetTabCaption(int tab, const QString& caption) {
  if (tab < 0 || tab >= Tabs()) return;
  m_captions[tab] = caption;
  Changed();
}

bool IndexTabItems::TabEnabled(int tab) const {
  return tab >= 0 && tab < Tabs() && m_enabled[static_cast<size_t>(tab)];
}

void IndexTabItems::SetTabEnabled(int tab, bool enabled) {
  if (tab < 0 || tab >= Tabs() || m_enabled[static_cast<size_t>(tab)] == enabled) return;
  m_enabled[static_cast<size_t>(tab)] = enabled;
  Changed();
}

void IndexTabItems::SetTab(int tab) {
  if (tab < 0 || tab >= Tabs()) return;
  MakeCurrent(tab);
}

bool IndexTabItems::UserPick(int tab) {
  if (!TabEnabled(tab)) return false;
  MakeCurrent(tab);
  return true;
}

}  // namespace controls
