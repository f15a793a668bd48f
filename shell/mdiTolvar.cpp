/*
 * Builds the main window and directs what the user picks in it. Menu choices go through
 * ChooseMenuItem to the replaceable MenuCommand; toolbar clicks call the Shell() services, run a
 * help command or re-enter through ChooseMenuItem. The constructor makes the menus, toolbar,
 * client area and status line, registers the window, and runs the hooks last, so that they find
 * the members in place. Size and state changes both end in MDIForm_Resize.
 */
#include "mdiTolvar.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "EditorWindows.h"
#include "FormPlacement.h"
#include "HelpCommands.h"
#include "MainWindowRules.h"
#include "Pictures.h"
#include "ResStrings.h"
#include "ShellServices.h"
#include "StartUp.h"
#include "WindowHelpers.h"
#include "clsQLA.h"
#include "frmControls.h"
#include "modHelp.h"

namespace {

// Remembers the current main window. The guarded pointer reads null before a window is built and
// after it has gone.
QPointer<mdiTolvar>& The() {
  static QPointer<mdiTolvar> window;
  return window;
}

// Toolbar buttons: left edge, top, width, height in twips; shown at design time.
struct ToolButtonPlace {
  int left, top, width, height;
  bool visible;
};
// Entries follow the cmdTool index. Buttons 3 and 6 have nearly the same left edge (1785 and 1788)
// and 5 and 7 share 2160, so showing both of a pair would stack them.
constexpr ToolButtonPlace kToolPlaces[8] = {
    {96, 48, 360, 312, true},   {465, 45, 360, 315, true}, {840, 45, 360, 315, true},
    {1785, 45, 360, 315, false}, {1320, 45, 360, 315, true}, {2160, 45, 360, 315, true},
    {1788, 48, 360, 312, false}, {2160, 45, 360, 315, false},
};

WindowShowState ShowStateOf(const QWidget* w) {
  // Minimised is tested first because Qt can report a minimised window as maximised too. Full
  // screen counts as maximised.
  if (w->isMinimized()) return WindowShowState::Minimised;
  if (w->isMaximized() || w->isFullScreen()) return WindowShowState::Maximised;
  return WindowShowState::Normal;
}

}  // namespace

mdiTolvar::mdiTolvar() {
  The() = this;
  setObjectName(QStringLiteral("mdiTolvar"));
  setWindowTitle(QStringLiteral("Quorvex Tolvar Administrator"));
  setWindowIcon(WindowIcon());
  SetHelpContextId(this, 63);

  // Keeps the bar inside the window on desktops that would move it to a global menu bar.
  menuBar()->setNativeMenuBar(false);
  m_menus.Build(menuBar());
  for (const QString& top : m_menus.TopMenus()) {
    QMenu* menu = m_menus.Menu(top);
    connect(menu, &QMenu::aboutToShow, this, [this, top] {
      if (MenuOpening) MenuOpening(top);
      if (top == QStringLiteral("mnuWindow")) FillWindowList();
    });
  }
  for (const MenuTreeRow& row : MainMenuRows()) {
    QAction* action = m_menus.Item(QString::fromLatin1(row.name), row.index);
    // Separators and rows that open a submenu carry no command, so they are not connected.
    if (!action || action->isSeparator() || m_menus.Menu(QString::fromLatin1(row.name), row.index)) continue;
    const QString name = QString::fromLatin1(row.name);
    const int index = row.index;
    connect(action, &QAction::triggered, this, [this, action, name, index] {
      // A check mark is the handlers' to move, not the click's.
      if (action->isCheckable()) action->setChecked(!action->isChecked());
      ChooseMenuItem(name, index);
    });
  }
  // Set before the hooks run, so a hook can replace the default or keep a copy to fall back on.
  MenuCommand = [this](const QString& name, int index) { DefaultMenuCommand(name, index); };

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolbar();
  mdiArea = new QMdiArea(central);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  mdiArea->setBackground(palette().brush(QPalette::Dark));
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Drag events over a scroll area go to its viewport, and Qt delivers them only where drops are
  // accepted. Both lines are needed for eventFilter to see and refuse them.
  mdiArea->viewport()->setAcceptDrops(true);
  mdiArea->viewport()->installEventFilter(this);
  BuildStatusLine();
  layout->addWidget(pnlToolBar);
  // The stretch factor gives the client area the height left over by the two fixed-height panels.
  layout->addWidget(mdiArea, 1);
  layout->addWidget(pnlStatus);
  setCentralWidget(central);

  // A resize ends in MDIForm_Resize, which uses lblMsg, so the status line must be built by now.
  resize(TwipsToPixelsSize(9192, 5856));
  move(TwipsToPixels(528), TwipsToPixels(2016));
  SetStatusLabel(lblMsg);
  SetMainWindow(this);
  // The loop walks a copy, so a hook added during it first runs for the next window built.
  const auto hooks = CreatedHooks();  // a hook may install others
  for (const auto& [name, hook] : hooks)
    if (hook) hook(*this);
}

std::map<QString, std::function<void(mdiTolvar&)>>& mdiTolvar::CreatedHooks() {
  static std::map<QString, std::function<void(mdiTolvar&)>> hooks;
  return hooks;
}

mdiTolvar::~mdiTolvar() {
  // While its child windows go, the window no longer counts as the main window.
  if (The() == this) The() = nullptr;
  // Each global is cleared only if it still refers to this window, so a late destruction cannot
  // unregister a newer one.
  if (StatusLabel() == lblMsg) SetStatusLabel(nullptr);
  if (MainWindow() == this) SetMainWindow(nullptr);
}

mdiTolvar* mdiTolvar::Instance() { return The().data(); }

void mdiTolvar::BuildToolbar() {
  pnlToolBar = new QWidget(this);
  pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
  pnlToolBar->setFixedHeight(TwipsToPixels(405));
  pnlToolBar->setAcceptDrops(true);
  pnlToolBar->installEventFilter(this);
  for (int i = 0; i < 8; ++i) {
    const ToolButtonPlace& at = kToolPlaces[i];
    auto* b = new QToolButton(pnlToolBar);
    b->setObjectName(QStringLiteral("cmdTool(%1)").arg(i));
    b->setIcon(QIcon(ToolbarPicture(i)));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(false);
    // A click on the toolbar leaves the keyboard focus where it was, for example in an editor.
    b->setFocusPolicy(Qt::NoFocus);
    SetTwipGeometry(b, at.left, at.top, at.width, at.height);
    b->setVisible(at.visible);
    connect(b, &QToolButton::clicked, this, [this, i] { cmdTool_Click(i); });
    cmdTool[i] = b;
  }
}

void mdiTolvar::BuildStatusLine() {
  pnlStatus = new QWidget(this);
  pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
  pnlStatus->setFixedHeight(TwipsToPixels(324));
  lblMsg = new QLabel(pnlStatus);
  lblMsg->setObjectName(QStringLiteral("lblMsg"));
  lblMsg->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblMsg->setLineWidth(1);
  lblMsg->setAttribute(Qt::WA_TranslucentBackground);
  QPalette pal = lblMsg->palette();
  // WindowText colours both the text and the plain frame, so both are black whatever the theme.
  pal.setColor(QPalette::WindowText, Qt::black);
  lblMsg->setPalette(pal);
  // The width is only a starting value; MDIForm_Resize adjusts it to the window.
  SetTwipGeometry(lblMsg, 15, 30, 9150, 270);
}

void mdiTolvar::LoadCaptions() {
  setWindowTitle(GetResString(5801));
  m_menus.LoadCaptions();
}

void mdiTolvar::ChooseMenuItem(const QString& name, int index) {
  if (MenuCommand) MenuCommand(name, index);
}

// Items not listed here do nothing until MenuCommand is replaced.
void mdiTolvar::DefaultMenuCommand(const QString& name, int index) {
  if (name == QStringLiteral("mnuFileItem") && index == 14) {
    close();
  } else if (name == QStringLiteral("mnuFileItem") && index == 9) {
    // File > Connect: the connect dialog (wired by the connection code at start-up).
    if (StartUpHooks().connectToServer) StartUpHooks().connectToServer();
  } else if (name == QStringLiteral("mnuHelpItem")) {
    RunHelpCommand(index);
  } else if (name == QStringLiteral("mnuToolItem") && index == 10) {
    StartQlaTool();
  }
}

void mdiTolvar::cmdTool_Click(int index) {
  // A service that is unset is skipped; button 4 still checks its menu item in that case.
  ShellServices& s = Shell();
  switch (index) {
    case 0:
      if (s.NewDatabase) s.NewDatabase(QStringLiteral("LOCAL"));
      break;
    case 1:
      if (s.AttachDatabase) s.AttachDatabase();
      break;
    case 2:
      if (s.ShowDetachDialog) s.ShowDetachDialog();
      break;
    case 3:
      if (s.SaveAllDatabases) s.SaveAllDatabases();
      break;
    case 4:
      // setChecked() does not emit triggered(), so the item's menu command does not run and the
      // inspector is refreshed directly.
      MenuItem(QStringLiteral("mnuWinInspect"))->setChecked(true);
      if (s.RefreshInspector) s.RefreshInspector();
      break;
    case 5:
      if (g_iOpenEditors > 0 && g_frmActiveEditor) {
        // The cast gives null when the editor's parent is not a child-window frame; the editor
        // then just takes the focus.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(g_frmActiveEditor->parentWidget())) mdiArea->setActiveSubWindow(sub);
        g_frmActiveEditor->setFocus();
      }
      RunHelpCommand(0);
      break;
    case 6: {
      const QAction* view = MenuItem(QStringLiteral("mnuUserVisible"));
      // Once the item is checked the button does nothing, so it can switch the view on but not
      // off.
      if (view->isEnabled() && !view->isChecked()) ChooseMenuItem(QStringLiteral("mnuUserVisible"));
      break;
    }
    case 7:
      // ChooseMenuItem does not look at the enabled state, so a greyed item has to be stopped
      // here.
      if (MenuItem(QStringLiteral("mnuDictItem"), 14)->isEnabled()) ChooseMenuItem(QStringLiteral("mnuDictItem"), 14);
      break;
    default: break;
  }
}

void mdiTolvar::FillWindowList() {
  QMenu* menu = m_menus.Menu(QStringLiteral("mnuWindow"));
  for (QAction* a : m_windowListActions) {
    // removeAction() only takes the entry off the menu; the action itself must be deleted
    // separately.
    menu->removeAction(a);
    a->deleteLater();
  }
  m_windowListActions.clear();
  const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
  // Without child windows the separator is left out as well.
  if (windows.isEmpty()) return;
  m_windowListActions << menu->addSeparator();
  int n = 0;
  for (QMdiSubWindow* w : windows) {
    ++n;
    QString caption = w->windowTitle();
    // A single ampersand would vanish and underline the next letter; doubled, the caption A&B
    // shows as written.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The first nine windows get their digit as access key, as in "&1 Orders"; from the tenth on
    // the caption stands alone.
    QAction* a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
    a->setCheckable(true);
    a->setChecked(w == mdiArea->activeSubWindow());
    // The guarded pointer covers a child window destroyed while its entry still exists: choosing
    // the entry then does nothing.
    connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
      if (w) mdiArea->setActiveSubWindow(w);
    });
    m_windowListActions << a;
  }
}

void mdiTolvar::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  MDIForm_Resize();
}

void mdiTolvar::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) MDIForm_Resize();
}

void mdiTolvar::MDIForm_Resize() {
  // The resize() below can bring on another resizeEvent; the flag stops that from nesting.
  if (m_bResizing) return;
  m_bResizing = true;
  const WindowShowState state = ShowStateOf(this);
  if (state != WindowShowState::Minimised) {
    if (state == WindowShowState::Normal) {
      const QSize outer = frameGeometry().size();
      const MainWindowSize now{static_cast<int>(PixelsToTwips(outer.width())),
                               static_cast<int>(PixelsToTwips(outer.height()))};
      const MainWindowSize wanted = MinimumMainWindowSize(state, now);
      // The minimum applies to the outer frame but resize() takes the inner size, so only the
      // difference is added: 6000 twips now and 6500 wanted widens the inside by 500.
      if (!(wanted == now))
        resize(size() + QSize(TwipsToPixels(wanted.width - now.width), TwipsToPixels(wanted.height - now.height)));
    }
    const int labelWidth = StatusLabelWidth(state, static_cast<int>(PixelsToTwips(frameGeometry().width())));
    // A negative width means the label keeps its size. The frame was measured again above, after
    // any correction.
    if (labelWidth >= 0) lblMsg->resize(qMax(0, TwipsToPixels(labelWidth)), lblMsg->height());
  }
  m_bResizing = false;
}

bool mdiTolvar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
    auto* drag = static_cast<QDragMoveEvent*>(event);
    const QMimeData* data = drag->mimeData();
    const bool outline = data && data->hasFormat(QString::fromLatin1(kOutlineDragMime));
    const bool label = data && data->hasFormat(QString::fromLatin1(kLabelDragMime));
    // Browser items (and, over the client area, the data table's labels) cannot be dropped
    // here: the drag shows its no-drop icon.
    if (outline || (label && watched == mdiArea->viewport())) {
      drag->ignore();
      return true;
    }
  } else if (event->type() == QEvent::Drop) {
    event->ignore();
    return true;  // a drop on the main window does nothing
  }
  return QMainWindow::eventFilter(watched, event);
}
