#pragma once
// The sparse composites dialog's work (frmSparse shows it): the dimensions of a variable
// declared sparse and grouped into composites. The results live in the definition window's
// Selected list, as a sparsity code in each entry's item data:
//   0 dense, 1 first, 2 middle, 3 last member of a composite of two or more dimensions,
//   4 a composite of this one dimension
// Members of one composite are neighbours in the Selected list; its last entry is the
// slowest-varying dimension. OK writes the sparse-dimensions text into lblDfn(2), for
// example "A, sparse <B, C>, D" ("None" when every code is 0).
#include <QString>
#include <QStringList>
#include <QVector>

namespace dfn {

class DfnForm;
struct ListBox;

// frmSparse's controls as data.
struct SparseDialog {
  QVector<int> savedSparsity;  // m_aSavedSparsity: the codes when the dialog opened
  QStringList objs;            // lstObjs: the dimensions still dense, in Selected order
  QVector<int> picked;         // the picked entries of lstObjs (multi-select)
  QString composites;          // lblobjs(1): "None", or "sparse <B, C>, sparse <E>"
  bool okEnabled = false;
  bool setEnabled = false;
  bool clearEnabled = false;
};

// The sparse-dimensions text of the Selected list's codes ("None", 4909, when all are 0).
QString SparseDimensionsText(const ListBox& selected);

void LoadSparseDialog(DfnForm& form, SparseDialog& dialog);
// A click in lstObjs with its picks (indexes).
void SparseObjsClicked(SparseDialog& dialog, const QVector<int>& picked);
// Set: a composite of the picked dimensions; one that is not made of neighbours is refused
// (4911, titled 4912) and the codes are put back.
void SparseSet(DfnForm& form, SparseDialog& dialog);
void SparseClear(DfnForm& form, SparseDialog& dialog);
// Cancel (also the close box): the codes of the opening back.
void SparseCancel(DfnForm& form, const SparseDialog& dialog);
// OK: true when the dialog unloads (the text written); false when the user chose to go on
// setting the slowest-varying dimension.
bool SparseOk(DfnForm& form, SparseDialog& dialog);

}  // namespace dfn
