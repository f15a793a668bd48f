/*
 * Mirrors an IndexTabItems in a QTabBar above a client frame. Changes of the items arrive through
 * their callbacks, and ShowItems copies them to the bar. A tab picked on the bar goes to UserPick,
 * and an accepted change comes back through onClick, which updates the bar before raising Click.
 */
#include "IndexTab.h"

#include <QFrame>
#include <QTabBar>

namespace controls {

namespace {
constexpr double kTwipsPerPixel = 15.0;
}

IndexTab::IndexTab(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this)), m_client(new QFrame(this)) {
  m_bar->setFocusPolicy(Qt::StrongFocus);
  m_bar->setDrawBase(false);
  m_bar->setExpanding(false);
  static_cast<QFrame*>(m_client)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  m_items.onChanged = [this] { ShowItems(); };
  m_items.onClick = [this] {
    ShowItems();
    emit Click();
  };
  connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
    if (m_syncing) return;
    if (!m_items.UserPick(index)) ShowItems();  // refused: the bar goes back
  });
}

IndexTab::~IndexTab() {
  m_items.onChanged = nullptr;
  m_items.onClick = nullptr;
}

void IndexTab::ShowItems() {
  // Adding, removing or selecting tabs can make the bar emit currentChanged; the flag keeps those
  // signals from being taken for user picks.
  m_syncing = true;
  while (m_bar->count() > m_items.Tabs()) m_bar->removeTab(m_bar->count() - 1);
  while (m_bar->count() < m_items.Tabs()) m_bar->addTab(QString());
  for (int i = 0; i < m_items.Tabs(); ++i) {
    if (m_bar->tabText(i) != m_items.TabCaption(i)) m_bar->setTabText(i, m_items.TabCaption(i));
    m_bar->setTabEnabled(i, m_items.TabEnabled(i));
  }
  m_bar->setCurrentIndex(m_items.Tab());
  m_syncing = false;
  LayOut();
}

void IndexTab::LayOut() {
  // Without tabs the bar gets no height and the client fills the control.
  const int barHeight = m_bar->count() > 0 ? m_bar->sizeHint().height() : 0;
  m_bar->setGeometry(0, 0, width(), barHeight);
  m_client->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

void IndexTab::resizeEvent(QResizeEvent*) { LayOut(); }

QRect IndexTab::ClientRect() const { return m_client->geometry(); }

double IndexTab::ClientLeftTwips() const { return ClientRect().left() * kTwipsPerPixel; }

double IndexTab::ClientTopTwips() const { return ClientRect().top() * kTwipsPerPixel; }

}  // namespace controls
