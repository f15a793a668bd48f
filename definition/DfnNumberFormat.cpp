/*
 * Fills the number-format boxes and reacts to their changes. The currency patterns are rebuilt
 * from the symbol box, so loading a format or changing the symbol ends in RebuildCurrencyPatterns.
 * Code that fills lists raises g_bDfnLoading through Filling, and MarkNumberFormat stays quiet
 * while it is set, so only changes made outside a fill reach the hook that records or sends them.
 */
#include "DfnNumberFormat.h"

#include "AppState.h"
#include "CommandChannel.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnProperties.h"
#include "DfnState.h"
#include "DfnWindow.h"

namespace dfn {

namespace {

void Fill(DfnForm& f, ListBox& list, const QStringList& entries) {
  for (const QString& e : entries) f.AddItem(list, e);
}

// Sets the window's filling flag for a scope, putting its previous value back.
class Filling {
 public:
  // Keeping the earlier value lets fills nest: an inner one does not end the loading state of an
  // outer one.
  Filling() : previous_(g_bDfnLoading) { g_bDfnLoading = true; }
  ~Filling() { g_bDfnLoading = previous_; }
  Filling(const Filling&) = delete;
  Filling& operator=(const Filling&) = delete;

 private:
  bool previous_;
};

}  // namespace

// The position in this list is the key's number, shared with the marks: CURRSYMBOL is 0,
// SEPDECIMAL is 7. Reordering it changes what each mark means.
const QStringList& NumberFormatKeys() {
  static const QStringList keys{"CURRSYMBOL",  "DECIMALDIGITS", "FORMATNEGCURR", "FORMATNEGNUM",
                                "FORMATPOSCURR", "FORMATPOSNUM", "ISCURRENCY",   "SEPDECIMAL",
                                "SEPTHOUSAND",  "SHOWLEADZERO", "USETHOUSANDSEP", "USEDECIMALSEP"};
  return keys;
}

void FillNumberFormatLists(DfnForm& f) {
  Filling filling;
  Fill(f, f.cboDfn(2), {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  Fill(f, f.cboDfn(3), {"1", "+1", "1+"});
  Fill(f, f.cboDfn(4), {"(1)", "-1", "1-", "1"});
  Fill(f, f.cboDfn(5), {"$", QString(QChar(0xA3)), QString(QChar(0xA5)), "FF", "%"});
  Fill(f, f.cboDfn(8), {",", "."});
  Fill(f, f.cboDfn(9), {".", ","});
}

void RebuildCurrencyPatterns(DfnForm& f) {
  Filling filling;
  const QString s = f.cboDfn(5).text.isEmpty() ? QStringLiteral("$") : f.cboDfn(5).text;
  const auto build = [&](ComboBox& list, const QStringList& patterns) {
    // Read before the list is cleared, so the same pattern stays chosen under a new symbol: with
    // "FF", the second entry goes from "1$" to "1FF". With no valid choice the first entry is
    // taken.
    const int chosen = list.listIndex;
    f.Clear(list);
    for (QString p : patterns) f.AddItem(list, p.replace(QLatin1Char('S'), s));
    f.SetListIndex(list, chosen >= 0 && chosen < list.Count() ? chosen : 0);
  };
  build(f.cboDfn(6), {"S1", "1S", "+S1", "S1+", "+1S", "1+S"});
  build(f.cboDfn(7), {"(S1)", "-S1", "S-1", "S1-", "(1S)", "-1S", "1-S", "1S-"});
}

void LoadDefaultNumberFormat(DfnForm& f) {
  if (RunDirector(QString(), QStringLiteral("Call vdl.GetProperty('TV_MSDEFNUMFMT', 'ALL','STANDARD','NUMFORMAT')"))) {
    DfnPropertyTarget target(f);
    ApplyPropertyReply(target);
  }
  // Runs even when the command fails, so the pattern lists are filled either way.
  RebuildCurrencyPatterns(f);
}

void ClearNumberFormatMarks(DfnForm& f) {
  f.m_astrNumFmtKeys = NumberFormatKeys();
  f.m_abNumFmtChanged = QVector<bool>(NumberFormatKeys().size(), false);
}

void EnableCurrency(DfnForm& f) {
  const bool currency = f.chkDfn(5).value;
  for (Control* c : {&f.fraDfn(4), static_cast<Control*>(&f.cboDfn(5)), static_cast<Control*>(&f.cboDfn(6)),
                     static_cast<Control*>(&f.cboDfn(7))})
    c->enabled = currency;
  for (Control* c : {&f.fraDfn(2), static_cast<Control*>(&f.cboDfn(3)), static_cast<Control*>(&f.cboDfn(4))})
    c->enabled = !currency;
  if (f.onChanged) f.onChanged();
}

void MarkNumberFormat(DfnForm& f, const QString& key) {
  if (g_bDfnLoading || !Hooks().MarkNumberFormatChanged) return;
  Hooks().MarkNumberFormatChanged(f, key);
}

void FormatBoxChanged(DfnForm& f, int combo) {
  g_bDfnChanged = true;
  ComboBox& box = f.cboDfn(combo);
  if (combo == 5) {
    if (box.text.isEmpty()) {
      f.SetText(box, QStringLiteral("$"));  // raises this change again, which does the rest
      return;
    }
    RebuildCurrencyPatterns(f);
    MarkNumberFormat(f, QStringLiteral("CURRSYMBOL"));
  } else if (combo == 8) {
    // Setting the trimmed text raises the change again; that second pass finds nothing to trim and
    // does the marking, so the key is marked once.
    const QString trimmed = box.text.trimmed();
    if (trimmed != box.text) {
      f.SetText(box, trimmed);
      return;
    }
    MarkNumberFormat(f, QStringLiteral("SEPTHOUSAND"));
  } else if (combo == 9) {
    MarkNumberFormat(f, QStringLiteral("SEPDECIMAL"));
  }
  if (!g_bDefineMode && box.visible && box.enabled)
    if (IDfnView* view = ActiveDfnView()) view->SetFocus(box);
}

}  // namespace dfn
