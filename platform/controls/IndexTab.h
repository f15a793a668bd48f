#pragma once
// The index tab window: a row of tabs over a client area that holds the window's panels
// (the window parents its panels to Client() and shows the one the current tab asks for).
// It shows the tabs of its IndexTabItems and raises Click after every change of the current
// tab (IndexTabItems.h says when). A press on a tab takes the focus before the tab changes,
// so the control that had the focus finishes its leave first.
#include <QWidget>

#include "IndexTabItems.h"

class QTabBar;

namespace controls {

class IndexTab : public QWidget {
  Q_OBJECT
 public:
  explicit IndexTab(QWidget* parent = nullptr);
  ~IndexTab() override;

  IndexTabItems& Items() { return m_items; }
  const IndexTabItems& Items() const { return m_items; }
  QTabBar* Bar() const { return m_bar; }
  // The area under the tabs, where the panels go; its place in the control, also in twips.
  QWidget* Client() const { return m_client; }
  QRect ClientRect() const;
  double ClientLeftTwips() const;
  double ClientTopTwips() const;

 signals:
  void Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowItems();
  void LayOut();

  IndexTabItems m_items;
  QTabBar* m_bar;
  QWidget* m_client;
  bool m_syncing = false;
};

}  // namespace controls
