/*
 * Edits a private copy of a table's two column widths and writes it back only on OK. The
 * constructor fills the boxes from m_widths and then connects them, after which Changed copies
 * each edit into m_widths and asks OkEnabled whether OK may be pressed. Ok applies the copy to the
 * form and closes; ShowModal builds, places and runs the dialog in one call.
 */
#include "frmColWidth.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

namespace {
constexpr int kHelpContext = 8;
}

frmColWidth::frmColWidth(dfn::DfnForm& form, const dfn::ColumnWidths& widths, QWidget* parent)
    : QDialog(parent), m_form(form), m_widths(widths) {
  setObjectName(QStringLiteral("frmColWidth"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(4080, 1560));
  for (int i = 0; i < 2; ++i) {
    lblColWidth[i] = new QLabel(this);
    txtColWidth[i] = new QLineEdit(this);
    txtColWidth[i]->setObjectName(QStringLiteral("txtColWidth(%1)").arg(i));
    txtColWidth[i]->setMaxLength(dfn::kColumnWidthDigits);
    lblColWidth[i]->setBuddy(txtColWidth[i]);
    InstallKeyFilter(txtColWidth[i], KeyFilterKind::Digit);
    txtColWidth[i]->installEventFilter(this);
    cmdColWidth[i] = new QPushButton(this);
    cmdColWidth[i]->setObjectName(QStringLiteral("cmdColWidth(%1)").arg(i));
  }
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(lblColWidth[0], 120, 225, 1500, 255);
  SetTwipGeometry(txtColWidth[0], 1680, 180, 780, 315);
  SetTwipGeometry(lblColWidth[1], 120, 705, 1500, 255);
  SetTwipGeometry(txtColWidth[1], 1680, 660, 780, 315);
  SetTwipGeometry(cmdColWidth[0], 2700, 120, 1215, 375);
  SetTwipGeometry(cmdColWidth[1], 2700, 555, 1215, 375);
  SetTwipGeometry(cmdHelp, 2700, 990, 1215, 375);
  cmdColWidth[0]->setDefault(true);
  LoadCaptions();
  SetHelpContextId(this, kHelpContext);

  txtColWidth[0]->setEnabled(m_widths.labelEnabled);
  txtColWidth[0]->setText(m_widths.label);
  txtColWidth[1]->setText(m_widths.data);
  // Called by hand to give OK its first state, as the signals are connected only afterwards.
  // Connected earlier, filling the label box would run Changed while the data box is still empty
  // and wipe m_widths.data before it is shown.
  Changed();
  for (int i = 0; i < 2; ++i) connect(txtColWidth[i], &QLineEdit::textChanged, this, [this] { Changed(); });
  connect(cmdColWidth[0], &QPushButton::clicked, this, [this] { Ok(); });
  connect(cmdColWidth[1], &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
}

void frmColWidth::LoadCaptions() {
  setWindowTitle(GetResString(2701));
  lblColWidth[1]->setText(GetResString(2702));
  lblColWidth[0]->setText(GetResString(2703));
  cmdColWidth[1]->setText(GetResString(1002));
  cmdColWidth[0]->setText(GetResString(1001));
  cmdHelp->setText(GetResString(1008));
}

void frmColWidth::Changed() {
  m_widths.label = txtColWidth[0]->text();
  m_widths.data = txtColWidth[1]->text();
  cmdColWidth[0]->setEnabled(m_widths.OkEnabled());
}

void frmColWidth::Ok() {
  // Repeats the rule behind the button's enabled state, so a direct call cannot apply empty
  // widths.
  if (!m_widths.OkEnabled()) return;
  dfn::ApplyColumnWidths(m_form, m_widths);
  accept();
}

bool frmColWidth::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // After the focus has landed, so that the click that gave it does not place the cursor.
    auto* box = static_cast<QWidget*>(watched);
    // The box is the timer's context object, so the pending call is dropped if the box is
    // destroyed first.
    QTimer::singleShot(0, box, [box] { SelectAllText(box); });
  }
  return QDialog::eventFilter(watched, event);
}

void frmColWidth::ShowModal(dfn::DfnForm& form, const dfn::ColumnWidths& widths, QWidget* parent) {
  // The dialog keeps a reference to form; exec returns only after closing, so the reference stays
  // valid throughout.
  frmColWidth dialog(form, widths, parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
