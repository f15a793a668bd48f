/*
 * Fills the definition window and the hierarchy state from the property rows of an existing
 * object. ApplyPropertyReply walks the rows, ReadPropertyRow cuts key and value out of each, and
 * DfnPropertyTarget hands them to ApplyDfnProperty, which converts the value and looks its key up
 * in a table of small functions. Some of these read what earlier rows left behind: the currency
 * patterns need the symbol box filled, and the default formula needs the list of selected ones.
 * The order of the rows therefore matters.
 */
#include "DfnProperties.h"

#include <QHash>

#include "AppState.h"
#include "DfnControls.h"
#include "DfnNumberFormat.h"
#include "DfnState.h"
#include "Profile.h"
#include "ReplyCursor.h"
#include "SessionState.h"

namespace dfn {

namespace {

const QString kSeparator = QStringLiteral(">>>");

// The default passed is empty, so a missing entry and an empty one both end in the fallback.
QString IntlValue(const char* key, const char* fallback) {
  const QString v = QString::fromStdString(platform::win::GetProfileString("intl", key, "", 10));
  return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

// The entries of a comma-separated list: each part up to a comma, and what follows the
// last comma when it is not empty.
QStringList ListItems(const QString& value) {
  // Only one empty part at the end is dropped: "a,b," gives a and b, "a,,b" keeps its empty middle
  // part, and an empty value gives no entries.
  QStringList items = value.split(QLatin1Char(','));
  if (!items.isEmpty() && items.last().isEmpty()) items.removeLast();
  return items;
}

// An entry that is not in the list leaves the box as it was. The currency patterns arrive with "$"
// already replaced by the text of cboDfn(5), so with the symbol "€" the pattern "-$1" is looked up
// as "-€1".
void Choose(DfnForm& f, ComboBox& combo, const QString& entry) {
  const int at = combo.Find(entry);
  if (at >= 0) f.SetListIndex(combo, at);
}

// A value other than TRUE or FALSE leaves the box unchanged. The comparison is exact, so callers
// pass the value in upper case.
void Tick(DfnForm& f, CheckBox& box, const QString& value) {
  if (value == QLatin1String("TRUE")) f.SetValue(box, true);
  else if (value == QLatin1String("FALSE")) f.SetValue(box, false);
}

using Apply = void (*)(DfnForm&, const QString&);

// The keys of the Format tab and the Options, which the financial application's mode leaves alone.
bool GeneralModeOnly(const QString& key) {
  // HIERDIM is not listed, because its value must reach g_HierState in both modes; its own entry
  // tests g_bGeneralMode before ticking the box.
  static const QStringList keys{"CURRSYMBOL",   "DECIMALDIGITS", "DMINSTALLED",  "DRILLDIR",    "FORMATNEGCURR",
                                "FORMATNEGNUM", "FORMATPOSCURR", "FORMATPOSNUM", "ISCURRENCY",  "MSINSTALLED",
                                "SEPDECIMAL",   "SEPTHOUSAND",   "SHOWLEADZERO", "USERDATA",    "USETHOUSANDSEP"};
  return keys.contains(key);
}

// Built once, on the first call. The functions capture nothing, which lets them convert to the
// plain pointer type Apply; whatever they need must come from the form, the value or the global
// state.
const QHash<QString, Apply>& Appliers() {
  static const QHash<QString, Apply> table{
      {"CLASS",
       [](DfnForm& f, const QString& v) {
         // Compared as received, without a change of case: any text but these two words chooses
         // optDfn(1).
         if (v == QLatin1String("TEMPORARY")) {
           f.SetValue(f.optDfn(2), true);
           f.chkDfn(2).enabled = false;
         } else if (v == QLatin1String("INPLACE")) {
           f.SetValue(f.chkDfn(2), true);
         } else {
           f.SetValue(f.optDfn(1), true);
         }
       }},
      {"CURRSYMBOL", [](DfnForm& f, const QString& v) { f.SetText(f.cboDfn(5), v.isEmpty() ? IntlCurrencySymbol() : v); }},
      {"DATA",
       [](DfnForm& f, const QString& v) {
         // "DECIMAL" becomes "Decimal", while "ID" stays in capitals.
         QString type = v.toUpper();
         if (type != QLatin1String("ID") && !type.isEmpty()) type = type.left(1) + type.mid(1).toLower();
         f.AddItem(f.cboDfn(1), type);
         f.SetListIndex(f.cboDfn(1), f.cboDfn(1).Find(type));
       }},
      {"DATABASE",
       [](DfnForm& f, const QString& v) {
         f.AddItem(f.cboDfn(0), v);
         f.SetListIndex(f.cboDfn(0), f.cboDfn(0).Find(v));
       }},
      {"DECIMALDIGITS",
       [](DfnForm& f, const QString& v) {
         bool number = true;
         // An empty value gives -1, which leaves no entry chosen, and "2" chooses entry 2. Text
         // that is not a number, or a number past the end of the list, changes nothing.
         const int digits = v.isEmpty() ? -1 : v.trimmed().toInt(&number);
         if (number && digits >= -1 && digits < f.cboDfn(2).Count()) f.SetListIndex(f.cboDfn(2), digits);
       }},
      {"DIMS",
       [](DfnForm& f, const QString& v) {
         for (const QString& d : ListItems(v.toLower())) f.AddItem(f.lstDfn(1), d);
       }},
      {"DMINSTALLED",
       [](DfnForm& f, const QString& v) {
         const bool installed = v.toUpper() == QLatin1String("TRUE");
         f.SetValue(f.chkDfn(3), installed);
         // HIERDIM sets this box too, each entry using what the other left, so the row that
         // arrives later decides.
         f.SetValue(f.chkDfn(1), installed && !g_HierState.strHierDim.isEmpty());
       }},
      {"DRILLDIR", [](DfnForm& f, const QString& v) { f.SetListIndex(f.cboDfn(10), v == QLatin1String("0") ? 0 : 1); }},
      {"VDLFMTAVAIL",
       [](DfnForm& f, const QString& v) {
         for (const QString& d : ListItems(v.toLower())) f.AddItem(f.List("lstFmtFormula", 0), d);
       }},
      {"VDLFMTSEL",
       [](DfnForm& f, const QString& v) {
         for (const QString& d : ListItems(v.toLower())) {
           f.AddItem(f.List("lstFmtFormula", 1), d);
           // FORMATFORMULA searches this combo, so the selected formulas have to be added before
           // that row is applied.
           f.AddItem(f.Combo("cboDftFormula"), d);
         }
       }},
      {"FORMATFORMULA",
       [](DfnForm& f, const QString& v) {
         // In lower case, like the entries VDLFMTSEL adds, so that Find compares like with like.
         g_strDefaultFmtFormula = v.toLower();
         ComboBox& combo = f.Combo("cboDftFormula");
         f.SetListIndex(combo, combo.Find(g_strDefaultFmtFormula));
       }},
      {"FORMATNEGCURR", [](DfnForm& f, const QString& v) { Choose(f, f.cboDfn(7), QString(v).replace('$', f.cboDfn(5).text)); }},
      {"FORMATNEGNUM", [](DfnForm& f, const QString& v) { Choose(f, f.cboDfn(4), v); }},
      {"FORMATPOSCURR", [](DfnForm& f, const QString& v) { Choose(f, f.cboDfn(6), QString(v).replace('$', f.cboDfn(5).text)); }},
      {"FORMATPOSNUM", [](DfnForm& f, const QString& v) { Choose(f, f.cboDfn(3), v); }},
      {"FORMULA", [](DfnForm& f, const QString& v) { f.SetText(f.txtDfn(3), v); }},
      {"HIERDIM",
       [](DfnForm& f, const QString& v) {
         g_HierState.strHierDim = v;
         f.SetValue(f.chkDfn(1), f.chkDfn(3).value && !v.isEmpty() && g_bGeneralMode);
       }},
      {"IDCODE", [](DfnForm&, const QString&) {}},
      {"ISCURRENCY",
       [](DfnForm& f, const QString& v) {
         Tick(f, f.chkDfn(5), v.toUpper());
         // After the tick, because the frames are enabled according to the box.
         EnableCurrency(f);
       }},
      {"LD", [](DfnForm& f, const QString& v) { f.SetText(f.txtDfn(1), v); }},
      {"LONGLABELVAR", [](DfnForm&, const QString& v) { g_HierState.strLongLabelVar = v; }},
      {"LONGNAME", [](DfnForm& f, const QString& v) { f.SetText(f.txtDfn(8), v); }},
      {"LONGPLURNAME", [](DfnForm& f, const QString& v) { f.SetText(f.txtDfn(7), v); }},
      {"MSINSTALLED", [](DfnForm& f, const QString& v) { f.SetValue(f.chkDfn(3), v.toUpper() == QLatin1String("TRUE")); }},
      {"ORDER", [](DfnForm&, const QString& v) { g_HierState.strOrderVar = v; }},
      {"PARENTREL", [](DfnForm&, const QString& v) { g_HierState.strParentRel = v; }},
      {"SEPDECIMAL", [](DfnForm& f, const QString& v) { f.SetText(f.cboDfn(9), v.isEmpty() ? IntlDecimalSeparator() : v); }},
      {"SEPTHOUSAND",
       [](DfnForm& f, const QString& v) { f.SetText(f.cboDfn(8), v.isEmpty() ? IntlThousandsSeparator() : v); }},
      {"SHORTLABELVAR", [](DfnForm&, const QString& v) { g_HierState.strShortLabelVar = v; }},
      {"SHORTNAME", [](DfnForm& f, const QString& v) { f.SetText(f.txtDfn(2), v); }},
      {"SHORTPLURNAME", [](DfnForm& f, const QString& v) { f.SetText(f.txtDfn(5), v); }},
      {"SHOWLEADZERO", [](DfnForm& f, const QString& v) { Tick(f, f.chkDfn(4), v.toUpper()); }},
      {"SPARSEDIMS",
       [](DfnForm& f, const QString& v) {
         // The caption is assigned directly and not through a method of the form, so the change is
         // announced here.
         f.lblDfn(2).caption = v;
         if (f.onChanged) f.onChanged();
       }},
      {"SQL_TABLE",
       [](DfnForm& f, const QString& v) {
         // An empty table name leaves the tick, the buttons and the height of the equation box as
         // they are.
         if (v.isEmpty()) return;
         f.SetValue(f.chkDfn(7), true);
         for (int i : {5, 17, 16}) f.cmdDfn(i).visible = true;
         f.txtDfn(3).height = 750;
       }},
      {"USERDATA", [](DfnForm& f, const QString& v) { f.SetValue(f.chkDfn(0), v.toUpper() == QLatin1String("TRUE")); }},
      {"USETHOUSANDSEP", [](DfnForm& f, const QString& v) { Tick(f, f.chkDfn(9), v.toUpper()); }},
      {"WIDTH", [](DfnForm& f, const QString& v) { f.SetText(f.txtDfn(4), v); }},
  };
  return table;
}

}  // namespace

QString IntlCurrencySymbol() { return IntlValue("sCurrency", "$"); }
QString IntlDecimalSeparator() { return IntlValue("sDecimal", "."); }
QString IntlThousandsSeparator() { return IntlValue("sThousand", ","); }

// From "a>>>b>>>width>>>c>>>8>>>" it takes the key WIDTH and the value 8. When it returns false
// the key may already be overwritten, so neither output may be used.
bool ReadPropertyRow(const QString& row, QString& key, QString& value) {
  qsizetype at = 0;
  for (int field = 0; field < 2; ++field) {
    // Passes two separators, which leaves at on the first character of the key.
    at = row.indexOf(kSeparator, at);
    if (at < 0) return false;
    at += kSeparator.size();
  }
  const qsizetype keyEnd = row.indexOf(kSeparator, at);
  if (keyEnd < 0) return false;
  key = row.mid(at, keyEnd - at).toUpper();
  const qsizetype valueStart = row.indexOf(kSeparator, keyEnd + kSeparator.size());
  if (valueStart < 0) return false;
  const qsizetype from = valueStart + kSeparator.size();
  // In "<a b>>>>" the first hit is the value's own ">", and the loop below moves one place on to
  // the real separator. An empty value has its separator at from, so the loop does not run.
  qsizetype valueEnd = row.indexOf(kSeparator, from);
  if (valueEnd < 0) return false;
  // A value may end in ">" itself (a sparse-dimensions text does): its separator is the last
  // three of the run of ">".
  while (valueEnd > from && valueEnd + kSeparator.size() < row.size() && row[valueEnd + kSeparator.size()] == QLatin1Char('>'))
    ++valueEnd;
  value = row.mid(from, valueEnd - from);
  return true;
}

void ApplyPropertyReply(IPropertyTarget& target) {
  const int32_t rows = g_Session.lEdgeValues;
  // Row 1 is the heading. A failed move ends the whole run, while a row of another format is only
  // skipped.
  for (int32_t r = 2; r <= rows; ++r) {
    if (!MoveToRow(static_cast<int>(r))) return;
    QString key, value;
    if (ReadPropertyRow(g_Session.strValue, key, value)) target.ApplyProperty(key, value);
  }
}

void DfnPropertyTarget::ApplyProperty(const QString& key, const QString& value) { ApplyDfnProperty(form_, key, value); }

void ApplyDfnProperty(DfnForm& f, const QString& keyText, const QString& raw) {
  const QString key = keyText.toUpper();
  QString value = raw;
  if (key == QLatin1String("FORMULA")) {
    // Line feeds are removed before the TABs are converted; the other way round would strip the LF
    // from each new CR LF.
    value.remove(QLatin1Char('\n'));
    value.replace(QLatin1Char('\t'), QStringLiteral("\r\n"));
  } else {
    value.replace(QLatin1Char('\t'), QLatin1Char(','));
  }
  if (!g_bGeneralMode && GeneralModeOnly(key)) return;
  const auto it = Appliers().constFind(key);
  // A key without an entry in the table is ignored.
  if (it != Appliers().constEnd()) (*it)(f, value);
}

}  // namespace dfn
