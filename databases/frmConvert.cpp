/*
 * Shows a form for converting the database files of a packaged application and prints the log of
 * the run. Choosing an option decides which path boxes can be used, and a change of option or path
 * works out again whether Convert is enabled. The rules and the server requests are free
 * functions; this class only passes them the chosen option and the three texts. Every button and
 * box is wired up in the constructor.
 */
#include "frmConvert.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ChooseFile.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "InterchangeForms.h"
#include "modHelp.h"

namespace {

QString S(int id) { return GetResString(id); }

}  // namespace

frmConvert::frmConvert(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmConvert"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  fraConvert = new QGroupBox(this);
  SetTwipGeometry(fraConvert, 120, 120, 2160, 1575);
  for (int i = 0; i < 3; ++i) {
    // The three options share one parent, which is what makes Qt treat them as exclusive.
    optConvert[i] = new QRadioButton(fraConvert);
    optConvert[i]->setObjectName(QStringLiteral("optConvert%1").arg(i));
    SetTwipGeometry(optConvert[i], 180, 330 + i * 375, 1900, 255);
  }
  fraDatabase = new QGroupBox(this);
  SetTwipGeometry(fraDatabase, 2400, 120, 5880, 1575);
  for (int i = 0; i < 3; ++i) {
    // Rows start at 300, 720 and 1140 twips. The label sits 60 lower and the button 30 higher, to
    // line up with the box.
    const int top = 300 + i * 420;
    lblData[i] = new QLabel(fraDatabase);
    SetTwipGeometry(lblData[i], 120, top + 60, 1740, 255);
    txtData[i] = new QLineEdit(fraDatabase);
    txtData[i]->setObjectName(QStringLiteral("txtData%1").arg(i));
    SetTwipGeometry(txtData[i], 1860, top, 2700, 315);
    lblData[i]->setBuddy(txtData[i]);
    cmdData[i] = new QPushButton(fraDatabase);
    cmdData[i]->setObjectName(QStringLiteral("cmdData%1").arg(i));
    SetTwipGeometry(cmdData[i], 4680, top - 30, 1080, 375);
  }
  lblData[3] = new QLabel(this);
  SetTwipGeometry(lblData[3], 120, 1860, 2400, 255);
  txtResults = new QPlainTextEdit(this);
  txtResults->setObjectName(QStringLiteral("txtResults"));
  txtResults->setReadOnly(true);
  txtResults->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetTwipGeometry(txtResults, 120, 2160, 8160, 1800);
  lblData[3]->setBuddy(txtResults);
  cmdConvert = new QPushButton(this);
  cmdConvert->setObjectName(QStringLiteral("cmdConvert"));
  cmdClose = new QPushButton(this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdConvert, 4500, 4080, 1215, 375);
  SetTwipGeometry(cmdClose, 5790, 4080, 1215, 375);
  SetTwipGeometry(cmdHelp, 7065, 4080, 1215, 375);
  setFixedSize(TwipsToPixelsSize(8400, 4575));

  LoadCaptions();
  SetHelpContextId(this, 11);
  for (int i = 0; i < 3; ++i) {
    // A change of option emits toggled twice, for the one going off and the one going on. Only the
    // second is acted on.
    connect(optConvert[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) optConvert_Click(i);
    });
    connect(txtData[i], &QLineEdit::textChanged, this, [this, i] { txtData_Change(i); });
    connect(cmdData[i], &QPushButton::clicked, this, [this, i] { cmdData_Click(i); });
    txtData[i]->installEventFilter(this);
  }
  connect(txtResults, &QPlainTextEdit::textChanged, this, [this] { txtData_Change(3); });
  connect(cmdConvert, &QPushButton::clicked, this, [this] { cmdConvert_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  // This must follow the connections: checking the option emits toggled, which runs
  // optConvert_Click(0) and sets up the boxes.
  optConvert[0]->setChecked(true);
  txtData_Change(0);
}

void frmConvert::ShowModal(QWidget* parent) {
  frmConvert dialog(parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}

void frmConvert::LoadCaptions() {
  setWindowTitle(S(2401));
  fraConvert->setTitle(S(2409));
  optConvert[0]->setText(S(2412));
  optConvert[1]->setText(S(2411));
  optConvert[2]->setText(S(2410));
  fraDatabase->setTitle(S(2402));
  lblData[0]->setText(S(2408));
  lblData[1]->setText(S(2407));
  lblData[2]->setText(S(2406));
  lblData[3]->setText(S(2414));
  cmdData[0]->setText(S(2403));
  cmdData[1]->setText(S(2404));
  cmdData[2]->setText(S(2405));
  cmdConvert->setText(S(2413));
  cmdClose->setText(S(1003));
  cmdHelp->setText(S(1008));
}

// The option order matches the enum's values. Brantic is the fallback, so it is also the answer if
// no option is checked.
ConvertApplication frmConvert::Chosen() const {
  if (optConvert[0]->isChecked()) return ConvertApplication::TolvarDwq;
  if (optConvert[1]->isChecked()) return ConvertApplication::Orvanta;
  return ConvertApplication::Brantic;
}

void frmConvert::optConvert_Click(int index) {
  const ConvertApplication app = static_cast<ConvertApplication>(index);
  // Index 1 (Orvanta) gives {true, false, false}, so the catalog and personal rows go off. Index 2
  // (Brantic) gives {true, false, true}.
  const bool used[3] = {true, UsesCatalog(app), UsesPersonal(app)};
  for (int i = 0; i < 3; ++i) {
    // An unused box is emptied as well as disabled, because cmdConvert_Click passes all three
    // texts on whatever the option is.
    if (!used[i]) txtData[i]->clear();
    txtData[i]->setEnabled(used[i]);
    cmdData[i]->setEnabled(used[i]);
    lblData[i]->setEnabled(used[i]);
  }
  // Needed even when no text was cleared, since the paths required depend on the application.
  txtData_Change(0);
}

// The index does not matter: the button's state is worked out afresh from the option and all three
// paths.
void frmConvert::txtData_Change(int /*index*/) {
  cmdConvert->setEnabled(ConvertEnabled(Chosen(), txtData[0]->text(), txtData[1]->text(), txtData[2]->text()));
}

void frmConvert::cmdData_Click(int index) {
  const QString path = ChooseFile(QString(), QString(), S(2419), S(2420), 0x1004);
  // An empty result leaves the path already in the box as it was.
  if (!path.isEmpty()) txtData[index]->setText(path);
}

void frmConvert::cmdConvert_Click() {
  // No conversion starts while the hourglass shows, so a click during a running one is ignored.
  if (!cmdConvert->isEnabled() || HourglassShows()) return;
  // The old log goes first, so that it does not stay in view while the new run works or asks its
  // question.
  txtResults->clear();
  const QString results = RunConversion(Chosen(), txtData[0]->text(), txtData[1]->text(), txtData[2]->text());
  txtResults->setPlainText(results);
}

// The qualified call is essential: a plain reject() would reach the override below, which calls
// this method again without end.
void frmConvert::cmdClose_Click() { QDialog::reject(); }

void frmConvert::reject() { cmdClose_Click(); }

bool frmConvert::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Selecting the whole path lets typing replace it. The event is still passed on, so the box
    // gets its focus as usual.
    for (QLineEdit* box : txtData)
      if (watched == box) SelectAllText(box);
  }
  return QDialog::eventFilter(watched, event);
}
