/*
 * Joins the value grid's button picture and the parent picker to the form's controls. The
 * constructor finds the widgets by name, so the window must have made them first, and watches the
 * picker through eventFilter. Keys, clicks and lost focus then go to the form inside the window's
 * Act, which shows the controls' state afterwards.
 */
#include "frmDfnValuesTab.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include "DfnControls.h"
#include "Grid.h"
#include "KeyCodes.h"
#include "frmControls.h"
#include "frmDfn.h"

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr char kButtonPicture[] = "picObjType2";

}  // namespace

frmDfnValuesTab::frmDfnValuesTab(frmDfn& window, dfn::DfnForm& form) : m_window(window), m_form(form) {
  if (auto* grid = qobject_cast<controls::Grid*>(window.Widget(QStringLiteral("ssHier")))) {
    const QPixmap picture = frmControls::Instance().picObjType[2];
    grid->SetPicture(QString::fromLatin1(kButtonPicture), picture);
    form.Grid(QStringLiteral("ssHier")).pictureTwips = picture.width() * kTwipsPerPixel;
  }
  m_picker = qobject_cast<QListWidget*>(window.Widget(QStringLiteral("lstHier")));
  m_pickerBar = window.Widget(QStringLiteral("vsbHier"), 1);
  if (!m_picker || !m_pickerBar) return;
  // The picker opens over the grid.
  m_picker->raise();
  m_pickerBar->raise();
  m_pickerBar->setFocusPolicy(Qt::ClickFocus);
  m_picker->installEventFilter(this);
  m_picker->viewport()->installEventFilter(this);
  m_pickerBar->installEventFilter(this);
  dfn::ListBox& list = form.List(QStringLiteral("lstHier"));
  // The picker shows as many entries as its height holds, each of the height its font gives.
  m_picker->addItem(QStringLiteral("I"));
  // The entry just added is there to be measured, as an empty list gives -1; a 16 pixel row
  // becomes 240 twips.
  list.itemHeight = m_picker->sizeHintForRow(0) * kTwipsPerPixel;
  m_picker->clear();
  m_picker->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_picker->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A click on the entry already chosen is a click too.
  connect(m_picker, &QListWidget::itemClicked, this, [this, &list](QListWidgetItem* item) {
    const int row = m_picker->row(item);
    // The press stored the current row before the list moved it. With row 3 current, a click on 3
    // is told here; one on 5 is not, as 5 differs from 3.
    if (row == m_pressRow) m_window.Act([&] { m_form.UserPicked(list, row); });
    m_pressRow = -2;
  });
}

bool frmDfnValuesTab::eventFilter(QObject* watched, QEvent* event) {
  dfn::Control& list = m_form.Get(QStringLiteral("lstHier"));
  if (watched == m_picker->viewport() && event->type() == QEvent::MouseButtonPress) {
    m_pressRow = m_picker->currentRow();
  } else if (watched == m_picker && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    int code = controls::KeyCodeOf(key->key());
    m_window.Act([&] { m_form.UserKeyDown(list, code, controls::ShiftStateOf(key->modifiers())); });
    // A code that is 0 after the call ends the key here, before the list acts on it.
    if (code == 0) return true;
  } else if (event->type() == QEvent::FocusOut && (watched == m_picker || watched == m_pickerBar)) {
    dfn::Control& c = watched == m_picker ? list : static_cast<dfn::Control&>(m_form.vsbHier(1));
    // The lambda's reference is to the form's control, not to this local name, so it still holds
    // after the return.
    QTimer::singleShot(0, this, [this, &c] { m_window.Act([&] { m_form.UserLostFocus(c); }); });
  }
  return QObject::eventFilter(watched, event);
}
