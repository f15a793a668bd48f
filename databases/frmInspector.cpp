/*
 * Builds the inspector's widgets and joins them to m_state, the object through which the inspector
 * logic reaches this window. The constructor stores the cells and tab items there along with
 * callbacks for showing, laying out, repainting and focusing, so the logic needs no widget types.
 * The user's cell changes, tab clicks and Open go the other way, to free functions. The global
 * g_frmInspector is cleared on close and on destruction when it points at this window's state.
 */
#include "frmInspector.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include "FormPlacement.h"
#include "Grid.h"
#include "IndexTab.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

namespace {
constexpr int kToolTop = 60;
constexpr int kToolHeight = 375;
}  // namespace

frmInspector::frmInspector(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmInspector"));
  tabProp = new controls::IndexTab(this);
  tabProp->setObjectName(QStringLiteral("tabProp"));
  // Both grids lie on the same client area and start hidden; ShowState later shows them as
  // gridVisible says.
  for (int i = 0; i < 2; ++i) {
    QWidget* client = tabProp->Client();
    lblProp[i] = new QLabel(client);
    lblValue[i] = new QLabel(client);
    ssProp[i] = new controls::Grid(client);
    lblProp[i]->setBuddy(ssProp[i]);
    ssProp[i]->setObjectName(QStringLiteral("ssProp%1").arg(i));
    controls::GridCells& cells = ssProp[i]->Cells();
    cells.SetMaxCols(2);
    cells.SetMaxRows(0);
    cells.SetRowHidden(0, true);
    cells.SetColHidden(0, true);
    cells.SetAllowBlockSelection(false);
    ssProp[i]->hide();
    m_state.ssProp[i] = &cells;
    connect(ssProp[i], &controls::Grid::Change, this, [i](int col, int row) { InspectorCellChanged(i, col, row); });
  }
  static const char* const kTools[] = {"Close", "Open", "Help"};
  for (int i = 0; i < 3; ++i) {
    cmdTool[i] = new QPushButton(QString::fromLatin1(kTools[i]), this);
    cmdTool[i]->setObjectName(QStringLiteral("cmdTool%1").arg(i));
    connect(cmdTool[i], &QPushButton::clicked, this, [this, i] { cmdTool_Click(i); });
  }
  cmdTool[1]->hide();
  FormType = new QLabel(this);
  FormType->hide();

  m_state.tabProp = &tabProp->Items();
  // The parent is looked up at each call, so this works inside an MDI subwindow, which must be
  // shown too, and as a window of its own.
  m_state.onShow = [this] {
    m_state.visible = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->show();
    show();
  };
  m_state.onLayout = [this] { Form_Resize(); };
  m_state.onChanged = [this] { ShowState(); };
  // Tab -1 (none) counts as 0, and the remainder keeps the index within the two grids: tab 3
  // focuses grid 1.
  m_state.focusGrid = [this] { ssProp[std::max(tabProp->Items().Tab(), 0) % 2]->setFocus(); };
  connect(tabProp, &controls::IndexTab::Click, this, [] { InspectorTabClick(); });

  LoadCaptions();
  // Copies the label's text, so it must follow LoadCaptions.
  setProperty("FormType", FormType->text());
  SetHelpContextId(this, 55);
  resize(TwipsToPixelsSize(kInspectorWidthTwips, kInspectorHeightTwips));
}

frmInspector::~frmInspector() {
  if (g_frmInspector == &m_state) g_frmInspector = nullptr;
}

void frmInspector::LoadCaptions() {
  setWindowTitle(GetResString(4601));
  tabProp->Items().SetCaptions(GetResString(4602));
  FormType->setText(GetResString(4603));
  for (int i = 0; i < 2; ++i) {
    lblProp[i]->setText(QStringLiteral("&Property:"));
    lblValue[i]->setText(QStringLiteral("Value:"));
  }
}

void frmInspector::ShowState() {
  for (int i = 0; i < 2; ++i) ssProp[i]->setVisible(m_state.gridVisible[i]);
  cmdTool[1]->setVisible(m_state.openVisible);
  setEnabled(m_state.enabled);
}

void frmInspector::Form_Resize() {
  // The resize calls below can raise resizeEvent again; the flag makes that nested call return at
  // once.
  if (m_state.m_bResizing) return;
  m_state.m_bResizing = true;
  const QWidget* frame = parentWidget() ? parentWidget() : this;
  // Minimized and maximized are read from the parent when there is one, but the size is this
  // widget's own.
  const InspectorLayout l = InspectorResizeLayout(frame->isMinimized(), frame->isMaximized(),
                                                  static_cast<int>(PixelsToTwips(width())),
                                                  static_cast<int>(PixelsToTwips(height())));
  if (l.apply) {
    if (l.windowWidth > PixelsToTwips(width()) || l.windowHeight > PixelsToTwips(height())) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The subwindow's frame is added so that the inside gets the size asked for: 420 wide
        // around a 412 wide widget gives 8 extra pixels.
        const QSize extra = sub->size() - size();
        sub->resize(TwipsToPixelsSize(l.windowWidth, l.windowHeight) + extra);
      } else {
        resize(TwipsToPixelsSize(l.windowWidth, l.windowHeight));
      }
    }
    // The tab starts below the buttons with a gap of 60 twips: 60 * 2 + 375 = 495.
    SetTwipGeometry(tabProp, 60, kToolTop * 2 + kToolHeight, l.tabWidth, l.tabHeight);
    for (int i = 0; i < 2; ++i) {
      SetTwipGeometry(lblProp[i], 120, 60, l.columnWidth, 255);
      SetTwipGeometry(lblValue[i], l.valueLabelLeft, 60, l.columnWidth, 255);
      SetTwipGeometry(ssProp[i], 120, 360, l.gridWidth, l.gridHeight);
      controls::GridCells& cells = ssProp[i]->Cells();
      const double column = cells.TwipsToColWidth(l.columnWidth);
      cells.SetColWidth(1, column);
      cells.SetColWidth(2, column);
    }
    // Buttons 840 wide at steps of 900 stand at 60, 960 and 1860, again 60 apart.
    for (int i = 0; i < 3; ++i) SetTwipGeometry(cmdTool[i], 60 + i * 900, kToolTop, 840, kToolHeight);
  }
  m_state.m_bResizing = false;
}

void frmInspector::cmdTool_Click(int index) {
  switch (index) {
    case 0:
      if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
      else close();
      break;
    case 1: InspectorOpen(); break;
    case 2: ShowFormHelp(this); break;
    default: break;
  }
}

void frmInspector::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frmInspector::closeEvent(QCloseEvent* event) {
  // Cleared before InspectorUnloaded, so whatever that runs no longer finds this window through
  // the global.
  if (g_frmInspector == &m_state) g_frmInspector = nullptr;
  InspectorUnloaded();
  event->accept();
}
