/*
 * Hosts the outline and the status panel of the database browser and links them to a BrowserWindow
 * state. Outline events go to the free Browser functions together with that state, and the state
 * calls back through onTextsChanged when captions or labels must be shown again. The window itself
 * handles layout, closing and the answer to drags. The state points into the outline's items, so
 * the outline must exist before the state is set up.
 */
#include "frmDBBrowser.h"

#include <QCloseEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>

#include "BrowserEvents.h"
#include "FormPlacement.h"
#include "Outline.h"
#include "ResStrings.h"
#include "frmControls.h"
#include "modHelp.h"

namespace {

// Height of the status panel; the outline gets the rest of the window.
constexpr int kPanelTwips = 312;

// One row of the picture table: the folder name to match, the fill colour and the letter drawn on
// it.
struct FolderLook {
  const char* folder;
  QColor colour;
  QChar letter;
};

// Each letter is unique: Valueset has S because V belongs to Variable.
const FolderLook kLooks[] = {
    {"Dimension", QColor(0x20, 0x60, 0xC0), QLatin1Char('D')}, {"Formula", QColor(0x80, 0x30, 0xA0), QLatin1Char('F')},
    {"Model", QColor(0x00, 0x80, 0x80), QLatin1Char('M')},     {"Program", QColor(0x30, 0x30, 0x30), QLatin1Char('P')},
    {"Relation", QColor(0xC0, 0x60, 0x00), QLatin1Char('R')},  {"Valueset", QColor(0x60, 0x80, 0x20), QLatin1Char('S')},
    {"Variable", QColor(0xB0, 0x20, 0x20), QLatin1Char('V')},
};

// Draws a 16 by 16 badge. With antialiasing, edges at 1.5 and 14.5 centre the one-pixel outline on
// whole pixels and leave a clear margin of one pixel all round.
QPixmap LetterPicture(const QColor& colour, QChar letter) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(colour.darker(140));
  painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
  return p;
}

}  // namespace

// The match is exact, including case. An unknown folder gives a null icon.
QIcon BrowserFolderPicture(const QString& folder) {
  for (const FolderLook& look : kLooks) {
    if (folder == QLatin1String(look.folder)) return QIcon(LetterPicture(look.colour, look.letter));
  }
  return QIcon();
}

// A small yellow folder: a wide body with a short tab on its top left.
QIcon BrowserDefaultPicture() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setPen(QColor(0x80, 0x60, 0x00));
  painter.setBrush(QColor(0xF0, 0xD0, 0x60));
  painter.drawRect(1, 4, 13, 9);
  painter.drawRect(1, 2, 5, 2);
  return QIcon(p);
}

frmDBBrowser::frmDBBrowser(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmDBBrowser"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);

  otlDB = new controls::Outline(this);
  otlDB->setObjectName(QStringLiteral("otlDB"));
  otlDB->SetDefaultPicture(BrowserDefaultPicture());
  for (const QString& folder : BrowserFolders()) otlDB->SetPicture(folder, BrowserFolderPicture(folder));
  // Drag events over the outline arrive at its viewport, so both the accepting and the filter are
  // set there.
  otlDB->viewport()->setAcceptDrops(true);
  otlDB->viewport()->installEventFilter(this);

  pnlDB = new QFrame(this);
  pnlDB->setObjectName(QStringLiteral("pnlDB"));
  pnlDB->setFrameShape(QFrame::Panel);
  pnlDB->setFrameShadow(QFrame::Raised);
  pnlDB->setAcceptDrops(true);
  pnlDB->installEventFilter(this);
  for (int i = 0; i < 2; ++i) {
    lblDB[i] = new QLabel(pnlDB);
    lblDB[i]->setObjectName(QStringLiteral("lblDB(%1)").arg(i));
    lblDB[i]->setFrameShape(QFrame::Panel);
    lblDB[i]->setFrameShadow(QFrame::Sunken);
    lblDB[i]->setAcceptDrops(true);
    lblDB[i]->installEventFilter(this);
  }

  // The model works on the outline's own items through this pointer. It and the callback are in
  // place before BrowserWindowLoad receives the state.
  m_state.otlDB = &otlDB->Items();
  m_state.onTextsChanged = [this] { ShowTexts(); };
  m_state.strCaption = BrowserCaption();
  LoadCaptions();
  BrowserWindowLoad(m_state);
  // Hidden until the connection has filled it.
  otlDB->Items().SetVisible(false);

  connect(otlDB, &controls::Outline::Expanded, this, [](int index) { BrowserExpandNotification(index); });
  // A press's own change is answered by its click; the keyboard's and the program's here.
  connect(otlDB, &controls::Outline::CurrentChanged, this, [this] {
    if (!otlDB->InMousePress()) BrowserCurrentChanged(m_state, 6005);
  });
  connect(otlDB, &controls::Outline::Click, this, [this] { BrowserOutlineClick(m_state); });
  connect(otlDB, &controls::Outline::DblClick, this, [this] { BrowserOutlineDblClick(m_state); });
  connect(otlDB, &controls::Outline::MouseDown, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
            BrowserOutlineMouseDown(m_state, button, x, y);
          });
  connect(otlDB, &controls::Outline::MouseMove, this,
          [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, double x, double y) { OutlineMouseMove(buttons, x, y); });
  // Shows the texts once at the start, whether or not loading has called onTextsChanged.
  ShowTexts();
}

// The callback is dropped so that nothing can call ShowTexts on a window being destroyed. The
// global pointer is cleared only if it still points to this state, so another window's state stays
// registered.
frmDBBrowser::~frmDBBrowser() {
  m_state.m_bInEvent = false;
  m_state.onTextsChanged = nullptr;
  if (g_frmBrowser == &m_state) g_frmBrowser = nullptr;
}

void frmDBBrowser::LoadCaptions() {
  otlDB->SetTag(GetResString(6002));
  setProperty("FormType", GetResString(6003));
}

void frmDBBrowser::ShowTexts() {
  setWindowTitle(m_state.strCaption);
  // As an MDI child the visible title belongs to the surrounding subwindow, so it is set there
  // too.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(m_state.strCaption);
  SetHelpContextId(this, m_state.iHelpContextId);
  lblDB[0]->setText(m_state.lblDB[0]);
  lblDB[1]->setText(m_state.lblDB[1]);
}

void frmDBBrowser::OutlineMouseMove(Qt::MouseButtons buttons, double x, double y) {
  // The model decides whether this movement starts a drag; until it says so, nothing happens.
  if (!BrowserOutlineMouseMove(m_state, buttons, x, y)) return;
  otlDB->SetDragIcon(frmControls::Instance().picDragDrop[0]);
  otlDB->BeginDrag();
}

void frmDBBrowser::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resizing the frame below sends another resize event here. The flag makes that nested call
  // return at once, and the outer call does the layout.
  if (m_state.m_bResizing) return;
  m_state.m_bResizing = true;
  // State and outer size are those of the parent, the frame around this widget; without a parent
  // the widget stands in for it.
  QWidget* frame = parentWidget() ? parentWidget() : this;
  BrowserShowState state = BrowserShowState::Normal;
  if (frame->isMinimized()) state = BrowserShowState::Minimised;
  else if (frame->isMaximized()) state = BrowserShowState::Maximised;
  const QSize outer = frame->size();
  const BrowserLayout layout = BrowserResizeLayout(state, PixelsToTwips(outer.width()), PixelsToTwips(outer.height()));
  if (layout.apply) {
    if (state == BrowserShowState::Normal && frame != this) {
      const QSize wanted(TwipsToPixels(layout.windowWidth), TwipsToPixels(layout.windowHeight));
      if (wanted != outer) frame->resize(wanted);
    }
    // The parts inside the window's own area: the outline above the status panel.
    const int panel = TwipsToPixels(kPanelTwips);
    // Read after the frame's resize, so that the parts are laid out for the new size.
    const int w = width();
    const int h = height();
    otlDB->setGeometry(0, 0, w, std::max(0, h - panel));
    pnlDB->setGeometry(0, std::max(0, h - panel), w, panel);
    // With a width of 300, half is 150: the first label is at most 147 wide from x 2, and the
    // second is 147 wide from x 151. The lower limit of 0 prevents negative sizes in a very narrow
    // window.
    const int half = w / 2;
    lblDB[0]->setGeometry(2, 2, std::max(0, std::min(TwipsToPixels(layout.label0Width), half - 3)), panel - 4);
    lblDB[1]->setGeometry(half + 1, 2, std::max(0, w - half - 3), panel - 4);
  }
  m_state.m_bResizing = false;
}

void frmDBBrowser::closeEvent(QCloseEvent* event) {
  // Either property marks a close by the program. An unset property reads as false, so a close
  // counts as the user's unless marked.
  const bool byCode = property("UnloadByCode").toBool() || property("tolvarUnloading").toBool();
  if (byCode) {
    m_state.m_bInEvent = false;
    event->accept();
    return;
  }
  // A close by the user asks first; a confirmed one disconnects, which unloads the window.
  event->ignore();
  BrowserQueryClose(true);
}

bool frmDBBrowser::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QWidget::eventFilter(watched, event);
  }
  // Enter and move events derive from QDropEvent, so one cast serves all three types.
  auto* drag = static_cast<QDropEvent*>(event);
  // The MIME type tells a drag begun in the outline from any other, such as a file from another
  // program.
  const bool fromOutline =
      drag->mimeData() && drag->mimeData()->hasFormat(controls::Outline::DragMimeType());
  if (watched == otlDB->viewport()) {
    // Over the outline the drag shows the drop icon; a drop there does nothing.
    if (fromOutline) drag->acceptProposedAction();
    else drag->ignore();
    return true;
  }
  // Over the status panel: the no-drop icon.
  drag->ignore();
  return true;
}
