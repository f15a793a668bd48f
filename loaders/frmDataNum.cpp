/*
 * Builds a numeric field's property dialog with a modifications frame that states one formula: the
 * variable equals an operand, an operator and a second operand. The constructor fills the boxes
 * and then connects their signals. From then on an edit of one operand may correct the other, and
 * the option pair decides whether the three boxes are enabled. The choices stay in the controls
 * until ReadModifications copies them out as texts.
 */
#include "frmDataNum.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modDataLoad.h"

namespace {

constexpr int kModifsHeight = 1140;

QComboBox* Operand(QWidget* parent, int left, int width, bool editable) {
  auto* box = new QComboBox(parent);
  box->setEditable(editable);
  // Typed text must not join the list, since OperandChanged picks its entries by fixed index 0 and
  // 1.
  if (editable) box->setInsertPolicy(QComboBox::NoInsert);
  SetTwipGeometry(box, left, 645, width, 315);
  return box;
}

}  // namespace

frmDataNum::frmDataNum(QWidget* parent) : DataPropertyForm(DataDialogKind::Numeric, parent) {
  setObjectName(QStringLiteral("frmDataNum"));
  m_strValueWord = GetResString(8306);
  const QString name = g_strLoadTarget;
  fraModifs = new QGroupBox(GetResString(8303), this);
  optNoModifs = new QRadioButton(GetResString(8313), fraModifs);
  optModifs = new QRadioButton(GetResString(8314), fraModifs);
  for (int i = 0; i < 2; ++i) {
    lblEqual[i] = new QLabel(GetResString(8304), fraModifs);
    SetTwipGeometry(lblEqual[i], 1860, 330 + i * 360, 150, 255);
  }
  SetTwipGeometry(optNoModifs, 120, 300, 1680, 285);
  SetTwipGeometry(optModifs, 120, 660, 1680, 285);
  lblNoModifs = new QLabel(GetResString(8305), fraModifs);
  SetTwipGeometry(lblNoModifs, 2070, 330, 3000, 255);
  cboVariable = Operand(fraModifs, 2070, 1260, true);
  cboOp = Operand(fraModifs, 3390, 540, false);
  cboValue = Operand(fraModifs, 3990, 1260, true);
  // Replaces the top of 645 twips given in Operand with one taken from the second option, in
  // pixels.
  for (QComboBox* box : {cboVariable, cboValue, cboOp}) box->move(box->x(), optModifs->y() - 2);
  // Both options carry the name of the variable being mapped.
  optNoModifs->setText(name);
  optModifs->setText(name);
  optNoModifs->setChecked(true);
  cboVariable->addItems({name, m_strValueWord});
  cboVariable->setCurrentIndex(0);
  cboValue->addItems({m_strValueWord, name});
  cboValue->setCurrentIndex(0);
  cboOp->addItems({GetResString(8307), GetResString(8308), GetResString(8309), GetResString(8310)});
  cboOp->setCurrentIndex(0);
  EnableModification();
  // The two options exclude each other, so the signal of one reports both directions of the
  // switch.
  connect(optNoModifs, &QRadioButton::toggled, this, [this] { EnableModification(); });
  connect(cboVariable, &QComboBox::editTextChanged, this, [this] { OperandChanged(cboVariable, cboValue); });
  connect(cboValue, &QComboBox::editTextChanged, this, [this] { OperandChanged(cboValue, cboVariable); });
  FinishLayout(fraModifs, kModifsHeight);
  m_bLoaded = true;
}

void frmDataNum::EnableModification() {
  const bool on = optModifs->isChecked();
  for (QComboBox* box : {cboVariable, cboOp, cboValue}) box->setEnabled(on);
}

void frmDataNum::OperandChanged(QComboBox* changed, QComboBox* other) {
  if (!m_bLoaded || m_bAdjusting) return;
  // Changing the other box emits its own editTextChanged, which would come back here with the
  // roles swapped.
  m_bAdjusting = true;
  // The name is the left box's first entry and the right box's second.
  const int name = other == cboValue ? 1 : 0;
  // With the left box changed, name is 1; a ValueWord answer then gives entry 0, the right box's
  // value word.
  int entry = -1;
  switch (KeepValueOnOneSide(changed->currentText(), other->currentText())) {
    case OtherOperand::Name: entry = name; break;
    case OtherOperand::ValueWord: entry = 1 - name; break;
    case OtherOperand::Keep: break;
  }
  if (entry >= 0) {  // also when the box's entry is chosen but its text was typed over
    other->setCurrentIndex(entry);
    other->setEditText(other->itemText(entry));
  }
  m_bAdjusting = false;
}

void frmDataNum::ReadModifications(DataPropertyValues& v) const {
  v.modify = optModifs->isChecked();
  v.left = cboVariable->currentText();
  v.op = cboOp->currentText();
  v.right = cboValue->currentText();
}
