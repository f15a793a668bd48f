/*
 * Groups dimensions into composites by writing codes straight into the Selected list, while
 * SparseDialog keeps the dimensions still free, the composites text and the button states.
 * LoadSparseDialog must run first, because it saves the codes that SparseCancel writes back. Set
 * and Clear change the list at once; OK only turns the codes into the caption text.
 */
#include "SparseRules.h"

#include "DfnControls.h"
#include "ResStrings.h"
#include "UserInteraction.h"

namespace dfn {

namespace {

ListBox& Selected(DfnForm& f) { return f.lstDfn(1); }

// One entry's part of a composites text.
QString Part(const QString& name, int code) {
  switch (code) {
    case 1: return QStringLiteral("sparse <") + name;
    case 3: return name + QLatin1Char('>');
    case 4: return QStringLiteral("sparse <") + name + QLatin1Char('>');
    default: return name;
  }
}

QVector<int> Codes(const ListBox& list) {
  QVector<int> codes;
  for (const ListEntry& e : list.items) codes << e.itemData;
  return codes;
}

// Matches codes to entries by position, so the list must keep its order between Codes and this
// call.
void PutCodes(DfnForm& f, const QVector<int>& codes) {
  ListBox& selected = Selected(f);
  for (int i = 0; i < selected.Count() && i < codes.size(); ++i) selected.items[i].itemData = codes[i];
  if (f.onChanged) f.onChanged();
}

// Every entry of code 1 or 2 is directly followed by one of code 2 or 3.
bool Adjacent(const ListBox& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const int code = list.items[i].itemData;
    if (code != 1 && code != 2) continue;
    // The end of the list counts as dense, so a composite still open at the last entry fails.
    const int next = i + 1 < list.Count() ? list.items[i + 1].itemData : 0;
    if (next != 2 && next != 3) return false;
  }
  return true;
}

}  // namespace

QString SparseDimensionsText(const ListBox& selected) {
  QStringList parts;
  bool sparse = false;
  for (const ListEntry& e : selected.items) {
    parts << Part(e.text, e.itemData);
    sparse = sparse || e.itemData != 0;
  }
  return sparse ? parts.join(QStringLiteral(", ")) : GetResString(4909);
}

void LoadSparseDialog(DfnForm& f, SparseDialog& d) {
  d = SparseDialog{};
  const ListBox& selected = Selected(f);
  d.savedSparsity = Codes(selected);
  QStringList parts;
  for (const ListEntry& e : selected.items) {
    if (e.itemData == 0) d.objs << e.text;
    else parts << Part(e.text, e.itemData);
  }
  d.composites = parts.isEmpty() ? GetResString(4910) : parts.join(QStringLiteral(", "));
  d.clearEnabled = !parts.isEmpty();
}

void SparseObjsClicked(SparseDialog& d, const QVector<int>& picked) {
  d.picked = picked;
  d.setEnabled = !d.objs.isEmpty();
}

void SparseSet(DfnForm& f, SparseDialog& d) {
  QStringList names;
  // Walking objs instead of picked puts the names in list order whatever the order of the picks;
  // the first and last codes below rely on that.
  for (int i = 0; i < d.objs.size(); ++i)
    if (d.picked.contains(i)) names << d.objs[i];
  if (names.isEmpty()) return;
  ListBox& selected = Selected(f);
  const QVector<int> saved = Codes(selected);
  for (ListEntry& e : selected.items) {
    const int at = static_cast<int>(names.indexOf(e.text));
    if (at < 0) continue;
    if (names.size() == 1) e.itemData = 4;
    else e.itemData = at == 0 ? 1 : at == names.size() - 1 ? 3 : 2;
  }
  // The check needs the new codes in the list, hence the rollback. Picking A and C out of A, B, C
  // gives 1, 0, 3, and A is then followed by a dense entry.
  if (!Adjacent(selected)) {
    PutCodes(f, saved);
    UI().MessageBox(GetResString(4911), GetResString(4912), MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  for (const QString& n : names) d.objs.removeAll(n);
  d.picked.clear();
  d.okEnabled = true;
  d.clearEnabled = true;
  d.setEnabled = false;
  const QString composite = QStringLiteral("sparse <") + names.join(QStringLiteral(", ")) + QLatin1Char('>');
  // Composites appear here in the order they were set, whereas the text OK writes follows the
  // Selected list.
  d.composites = d.composites == GetResString(4910) ? composite : d.composites + QStringLiteral(", ") + composite;
  if (f.onChanged) f.onChanged();
}

void SparseClear(DfnForm& f, SparseDialog& d) {
  d.composites = GetResString(4910);
  d.objs = Selected(f).Texts();
  d.picked.clear();
  PutCodes(f, QVector<int>(Selected(f).Count(), 0));
  d.clearEnabled = false;
  d.okEnabled = true;
}

void SparseCancel(DfnForm& f, const SparseDialog& d) { PutCodes(f, d.savedSparsity); }

bool SparseOk(DfnForm& f, SparseDialog&) {
  const ListBox& selected = Selected(f);
  const QString text = SparseDimensionsText(selected);
  bool sparse = false;
  for (const ListEntry& e : selected.items) sparse = sparse || e.itemData != 0;
  const int last = selected.Count() > 0 ? selected.items.last().itemData : 0;
  // Asks only when there is a composite and the last entry is outside one: codes 1, 3, 0 ask, 0,
  // 1, 3 do not. Yes keeps the dialog open.
  if (sparse && last != 3 && last != 4 &&
      UI().MessageBox(GetResString(4913), QString(), MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes)
    return false;
  f.lblDfn(2).caption = text;
  if (f.onChanged) f.onChanged();
  return true;
}

}  // namespace dfn
