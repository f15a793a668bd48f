#pragma once
// The tabs of an index tab, without a window: their captions, which of them are enabled, and
// which is current. The index tab window (IndexTab.h) shows an IndexTabItems.
//
// Tabs count from 0. Captions written "a|b|c" set the number of tabs with their captions;
// each tab keeps its enabled state by its number when the captions change (new tabs are
// enabled). With no tabs there is no current tab (-1); the first captions make tab 0 current.
//
// onClick follows every change of the current tab, by the user (UserPick, refused for a
// disabled tab) or by the program (SetTab, which may choose a disabled tab), and when fewer
// tabs leave the current one out (the last tab becomes current). Setting the tab that is
// current already raises nothing. Every argument out of range is ignored.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace controls {

class IndexTabItems {
 public:
  std::function<void()> onClick;
  // Captions, the number of tabs or enabled states changed.
  std::function<void()> onChanged;

  void SetCaptions(const QString& captions);
  QString Captions() const { return m_captions.join(QLatin1Char('|')); }
  int Tabs() const { return static_cast<int>(m_captions.size()); }
  void SetTabs(int count);
  QString TabCaption(int tab) const;
  void SetTabCaption(int tab, const QString& caption);
  bool TabEnabled(int tab) const;
  void SetTabEnabled(int tab, bool enabled);

  int Tab() const { return m_current; }
  void SetTab(int tab);
  bool UserPick(int tab);

 private:
  void Resized(int count);
  void Changed();
  void MakeCurrent(int tab);

  QStringList m_captions;
  std::vector<bool> m_enabled;
  int m_current = -1;
};

}  // namespace controls
