/*
 * Runs the dimension dialog: the constructor builds the controls and puts them in their loaded
 * state, Prepare fits them to one mapping, ShowModal waits for the answer and Values reads it from
 * the widgets. The order matters, because Prepare builds on the loaded state and Values keeps no
 * copy of its own. The Cancel button and reject() meet in cmdCancel_Click, which resets the
 * controls, while OK leaves them as the user set them. Positions are in twips, and the window's
 * fixed height decides how much of the frames can be seen.
 */
#include "frmAppendOrMatch.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "AppState.h"
#include "Grid.h"
#include "ReplaceGrid.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

namespace {

// Twips. The window's heights count its caption and frame, as the height rule does.
constexpr int kWidth = 6135;
constexpr int kFrameTwips = 405;
// BuildControls and the height rule both read these figures, so the frames and the window's height
// stay in step when one is changed.
constexpr AppendOrMatchGeometry kGeometry{2130, 1800, 2820, 4800, 1080};
constexpr int kGridWidth = 5055;
constexpr int kLoadedHelpContext = 33;

QLabel* Label(QWidget* parent, int left, int top, int width) {
  auto* l = new QLabel(parent);
  SetTwipGeometry(l, left, top, width, 255);
  return l;
}

}  // namespace

frmAppendOrMatch::frmAppendOrMatch(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAppendOrMatch"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // LoadCaptions and LoadState write to the widgets, so these must be built first.
  BuildControls();
  LoadCaptions();
  LoadState();
  connect(cmdOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  // Enter stays in the replace grid while it has the focus.
  connect(ssReplace, &controls::Grid::GotFocus, this, [this] { cmdOK->setDefault(false); });
  connect(ssReplace, &controls::Grid::LostFocus, this, [this] { cmdOK->setDefault(true); });
  txtPrefix->installEventFilter(this);
  txtSuffix->installEventFilter(this);
}

frmAppendOrMatch::~frmAppendOrMatch() = default;

// Widgets get the dialog or a frame as parent, so Qt deletes them with it, and positions inside a
// frame count from that frame's corner.
void frmAppendOrMatch::BuildControls() {
  chkAddValues = new QCheckBox(this);
  SetTwipGeometry(chkAddValues, 240, 285, 3900, 300);
  cmdOK = new QPushButton(this);
  SetTwipGeometry(cmdOK, 4680, 240, 1215, 375);
  cmdCancel = new QPushButton(this);
  SetTwipGeometry(cmdCancel, 4680, 720, 1215, 375);
  cmdHelp = new QPushButton(this);
  SetTwipGeometry(cmdHelp, 4680, 1200, 1215, 375);

  fraModifs = new QGroupBox(this);
  SetTwipGeometry(fraModifs, 240, kGeometry.modifsTop, 5655, kGeometry.modifsHeight);
  optLowerCase = new QRadioButton(fraModifs);
  SetTwipGeometry(optLowerCase, 240, 300, 1620, 285);
  optUpperCase = new QRadioButton(fraModifs);
  SetTwipGeometry(optUpperCase, 1980, 300, 1620, 285);
  optUnchanged = new QRadioButton(fraModifs);
  SetTwipGeometry(optUnchanged, 3720, 300, 1620, 285);
  lblReplace = Label(fraModifs, 240, 690, 1680);
  // The three captions share the grid's width: 5055 / 3 sets them 1685 apart, at 240, 1925 and
  // 3610.
  lblWith = Label(fraModifs, 240 + kGridWidth / 3, 690, 1680);
  lblMatchCase = Label(fraModifs, 240 + 2 * kGridWidth / 3, 690, 1680);
  ssReplace = new controls::Grid(fraModifs);
  SetTwipGeometry(ssReplace, 240, 960, kGridWidth, 1230);
  BuildReplaceGrid(ssReplace->Cells());
  lblReplace->setBuddy(ssReplace);
  lblPrefix = Label(fraModifs, 240, 2370, 720);
  txtPrefix = new QLineEdit(fraModifs);
  SetTwipGeometry(txtPrefix, 990, 2325, 1680, 315);
  lblPrefix->setBuddy(txtPrefix);
  lblSuffix = Label(fraModifs, 2910, 2370, 720);
  txtSuffix = new QLineEdit(fraModifs);
  SetTwipGeometry(txtSuffix, 3660, 2325, 1680, 315);
  lblSuffix->setBuddy(txtSuffix);

  fraJoin = new QGroupBox(this);
  SetTwipGeometry(fraJoin, 240, kGeometry.joinTop, 5655, kGeometry.joinHeight);
  for (int i = 0; i < 2; ++i) {
    // Radio buttons with the same parent exclude one another, so this pair is independent of the
    // case choice in fraModifs. The lines are 390 apart, which puts the buttons at 300 and 690.
    optOrder[i] = new QRadioButton(fraJoin);
    SetTwipGeometry(optOrder[i], 240, 300 + i * 390, 300, 285);
    lblField1[i] = new QLabel(fraJoin);
    lblField2[i] = new QLabel(fraJoin);
    SetTwipGeometry(lblField1[i], 600, 285 + i * 390, 2400, 315);
    SetTwipGeometry(lblField2[i], 3060, 285 + i * 390, 2400, 315);
    for (QLabel* l : {lblField1[i], lblField2[i]}) l->setFrameStyle(QFrame::Box | QFrame::Plain);
  }
}

void frmAppendOrMatch::LoadCaptions() {
  chkAddValues->setText(GetResString(5107));
  fraModifs->setTitle(GetResString(5108));
  optLowerCase->setText(GetResString(5609));
  optUpperCase->setText(GetResString(5610));
  optUnchanged->setText(GetResString(5611));
  lblReplace->setText(GetResString(5613));
  lblWith->setText(GetResString(5614));
  lblMatchCase->setText(GetResString(5615));
  lblPrefix->setText(GetResString(5616));
  lblSuffix->setText(GetResString(5617));
  fraJoin->setTitle(GetResString(5109));
  cmdOK->setText(GetResString(1001));
  cmdCancel->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
}

// Runs at construction and again after Cancel, so a control added to the dialog has to be reset
// here too, or a cancelled entry would still be there at the next use.
void frmAppendOrMatch::LoadState() {
  setWindowTitle(GetResString(5101));
  SetHelpContextId(this, kLoadedHelpContext);
  chkAddValues->setChecked(false);
  // fraJoin is not hidden along with it; whether it is seen depends on the window's height.
  fraModifs->setVisible(false);
  optUnchanged->setChecked(true);
  txtPrefix->clear();
  txtSuffix->clear();
  ssReplace->Cells().ClearText(controls::GridRange::All());
  ssReplace->Cells().SetActiveCell(1, 1);
  optOrder[0]->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    lblField1[i]->clear();
    lblField2[i]->clear();
  }
  cmdOK->setDefault(true);
  SetHeight(kGeometry.designHeight);
}

// Qt's fixed size leaves out the caption and frame, so their share comes off first: a height of
// 2130 leaves 1725 for the contents.
void frmAppendOrMatch::SetHeight(int twips) { setFixedSize(TwipsToPixelsSize(kWidth, twips - kFrameTwips)); }

void frmAppendOrMatch::Prepare(const AppendOrMatchSetup& setup) {
  SetupReplaceGrid(ssReplace->Cells(), kGridWidth - 300);  // inside the frame and the scroll bar
  const JoinLabels labels = AppendOrMatchJoinLabels(setup.upperText, setup.lowerText);
  for (int i = 0; i < 2; ++i) {
    lblField1[i]->setText(labels.field1[i]);
    lblField2[i]->setText(labels.field2[i]);
  }
  // The frame is shown here but not hidden for other modes, so Prepare expects controls fresh from
  // LoadState.
  if (setup.mode == 2) fraModifs->setVisible(true);
  SetHeight(AppendOrMatchHeight(setup, kGeometry));
  SetHelpContextId(this, AppendOrMatchHelpContext(setup.mode));
  setWindowTitle(GetResString(AppendOrMatchCaptionId(setup.mode)));
}

bool frmAppendOrMatch::ShowModal() {
  PlaceForm(this, 2);
  return exec() == QDialog::Accepted;
}

AppendOrMatchValues frmAppendOrMatch::Values() const {
  AppendOrMatchValues v;
  v.addValues = chkAddValues->isChecked();
  // The second line of labels names the lower field first, so choosing it means lowerFirst.
  v.lowerFirst = optOrder[1]->isChecked();
  v.modifications.prefix = txtPrefix->text();
  v.modifications.suffix = txtSuffix->text();
  // With optUnchanged chosen, upperCase and lowerCase are both false.
  v.modifications.upperCase = optUpperCase->isChecked();
  v.modifications.lowerCase = optLowerCase->isChecked();
  v.modifications.rows = ReplaceGridPairs(ssReplace->Cells());
  return v;
}

std::optional<AppendOrMatchValues> frmAppendOrMatch::Ask(QWidget* parent, const AppendOrMatchSetup& setup) {
  frmAppendOrMatch dialog(parent);
  dialog.Prepare(setup);
  // Cancel has already reset the controls by now, so their values are no answer. After OK they are
  // copied out before the local dialog is destroyed.
  if (!dialog.ShowModal()) return std::nullopt;
  return dialog.Values();
}

void frmAppendOrMatch::cmdCancel_Click() {
  g_bDialogCancelled = true;
  // The base class version is named outright because the overridden reject() leads back here, and
  // a plain call would recurse without end.
  QDialog::reject();
  LoadState();  // unloaded: the next use finds the dialog as loaded
}

void frmAppendOrMatch::reject() { cmdCancel_Click(); }

bool frmAppendOrMatch::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == txtPrefix || watched == txtSuffix) && event->type() == QEvent::FocusIn) {
    auto* box = static_cast<QLineEdit*>(watched);
    // A mouse press that gives the box its focus would undo a selection made at once, so it waits
    // for the event loop. With box as the timer's context, the call is dropped if the box is
    // destroyed first.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
  }
  return QDialog::eventFilter(watched, event);
}
