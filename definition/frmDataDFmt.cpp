/*
 * Shows the formatting formula form and passes user actions to the fmt functions, with m_form
 * holding the state that counts. Most actions go through Act, which runs one step on m_form and
 * then calls Sync to write the state back to the widgets. m_syncing marks that write-back, so
 * signals it causes are not taken for new actions. Load has to fill m_form before ShowModal.
 * Close, Escape and the close box all go through cmdClose_Click, and m_closing is set once the
 * dialog is really ending.
 */
#include "frmDataDFmt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>

#include "DfnControls.h"
#include "DfnWindow.h"
#include "LineBreaks.h"
#include "IndexTab.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

namespace {

constexpr int kWidth = 6960;
constexpr int kHeight = 5160;

// The position in the widget's text ("\n" lines) of a position in the form's (CR LF lines).
int WidgetPosition(const QString& formText, int position) {
  // Each CR LF before the position counts as one character less: in "a\r\nb" the b is at 3, and
  // with one pair before it that becomes 2.
  return position - static_cast<int>(formText.left(position).count(QStringLiteral("\r\n")));
}
// The way back adds one for each line break passed: position 2 in the widget's "a\nb" becomes 3.
int FormPosition(const QString& widgetText, int position) {
  return position + static_cast<int>(widgetText.left(position).count(QLatin1Char('\n')));
}

// Refills the list only when an item differs, so an unchanged list keeps its scroll position
// through a Sync. A current of -1 leaves no row current.
void ShowList(QListWidget* box, const QStringList& items, int current) {
  bool same = box->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = box->item(i)->text() == items[i];
  if (!same) {
    box->clear();
    box->addItems(items);
  }
  box->setCurrentRow(current);
}

}  // namespace

frmDataDFmt::frmDataDFmt(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDataDFmt"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(kWidth, kHeight));
  // Creates label i and stores it in m_labels. LoadCaptions sets the texts by the same index, so
  // the numbers used here must match its id table.
  const auto label = [this](int i, QWidget* parentWidget, int l, int t, int w) {
    m_labels[i] = new QLabel(parentWidget);
    SetTwipGeometry(m_labels[i], l, t, w, 255);
    return m_labels[i];
  };
  label(0, this, 120, 165, 1000);
  txtName = new QLineEdit(this);
  txtName->setObjectName(QStringLiteral("txtName"));
  txtName->setMaxLength(16);
  SetTwipGeometry(txtName, 1140, 120, 2280, 315);
  InstallKeyFilter(txtName, KeyFilterKind::ObjectName);
  m_labels[0]->setBuddy(txtName);
  label(1, this, 3600, 165, 1000);
  cboDatabase = new QComboBox(this);
  cboDatabase->setObjectName(QStringLiteral("cboDatabase"));
  cboDatabase->setEnabled(false);
  SetTwipGeometry(cboDatabase, 4620, 120, 2220, 315);
  m_labels[1]->setBuddy(cboDatabase);

  VSIndexTab1 = new controls::IndexTab(this);
  VSIndexTab1->setObjectName(QStringLiteral("VSIndexTab1"));
  SetTwipGeometry(VSIndexTab1, 120, 600, 5460, 4440);
  for (QWidget*& panel : m_panels) panel = new QWidget(VSIndexTab1->Client());

  // General: the data type and the dimensions.
  label(2, m_panels[0], 120, 165, 1000);
  cboDataType = new QComboBox(m_panels[0]);
  cboDataType->setObjectName(QStringLiteral("cboDataType"));
  cboDataType->setEnabled(false);
  SetTwipGeometry(cboDataType, 1140, 120, 1800, 315);
  m_labels[2]->setBuddy(cboDataType);
  fraDimensions = new QGroupBox(m_panels[0]);
  fraDimensions->setObjectName(QStringLiteral("fraDimensions"));
  SetTwipGeometry(fraDimensions, 120, 540, 5100, 3180);
  QWidget* dims = fraDimensions;
  for (int i = 0; i < 2; ++i) {
    label(3 + i, dims, i == 0 ? 120 : 2940, 300, 1900);
    lstDfn[i] = new QListWidget(dims);
    lstDfn[i]->setObjectName(QStringLiteral("lstDfn(%1)").arg(i));
    SetTwipGeometry(lstDfn[i], i == 0 ? 120 : 2940, 560, 2040, 2460);
    m_labels[3 + i]->setBuddy(lstDfn[i]);
    cmdDimSel[i] = new QPushButton(dims);
    cmdDimSel[i]->setObjectName(QStringLiteral("cmdDimSel(%1)").arg(i));
    SetTwipGeometry(cmdDimSel[i], 2250, 1200 + i * 480, 600, 360);
  }
  // Labels.
  for (int i = 0; i < 3; ++i) {
    label(5 + i, m_panels[1], 120, 165 + i * 450, 1900);
    auto* box = new QLineEdit(m_panels[1]);
    SetTwipGeometry(box, 2100, 120 + i * 450, 3120, 315);
    txtLabel[i] = box;
    m_labels[5 + i]->setBuddy(box);
  }
  // Formula: the equation, the explanation and the code buttons.
  label(8, m_panels[2], 120, 120, 1900);
  label(9, m_panels[2], 120, 2040, 1900);
  // Box 4 is the equation and stands above box 3, the explanation, so the index order differs from
  // the order on screen.
  txtLabel[4] = new QPlainTextEdit(m_panels[2]);
  SetTwipGeometry(txtLabel[4], 120, 380, 5100, 1560);
  txtLabel[3] = new QPlainTextEdit(m_panels[2]);
  SetTwipGeometry(txtLabel[3], 120, 2300, 5100, 1000);
  m_labels[8]->setBuddy(txtLabel[4]);
  m_labels[9]->setBuddy(txtLabel[3]);
  for (int i = 0; i < 3; ++i) {
    cmdColor[i] = new QPushButton(m_panels[2]);
    cmdColor[i]->setObjectName(QStringLiteral("cmdColor(%1)").arg(i));
    SetTwipGeometry(cmdColor[i], 120 + i * 1320, 3420, 1200, 360);
  }
  for (int i = 0; i < 5; ++i) {
    txtLabel[i]->setObjectName(QStringLiteral("txtLabel(%1)").arg(i));
    txtLabel[i]->installEventFilter(this);
  }

  cmdDefine = new QPushButton(this);
  cmdDefine->setObjectName(QStringLiteral("cmdDefine"));
  SetTwipGeometry(cmdDefine, 5700, 720, 1140, 375);
  cmdClose = new QPushButton(this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  SetTwipGeometry(cmdClose, 5700, 1200, 1140, 375);
  LoadCaptions();

  // The user's actions.
  connect(txtName, &QLineEdit::textEdited, this, [this](const QString& t) { Act([&] { fmt::NameTyped(m_form, t); }); });
  txtName->installEventFilter(this);
  // textEdited fires for typing but not for setText, so the line boxes send nothing when Sync
  // fills them.
  for (int i = 0; i < 3; ++i)
    connect(static_cast<QLineEdit*>(txtLabel[i]), &QLineEdit::textEdited, this,
            [this, i](const QString& t) { Act([&] { fmt::LabelTyped(m_form, i, t); }); });
  // QPlainTextEdit offers textChanged, which also fires for setPlainText, so Sync blocks it there.
  // The text is handed over with CR LF line breaks, as the form keeps it.
  for (int i : {3, 4}) {
    auto* edit = static_cast<QPlainTextEdit*>(txtLabel[i]);
    connect(edit, &QPlainTextEdit::textChanged, this,
            [this, i, edit] { Act([&] { fmt::LabelTyped(m_form, i, dfn::CrLfText(edit->toPlainText())); }); });
  }
  for (int i = 0; i < 2; ++i) {
    connect(lstDfn[i], &QListWidget::currentRowChanged, this, [this, i](int row) {
      if (row >= 0) Act([&] { fmt::DimensionClicked(m_form, i == 0, row); });
    });
    connect(lstDfn[i], &QListWidget::itemDoubleClicked, this,
            [this, i] { Act([&] { fmt::DimensionDoubleClicked(m_form, i == 0, lstDfn[i]->currentRow()); }); });
    connect(cmdDimSel[i], &QPushButton::clicked, this, [this, i] { Act([&] { fmt::MoveDimension(m_form, i == 0); }); });
  }
  for (int i = 0; i < 3; ++i) {
    connect(cmdColor[i], &QPushButton::clicked, this, [this, i] {
      auto* edit = static_cast<QPlainTextEdit*>(txtLabel[4]);
      // The selection is converted to form positions before InsertCode runs. Selecting all of
      // "a\nb" gives widget positions 0 and 3, form positions 0 and 4, and so a length of 4.
      const QTextCursor cursor = edit->textCursor();
      const QString text = edit->toPlainText();
      const int start = FormPosition(text, cursor.selectionStart());
      m_form.selStart = start;
      m_form.selLength = FormPosition(text, cursor.selectionEnd()) - start;
      Act([&] { fmt::InsertCode(m_form, static_cast<fmt::CodeButton>(i), Choosers()); });
    });
  }
  connect(VSIndexTab1, &controls::IndexTab::Click, this, [this] {
    // Switching tabs changes only m_form.tab and the visible panel, so it does without Act and a
    // full Sync.
    m_form.tab = VSIndexTab1->Items().Tab();
    ShowTabPanel();
  });
  connect(cmdDefine, &QPushButton::clicked, this, [this] {
    bool defined = false;
    const QString object = dfn::ActiveDfnForm() ? dfn::ActiveDfnForm()->txtDfn(0).text.trimmed() : QString();
    Act([&] { defined = fmt::DefineFormula(m_form, object); });
    if (defined) {
      // Set before done, so that focus-out events raised by closing no longer run LabelLeft.
      m_closing = true;
      done(QDialog::Accepted);
    }
  });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmDataDFmt::LoadCaptions() {
  // Entry i is the string id for m_labels[i]; the ids left out of the run are used further down
  // for the frame, the buttons and the tabs.
  const int labels[] = {3202, 3203, 3205, 3207, 3208, 3211, 3212, 3213, 3214, 3215};
  for (int i = 0; i < 10; ++i) m_labels[i]->setText(GetResString(labels[i]));
  fraDimensions->setTitle(GetResString(3206));
  cmdDimSel[0]->setText(GetResString(3209));
  cmdDimSel[1]->setText(GetResString(3210));
  for (int i = 0; i < 3; ++i) cmdColor[i]->setText(GetResString(3216 + i));
  cmdDefine->setText(GetResString(3219));
  cmdClose->setText(GetResString(1003));
  VSIndexTab1->Items().SetCaptions(GetResString(3204));
  cboDataType->addItem(GetResString(3220));
  cboDataType->setCurrentIndex(0);
}

// Sync runs even when loading fails, so the widgets match whatever m_form then holds.
bool frmDataDFmt::Load(const QString& mode, const QString& name, const QString& database, const QStringList& dimensions) {
  const bool loaded = fmt::LoadFmtFormulaForm(m_form, mode, name, database, dimensions);
  Sync();
  return loaded;
}

void frmDataDFmt::ShowModal() {
  PlaceForm(this, 2);
  exec();
}

// Runs a step on m_form and then shows the result. While Sync is writing, the step is skipped, so
// a variable the step fills must start with the value meant for "not run", as defined and unload
// do with false.
template <class F>
void frmDataDFmt::Act(F&& step) {
  if (m_syncing) return;
  step();
  Sync();
}

// The callbacks capture this and are usable only while the dialog lives. A missing preset leaves
// the value already in CMDialog1 as the starting choice, and an empty result tells the caller that
// nothing was chosen.
fmt::CodeChoosers frmDataDFmt::Choosers() {
  fmt::CodeChoosers c;
  c.colour = [this](std::optional<int> preset) -> std::optional<int> {
    if (preset) CMDialog1.Color = *preset;
    CMDialog1.Flags = controls::cdlCCRGBInit;
    if (!CMDialog1.ShowColor(this)) return std::nullopt;
    return CMDialog1.Color;
  };
  c.font = [this](const fmt::FontPreset& preset) -> std::optional<fmt::FontChoice> {
    if (preset.name) CMDialog1.FontName = *preset.name;
    if (preset.size) CMDialog1.FontSize = *preset.size;
    if (preset.bold) CMDialog1.FontBold = *preset.bold;
    if (preset.italic) CMDialog1.FontItalic = *preset.italic;
    CMDialog1.Flags = controls::cdlCFBoth;
    if (!CMDialog1.ShowFont(this)) return std::nullopt;
    return fmt::FontChoice{CMDialog1.FontName, CMDialog1.FontSize, CMDialog1.FontBold, CMDialog1.FontItalic};
  };
  return c;
}

void frmDataDFmt::ShowTabPanel() {
  // The panels lie on top of each other in the client area, so only the one whose index is
  // m_form.tab is shown.
  for (int i = 0; i < 3; ++i) {
    m_panels[i]->setGeometry(VSIndexTab1->Client()->rect());
    m_panels[i]->setVisible(i == m_form.tab);
  }
}

// Writes m_form to the widgets. Texts are set only when they differ, because setting them again
// would move the cursor while the user types.
void frmDataDFmt::Sync() {
  m_syncing = true;
  setWindowTitle(m_form.caption);
  SetHelpContextId(this, m_form.helpContextId);
  setEnabled(m_form.enabled);
  if (txtName->text() != m_form.name) txtName->setText(m_form.name);
  txtName->setEnabled(m_form.nameEnabled);
  if (cboDatabase->count() != 1 || cboDatabase->itemText(0) != m_form.database) {
    cboDatabase->clear();
    if (!m_form.database.isEmpty()) cboDatabase->addItem(m_form.database);
  }
  // Gives index 0 with a database and -1, no selection, without one.
  cboDatabase->setCurrentIndex(cboDatabase->count() - 1);
  for (int i = 0; i < 2; ++i) {
    QSignalBlocker block(lstDfn[i]);
    ShowList(lstDfn[i], i == 0 ? m_form.available : m_form.selected, i == 0 ? m_form.availableIndex : m_form.selectedIndex);
  }
  lstDfn[0]->setEnabled(m_form.availableEnabled);
  lstDfn[1]->setEnabled(m_form.selectedEnabled);
  cmdDimSel[0]->setEnabled(m_form.addEnabled);
  cmdDimSel[1]->setEnabled(m_form.removeEnabled);
  for (int i = 0; i < 5; ++i) {
    const QString text = dfn::BoxText(m_form.labels[i]);
    if (auto* line = qobject_cast<QLineEdit*>(txtLabel[i])) {
      if (line->text() != text) line->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(txtLabel[i]); edit && edit->toPlainText() != text) {
      QSignalBlocker block(edit);
      edit->setPlainText(text);
    }
  }
  if (m_form.equationFocus) {
    // A one-time request from the form, cleared here so that the next Sync does not pull the focus
    // back. The cursor is placed after the texts are written because setPlainText resets it.
    m_form.equationFocus = false;
    auto* edit = static_cast<QPlainTextEdit*>(txtLabel[4]);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(WidgetPosition(m_form.labels[fmt::kEquation], m_form.selStart));
    edit->setTextCursor(cursor);
    edit->setFocus();
  }
  cmdDefine->setVisible(m_form.defineVisible);
  cmdDefine->setEnabled(m_form.defineEnabled);
  if (VSIndexTab1->Items().Tab() != m_form.tab) VSIndexTab1->Items().SetTab(m_form.tab);
  ShowTabPanel();
  m_syncing = false;
}

void frmDataDFmt::cmdClose_Click() {
  if (m_closing) return;
  bool unload = false;
  Act([&] {
    // A field still being typed in has not been left: it is written first.
    for (int field : {fmt::kLd, fmt::kShortName, fmt::kLongName, fmt::kExplanation}) fmt::LabelLeft(m_form, field);
    // The form may refuse to close; the dialog then stays open, showing the state after the step.
    unload = fmt::CloseRequested(m_form);
  });
  if (!unload) return;
  m_closing = true;
  done(QDialog::Rejected);
}

// A close event is accepted only once m_closing is set; before that it is turned into a Close
// request.
void frmDataDFmt::closeEvent(QCloseEvent* event) {
  if (m_closing) {
    event->accept();
    return;
  }
  event->ignore();
  cmdClose_Click();
}

bool frmDataDFmt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtName && event->type() == QEvent::FocusIn) SelectAllText(txtName);
  if (event->type() == QEvent::FocusOut) {
    // The equation is not among these fields, so leaving it runs no LabelLeft.
    for (int field : {fmt::kLd, fmt::kShortName, fmt::kLongName, fmt::kExplanation})
      if (watched == txtLabel[field] && !m_closing) Act([&] { fmt::LabelLeft(m_form, field); });
  }
  return QDialog::eventFilter(watched, event);
}
