/*
 * Draws the text loader designer and turns its events into calls on TextLoaderDesign, which holds
 * the state the controls show. An edit goes from a Qt signal or the event filter to a design step;
 * the step reports back through onChanged, and ShowControls then copies the design's values into
 * the controls. Drops on the grid take a second path through TextLoaderDrops, whose outcome may
 * open a property dialog after the drop. The controls must exist before the design is made,
 * because the design works on the grid's own cells. Closing asks the design first, then releases
 * the slot.
 */
#include "frmLoadASCII.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include "Grid.h"
#include "LoaderGridDrags.h"
#include "LoaderWindowParts.h"
#include "MainMenus.h"
#include "MenuState.h"
#include "Outline.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "DataPropertyForm.h"
#include "frmAppendOrMatch.h"
#include "frmControls.h"
#include "modBrowser.h"
#include "modHelp.h"

namespace {

constexpr int kHelpContext = 53;

QLineEdit* Box(QWidget* parent, int left, int top, int width, int height, int maxLength = 0) {
  auto* e = new QLineEdit(parent);
  SetTwipGeometry(e, left, top, width, height);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

// Rewriting an equal text would send the cursor to the end of the box, and ShowControls runs after
// each edited delimiter, so an equal text is left alone.
void SetText(QLineEdit* box, const QString& text) {
  if (box->text() != text) box->setText(text);
}

}  // namespace

frmLoadASCII::frmLoadASCII(int slot, QWidget* parent) : QWidget(parent) {
  SetUpLoaderWindow(this, QStringLiteral("Import ASCII Data"), slot, kHelpContext);
  BuildControls();
  m_design = std::make_unique<TextLoaderDesign>(ssFields->Cells(), slot);
  m_design->gridWidthTwips = 7140 - 300;  // inside the grid's frame and scroll bar
  m_design->onChanged = [this] { ShowControls(); };
  m_design->onFocusGenFldDelim = [this] { GenFldDelim->setFocus(); };
  m_design->onFocusRecord = [this] { cboRecord->setFocus(); };
  m_drops = std::make_unique<TextLoaderDrops>(*m_design);
  ssFields->SetDragMimeType(RowDragMimeType(slot));
  LoadCaptions();
  Wire();
  WireGrid();
  // The lists are filled before Form_Load, since it ends in ShowControls, which selects an entry
  // of cboGenFldSel by index.
  cboRecord->addItems({"1", "2", "3", "4", "5", "10", "20", "50", "100"});
  cboGenFldSel->addItems({"Comma (,)", "Tab character", "Percent sign (%)", "Semicolon (;)", "User Specified"});
  SetFixedFont(txtLine);
  QFont bold = txtLine->font();
  bold.setBold(true);
  txtLine->setFont(bold);
  m_design->Form_Load();
  ShowControls();
}

frmLoadASCII::~frmLoadASCII() = default;

QString frmLoadASCII::RowDragMimeType(int slot) {
  // The slot number keeps two open loader windows apart: rows dragged from one do not count as the
  // other's own rows.
  return QStringLiteral("application/x-tolvar-loadascii-rows.") + QString::number(slot);
}

// Lays out the window in twips without captions, which LoadCaptions adds. Each delimiter box takes
// one character at most, so a delimiter is either empty or a single character.
void frmLoadASCII::BuildControls() {
  lblDataFile = LoaderLabel(this, 120, 150, 1000, 255);
  lblFile = Box(this, 1140, 105, 4800, 315);
  cmdFile = LoaderButton(this, 6060, 75);

  Frame3D1 = new QGroupBox(this);
  SetTwipGeometry(Frame3D1, 120, 540, 3000, 1260);
  for (int i = 0; i < 2; ++i) {
    optFileType[i] = new QRadioButton(Frame3D1);
    SetTwipGeometry(optFileType[i], 180, 330 + i * 420, 2700, 300);
  }

  DelimFrame = new QGroupBox(this);
  SetTwipGeometry(DelimFrame, 3240, 540, 4020, 1260);
  TextStartLbl = LoaderLabel(DelimFrame, 120, 300, 1500, 255);
  TextStartDelim = Box(DelimFrame, 1680, 270, 375, 300, 1);
  lblTSNull = LoaderLabel(DelimFrame, 2130, 300, 700, 255);
  TextEndLbl = LoaderLabel(DelimFrame, 120, 630, 1500, 255);
  TextEndDelim = Box(DelimFrame, 1680, 600, 375, 300, 1);
  lblTENull = LoaderLabel(DelimFrame, 2130, 630, 700, 255);
  GenFldLbl = LoaderLabel(DelimFrame, 120, 960, 1500, 255);
  cboGenFldSel = new QComboBox(DelimFrame);
  SetTwipGeometry(cboGenFldSel, 1680, 915, 1620, 315);
  GenFldDelim = Box(DelimFrame, 3360, 930, 375, 300, 1);
  lblGFNull = LoaderLabel(DelimFrame, 3360, 660, 650, 255);

  fraFileSample = new QGroupBox(this);
  SetTwipGeometry(fraFileSample, 120, 1920, 7140, 1200);
  lblReader[2] = LoaderLabel(fraFileSample, 120, 330, 900, 255);
  cboRecord = new QComboBox(fraFileSample);
  cboRecord->setEditable(true);
  cboRecord->setInsertPolicy(QComboBox::NoInsert);
  SetTwipGeometry(cboRecord, 1050, 285, 1050, 315);
  InstallKeyFilter(cboRecord->lineEdit(), KeyFilterKind::Digit);
  lblReader[0] = LoaderLabel(fraFileSample, 2400, 330, 2400, 255);
  txtLine = new QPlainTextEdit(fraFileSample);
  txtLine->setReadOnly(true);
  txtLine->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtLine->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtLine->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  SetTwipGeometry(txtLine, 120, 660, 6900, 480);

  lblReader[1] = LoaderLabel(this, 120, 3210, 2000, 255);
  ssFields = new controls::Grid(this);
  SetTwipGeometry(ssFields, 120, 3450, 7140, 2220);
  ssFields->setAcceptDrops(true);

  cmdSave = LoaderButton(this, 1740, 5790);
  cmdClose = LoaderButton(this, 3150, 5790);
  cmdHelp = LoaderButton(this, 4560, 5790);
  FormType = new QLabel(QStringLiteral("DATALOAD"), this);
  FormType->hide();
}

void frmLoadASCII::LoadCaptions() {
  lblDataFile->setText(GetResString(6286));
  cmdFile->setText(GetResString(6206));
  Frame3D1->setTitle(GetResString(6203));
  optFileType[0]->setText(GetResString(6204));
  optFileType[1]->setText(GetResString(6205));
  DelimFrame->setTitle(GetResString(6298));
  TextStartLbl->setText(GetResString(6295));
  TextEndLbl->setText(GetResString(6296));
  GenFldLbl->setText(GetResString(6297));
  fraFileSample->setTitle(GetResString(6285));
  lblReader[2]->setText(GetResString(6218));
  lblReader[2]->setBuddy(cboRecord);
  lblReader[0]->setText(GetResString(6216));
  lblReader[1]->setText(GetResString(6217));
  lblDataFile->setBuddy(lblFile);
  cmdSave->setText(GetResString(6208));
  cmdClose->setText(GetResString(1003));
  cmdHelp->setText(GetResString(1008));
}

// Connects the controls to the design's steps. The boxes and lists use textEdited and activated,
// which Qt emits for user input and not for setText or setCurrentIndex, so ShowControls cannot set
// off the steps again.
void frmLoadASCII::Wire() {
  TextLoaderDesign& d = *m_design;
  connect(cmdFile, &QPushButton::clicked, this, [&d] { d.cmdFile_Click(); });
  // Typing only stores the path; Enter starts the design over for that file.
  connect(lblFile, &QLineEdit::textEdited, this, [&d](const QString& t) { d.c.lblFile = t; });
  connect(lblFile, &QLineEdit::returnPressed, this, [&d] { d.lblFile_Enter(); });
  for (int i = 0; i < 2; ++i)
    connect(optFileType[i], &QRadioButton::clicked, this, [&d, i] { d.optFileType_Click(i); });
  QLineEdit* boxes[] = {TextStartDelim, TextEndDelim, GenFldDelim};
  // The index i is the box number SetDelimiter expects: 0 for the start, 1 for the end and 2 for
  // the field delimiter.
  for (int i = 0; i < 3; ++i) {
    connect(boxes[i], &QLineEdit::textEdited, this, [&d, i](const QString& t) { d.SetDelimiter(i, t); });
    boxes[i]->installEventFilter(this);
  }
  connect(cboGenFldSel, qOverload<int>(&QComboBox::activated), this, [&d](int i) { d.cboGenFldSel_Click(i); });
  connect(cboRecord->lineEdit(), &QLineEdit::textEdited, this, [&d](const QString& t) { d.SetRecord(t); });
  connect(cboRecord, qOverload<int>(&QComboBox::activated), this, [this, &d](int i) {
    // SetRecord does nothing for the text it already holds, so picking the current entry again
    // goes to cboRecord_Click instead.
    const QString picked = cboRecord->itemText(i);
    if (picked != d.c.cboRecord) d.SetRecord(picked);
    else d.cboRecord_Click();
  });
  // Focus and key events reach the text box itself but mouse events reach its viewport, so both
  // are watched.
  txtLine->installEventFilter(this);
  txtLine->viewport()->installEventFilter(this);
  lblFile->installEventFilter(this);
  connect(txtLine, &QPlainTextEdit::selectionChanged, this, [this, &d] {
    // Passes on only what the user drags: text set by ShowControls and selections made with the
    // keyboard stop here; eventFilter reports the latter at key release.
    if (m_showing || !g_bMouseDown) return;
    int start = 0, length = 0;
    SampleSelection(start, length);
    d.txtLine_Select(start, length);
  });
  connect(cmdSave, &QPushButton::clicked, this, [&d] { d.cmdSave_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { CloseLoaderWindow(this); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
}

void frmLoadASCII::WireGrid() {
  TextLoaderDesign& d = *m_design;
  connect(ssFields, &controls::Grid::KeyDown, this, [&d](int& key, int) { d.ssFields_KeyDown(key); });
  connect(ssFields, &controls::Grid::GotFocus, this, [] { UI().ShowStatus(GetResString(6258)); });
  connect(ssFields, &controls::Grid::LostFocus, this, [] { UI().ShowStatus(GetResString(6259)); });
  WireLoaderGridDrags(ssFields, this, d.m_iDragRow, [&d](int row) { d.ssFields_DragOver(row); });
  connect(ssFields, &controls::Grid::DragDrop, this,
          [this](const QMimeData* data, int col, int row) { ssFields_DragDrop(data, col, row); });
}

// Names the source of a drop by its MIME type: browser objects first, then this grid's own rows,
// else Other. A browser drop brings its plain text and the browser's own data, read as UTF-8.
void frmLoadASCII::ssFields_DragDrop(const QMimeData* data, int col, int row) {
  const QString browser = controls::Outline::DragMimeType();
  if (data && data->hasFormat(browser)) {
    PlayDrop(m_drops->ssFields_DragDrop(DropSource::Browser, col, row, data->text(),
                                        QString::fromUtf8(data->data(browser))));
  } else {
    const bool own = data && data->hasFormat(ssFields->DragMimeType());
    PlayDrop(m_drops->ssFields_DragDrop(own ? DropSource::OwnRows : DropSource::Other, col, row));
  }
}

void frmLoadASCII::PlayDrop(const DropOutcome& outcome) {
  switch (outcome.kind) {
    case DropOutcome::Kind::Beep: QApplication::beep(); break;
    case DropOutcome::Kind::Message: UI().MessageBox(outcome.text, outcome.title, outcome.icon, MsgButtons::Ok); break;
    case DropOutcome::Kind::DataDialog:
      // The call is queued so that the drop handler returns first. The outcome is copied into the
      // lambda because the reference ends with this call, and with this window as context Qt drops
      // the call if the window is deleted before.
      QMetaObject::invokeMethod(this, [this, outcome] {
        const std::optional<DataPropertyValues> values = DataPropertyForm::Ask(this, outcome.data);
        // An empty answer is passed on as a null pointer, so the Finish step runs in either case.
        m_drops->FinishVariable(outcome, values ? &*values : nullptr);
      }, Qt::QueuedConnection);
      break;
    case DropOutcome::Kind::DimensionDialog:
      QMetaObject::invokeMethod(this, [this, outcome] {
        const std::optional<AppendOrMatchValues> values = frmAppendOrMatch::Ask(this, outcome.dimension);
        m_drops->FinishDimension(outcome, values ? &*values : nullptr);
      }, Qt::QueuedConnection);
      break;
    default: break;
  }
}

// Copies the design's values into the controls, one way only. Signals are blocked and m_showing is
// set, so nothing drawn here comes back as an edit.
void frmLoadASCII::ShowControls() {
  const LoadASCIIControls& c = m_design->c;
  m_showing = true;
  {
    const QSignalBlocker b1(lblFile), b2(TextStartDelim), b3(TextEndDelim), b4(GenFldDelim), b5(cboGenFldSel),
        b6(cboRecord), b7(txtLine), b8(optFileType[0]), b9(optFileType[1]);
    SetText(lblFile, c.lblFile);
    // lblFile_Enter sets optFileType to -1, which leaves both buttons off. An exclusive pair
    // refuses to uncheck its last button, so exclusivity is lifted while the two are set.
    optFileType[0]->setAutoExclusive(false);
    optFileType[1]->setAutoExclusive(false);
    optFileType[0]->setChecked(c.optFileType == 0);
    optFileType[1]->setChecked(c.optFileType == 1);
    optFileType[0]->setAutoExclusive(true);
    optFileType[1]->setAutoExclusive(true);
    SetText(TextStartDelim, c.TextStartDelim);
    SetText(TextEndDelim, c.TextEndDelim);
    SetText(GenFldDelim, c.GenFldDelim);
    lblTSNull->setText(c.lblTSNull);
    lblTENull->setText(c.lblTENull);
    lblGFNull->setText(c.lblGFNull);
    if (c.cboGenFldSel >= 0) cboGenFldSel->setCurrentIndex(c.cboGenFldSel);
    GenFldDelim->setVisible(c.GenFldDelimShown);
    GenFldDelim->setEnabled(c.GenFldDelimShown);
    lblGFNull->setVisible(c.GenFldDelimShown);
    for (QWidget* w : std::initializer_list<QWidget*>{DelimFrame, TextStartLbl, TextStartDelim, TextEndLbl, TextEndDelim,
                                                      GenFldLbl, cboGenFldSel})
      w->setEnabled(c.delimitersEnabled);
    if (cboRecord->currentText() != c.cboRecord) cboRecord->setEditText(c.cboRecord);
    // setPlainText resets the cursor and the selection, so an unchanged sample is not set again
    // while the user selects in it.
    if (txtLine->toPlainText() != c.txtLine) txtLine->setPlainText(c.txtLine);
    lblReader[0]->setText(c.lblReader0.isEmpty() ? GetResString(6216) : c.lblReader0);
    lblReader[0]->setVisible(c.lblReader0Visible);
    lblReader[2]->setEnabled(c.lblReader2Enabled);
    cmdSave->setEnabled(c.cmdSaveEnabled);
  }
  m_showing = false;
}

// Gives the selection as a 0-based start within its line and a length. Columns 10 to 15 marked
// give start 9 and length 6; a bare cursor gives length 0.
void frmLoadASCII::SampleSelection(int& start, int& length) const {
  const QTextCursor cursor = txtLine->textCursor();
  start = cursor.selectionStart() - cursor.block().position();
  length = cursor.selectionEnd() - cursor.selectionStart();
}

bool frmLoadASCII::eventFilter(QObject* watched, QEvent* event) {
  TextLoaderDesign& d = *m_design;
  const QEvent::Type type = event->type();
  if (watched == lblFile && type == QEvent::FocusIn) {
    lblFile->selectAll();
  } else if ((watched == TextStartDelim || watched == TextEndDelim || watched == GenFldDelim)) {
    if (type == QEvent::FocusIn) static_cast<QLineEdit*>(watched)->selectAll();
    if (type == QEvent::MouseButtonRelease) d.Delimiter_Click();
  } else if (watched == txtLine) {
    if (type == QEvent::FocusIn) {
      // The sample serves column picking, so outside the fixed-width layout the focus is sent on
      // to the Close button.
      if (d.c.optFileType != 1) cmdClose->setFocus();
      else UI().ShowStatus(GetResString(6260));
    } else if (type == QEvent::FocusOut) {
      UI().ShowStatus(GetResString(6261));
    } else if (type == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Printable keys are swallowed with a beep. Ctrl+C arrives with a control character as its
      // text and so passes, as do the arrow keys, whose text is empty.
      if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
        QApplication::beep();
        return true;
      }
      if (key->key() == Qt::Key_Delete) return true;
    } else if (type == QEvent::KeyRelease) {
      int start = 0, length = 0;
      SampleSelection(start, length);
      d.txtLine_KeyUp(start, length);
    }
  } else if (watched == txtLine->viewport()) {
    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // The filter runs before the text box handles the press. Queued, the step reads the cursor
      // where the click has put it.
      QMetaObject::invokeMethod(this, [this, &d] {
        int start = 0, length = 0;
        SampleSelection(start, length);
        d.txtLine_MouseDown(start);
      }, Qt::QueuedConnection);
    } else if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
      // A double click selects a word while g_bMouseDown is already cleared by the first release,
      // so the selection is reported here; txtLine_MouseUp is left to the release that follows.
      QMetaObject::invokeMethod(this, [this, &d, type] {
        int start = 0, length = 0;
        SampleSelection(start, length);
        d.txtLine_Select(start, length);
        if (type == QEvent::MouseButtonRelease) d.txtLine_MouseUp();
      }, Qt::QueuedConnection);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmLoadASCII::closeEvent(QCloseEvent* event) {
  // A second close event after Unload must not release the slot again.
  if (m_unloaded) {
    event->accept();
    return;
  }
  // A close by code (its database closing) asks nothing; the user's runs the Close steps.
  if (!property("UnloadByCode").toBool() && !m_design->cmdClose_Click()) {
    event->ignore();
    return;
  }
  Unload();
  event->accept();
}

void frmLoadASCII::Unload() {
  m_unloaded = true;
  m_design->Form_Unload();
  MenuModel tools;
  tools.SetEnabled(MenuItemKey(QStringLiteral("mnuToolItem"), 2), true);  // Specify Files
  ApplyMenuModel(tools);
}
