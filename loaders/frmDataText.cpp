/*
 * Builds the text field's modifications frame and passes its choices on. The replace grid is built
 * once by the constructor, set up by PrepareModifications for a use of the dialog, and read back
 * as pairs in ReadModifications. Nothing is applied to a text here; the result is a set of values
 * for the caller.
 */
#include "frmDataText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "Grid.h"
#include "ReplaceGrid.h"
#include "ResStrings.h"
#include "WindowHelpers.h"

namespace {

constexpr int kModifsHeight = 2880;
constexpr int kGridWidth = 5040;

QLabel* Label(QWidget* parent, int left, int top, int width, int id) {
  auto* l = new QLabel(GetResString(id), parent);
  SetTwipGeometry(l, left, top, width, 255);
  return l;
}

}  // namespace

frmDataText::frmDataText(QWidget* parent) : DataPropertyForm(DataDialogKind::Text, parent) {
  setObjectName(QStringLiteral("frmDataText"));
  // The controls are children of the frame or the form, so Qt deletes them with the dialog.
  fraModifs = new QGroupBox(GetResString(5608), this);
  optLowerCase = new QRadioButton(GetResString(5609), fraModifs);
  SetTwipGeometry(optLowerCase, 120, 300, 1620, 285);
  optUpperCase = new QRadioButton(GetResString(5610), fraModifs);
  SetTwipGeometry(optUpperCase, 1800, 300, 1620, 285);
  optUnchanged = new QRadioButton(GetResString(5611), fraModifs);
  SetTwipGeometry(optUnchanged, 3480, 300, 1620, 285);
  optUnchanged->setChecked(true);
  chkStrip = new QCheckBox(GetResString(5612), fraModifs);
  SetTwipGeometry(chkStrip, 120, 660, 4000, 285);
  // The three headings start at thirds of the grid's width: 120, 1800 and 3480 twips.
  lblReplace = Label(fraModifs, 120, 1020, 1680, 5613);
  lblWith = Label(fraModifs, 120 + kGridWidth / 3, 1020, 1680, 5614);
  lblMatchCase = Label(fraModifs, 120 + 2 * kGridWidth / 3, 1020, 1680, 5615);
  ssReplace = new controls::Grid(fraModifs);
  SetTwipGeometry(ssReplace, 120, 1290, kGridWidth, 1080);
  BuildReplaceGrid(ssReplace->Cells());
  lblReplace->setBuddy(ssReplace);
  KeepEnterIn(ssReplace);
  lblPrefix = Label(fraModifs, 120, 2490, 720, 5616);
  txtPrefix = new QLineEdit(fraModifs);
  SetTwipGeometry(txtPrefix, 870, 2445, 1680, 315);
  lblPrefix->setBuddy(txtPrefix);
  lblSuffix = Label(fraModifs, 2790, 2490, 720, 5617);
  txtSuffix = new QLineEdit(fraModifs);
  SetTwipGeometry(txtSuffix, 3540, 2445, 1680, 315);
  lblSuffix->setBuddy(txtSuffix);
  SelectOnFocus(txtPrefix);
  SelectOnFocus(txtSuffix);
  FinishLayout(fraModifs, kModifsHeight);
}

void frmDataText::PrepareModifications(const DataDialogSetup&) {
  // 5040 less 300 leaves 4740 twips for the columns.
  SetupReplaceGrid(ssReplace->Cells(), kGridWidth - 300);  // inside the frame and the scroll bar
}

void frmDataText::ReadModifications(DataPropertyValues& v) const {
  v.modifications.prefix = txtPrefix->text();
  v.modifications.suffix = txtSuffix->text();
  // The options exclude each other, so at most one flag is true; with optUnchanged on, both are
  // false.
  v.modifications.upperCase = optUpperCase->isChecked();
  v.modifications.lowerCase = optLowerCase->isChecked();
  v.modifications.rows = ReplaceGridPairs(ssReplace->Cells());
  v.strip = chkStrip->isChecked();
}
