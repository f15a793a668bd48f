/*
 * Applies the rules that follow a click or a key in the definition window: which boxes are
 * enabled, what the lists offer and which characters are kept. ButtonClicked and ComboClicked
 * route each event by control index to a function here or to a hook filled in elsewhere. The
 * object kind in g_strDfnObjType and g_bDefineMode decide which rules apply, and much of the work
 * is skipped for an existing object. Choices that can affect whether a definition may be sent end
 * in EnableDefineButton.
 */
#include "DfnFields.h"

#include "AppState.h"
#include "DfnControls.h"
#include "DfnDefine.h"
#include "DfnHooks.h"
#include "DfnNumberFormat.h"
#include "DfnPicker.h"
#include "DfnState.h"
#include "DfnWindow.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace dfn {

namespace {

const QStringList& ValueTypes() {
  static const QStringList types{"Boolean", "Date", "Decimal", "ID", "Integer", "Shortdecimal", "Shortinteger", "Text"};
  return types;
}

// Index 3 adds and any other index removes; ButtonClicked passes 3 or 4.
void MoveDimensions(DfnForm& f, int index) {
  MovePickerItem(f, index == 3 ? QStringLiteral("ADD") : QStringLiteral("REM"), f.lstDfn(0), f.lstDfn(1), f.cmdDfn(3),
                 f.cmdDfn(4));
  // Changing the dimensions drops the sparsity choice: the text returns to None and the item data
  // of each Selected entry goes back to 0.
  f.lblDfn(2).caption = GetResString(3465);
  f.cmdDfn(6).enabled = f.lstDfn(1).Count() > 0;
  for (ListEntry& e : f.lstDfn(1).items) e.itemData = 0;
  // While box 7 is ticked in DEFINE mode, KeyPressed drops keys typed into the equation. The text
  // is therefore emptied here instead of being left over from the former dimension list.
  if (g_strDfnObjType == QLatin1String("FORMULA") && f.chkDfn(7).value) {
    f.SetText(f.txtDfn(3), QString());
    if (Hooks().UnloadSqlDialogs) Hooks().UnloadSqlDialogs(false);
  }
  if (f.onChanged) f.onChanged();
}

// Both dimension lists are emptied, since their names belong to the database chosen before. For a
// program with the dimensions TIME and PROD, the type list becomes NONE, the eight value types,
// TIME and PROD, with NONE selected.
void DatabaseChosen(DfnForm& f) {
  if (!g_bDefineMode) return;
  f.Clear(f.lstDfn(0));
  f.Clear(f.lstDfn(1));
  QStringList dims;
  GetFolderObjects(f.cboDfn(0).text, QStringLiteral("Dimension"), dims);
  for (const QString& d : dims) f.AddItem(f.lstDfn(0), d);
  const QString kind = g_strDfnObjType;
  if (IsOneOf(kind, {"RELATION", "VALUESET", "PROGRAM"})) {
    ComboBox& types = f.cboDfn(1);
    f.Clear(types);
    if (kind == QLatin1String("PROGRAM")) {
      f.AddItem(types, QStringLiteral("NONE"));
      for (const QString& t : ValueTypes()) f.AddItem(types, t);
    }
    for (const QString& d : dims) f.AddItem(types, d);
    if (kind == QLatin1String("PROGRAM")) f.SetListIndex(types, 0);
  }
  EnableDefineButton(f);
}

// Each separator chosen from its list marks its key, as typing into the box does.
const char* FormatKeyOfCombo(int index) {
  // The two leading nulls let the combo index serve directly as the array index: 5 gives
  // CURRSYMBOL. Index 10 gives null, which lets ComboClicked go on to its drill-direction branch.
  static const char* const keys[] = {nullptr,      nullptr,         "DECIMALDIGITS", "FORMATPOSNUM", "FORMATNEGNUM",
                                     "CURRSYMBOL", "FORMATPOSCURR", "FORMATNEGCURR", "SEPTHOUSAND",  "SEPDECIMAL"};
  return index >= 2 && index <= 9 ? keys[index] : nullptr;
}

}  // namespace

void ButtonClicked(DfnForm& f, int index) {
  if (g_bBusy) {
    UI().Yield();
    return;
  }
  // Button 0 closes the window, so it must not mark the definition as changed.
  if (index != 0) g_bDfnChanged = true;
  switch (index) {
    case 0: CloseStep(f); break;
    case 1: DefineButtonPressed(f); break;
    case 3:
    case 4: MoveDimensions(f, index); break;
    case 12: RebuildCurrencyPatterns(f); break;
    default:
      // Slots are filled by other modules, such as 11 and 15 by InstallFormatTab. An index with an
      // empty slot does nothing.
      if (index > 0 && index < static_cast<int>(Hooks().Buttons.size()) && Hooks().Buttons[index])
        Hooks().Buttons[index](f);
      break;
  }
}

// The number-format tab is set for new and existing objects alike; the width, In Place and
// dimension rules after it apply in DEFINE mode.
void DataTypeChosen(DfnForm& f) {
  const QString kind = g_strDfnObjType;
  const QString type = f.cboDfn(1).text.toUpper();
  if (IsOneOf(kind, {"VARIABLE", "FORMULA"})) {
    const bool numeric = IsOneOf(type, {"DECIMAL", "SHORTDECIMAL", "INTEGER", "SHORTINTEGER"});
    // The tab needs a numeric type, the Install tick and general mode together. An integer type
    // opens it with the digits and decimal separator lists disabled.
    if (numeric && f.chkDfn(3).value && g_bGeneralMode) {
      f.SetTabEnabled(2, true);
      const bool decimal = IsOneOf(type, {"DECIMAL", "SHORTDECIMAL"});
      f.cboDfn(2).enabled = decimal;
      f.cboDfn(9).enabled = decimal;
    } else {
      f.SetTabEnabled(2, false);
    }
  }
  if (!g_bDefineMode) return;
  const bool width = (kind == QLatin1String("DIMENSION") && type == QLatin1String("TEXT")) ||
                     (kind == QLatin1String("VARIABLE") && IsOneOf(type, {"TEXT", "BOOLEAN", "INTEGER"}));
  f.txtDfn(4).enabled = width;
  f.lblDfn(12).enabled = width;
  // Emptied as well as disabled, so a width typed for an earlier type does not stay in the box.
  if (!width) f.SetText(f.txtDfn(4), QString());
  // A text variable can be In Place once it has a width: with the box empty the tick is removed
  // and disabled, with 8 in it the tick is available.
  const bool textWithoutWidth = kind == QLatin1String("VARIABLE") && type == QLatin1String("TEXT") && f.txtDfn(4).text.isEmpty();
  f.chkDfn(2).enabled = !textWithoutWidth;
  if (textWithoutWidth) f.SetValue(f.chkDfn(2), false);
  // False for a dimension of any type but Conjoint. A Text dimension loses its Selected list,
  // while a Text variable keeps it.
  const bool dimensions = !(kind == QLatin1String("DIMENSION") && type != QLatin1String("CONJOINT"));
  for (Control* c : {&f.fraDfn(1), static_cast<Control*>(&f.lstDfn(0)), static_cast<Control*>(&f.lstDfn(1)),
                     &f.lblDfn(6), &f.lblDfn(7)})
    c->enabled = dimensions;
  if (!dimensions) f.Clear(f.lstDfn(1));
  EnableDefineButton(f);
}

void ComboClicked(DfnForm& f, int index) {
  ComboBox& combo = f.cboDfn(index);
  const bool wasEnabled = combo.enabled;
  // For an existing object the list is disabled while its choice is handled. The state saved above
  // is put back afterwards, and the focus is returned if the list is usable.
  if (!g_bDefineMode) combo.enabled = false;
  if (index == 0) {
    DatabaseChosen(f);
  } else if (index == 1) {
    DataTypeChosen(f);
  } else if (const char* key = FormatKeyOfCombo(index)) {
    // NumberFormatValue looks for the current symbol inside the currency patterns, so they are
    // rebuilt before the format is marked.
    if (index == 5) RebuildCurrencyPatterns(f);
    MarkNumberFormat(f, QString::fromLatin1(key));
    EnableDefineButton(f);
  } else if (index == 10) {
    if (Hooks().ApplyPropertyChange) Hooks().ApplyPropertyChange(f, QStringLiteral("DRILLDIR"));
    EnableDefineButton(f);
  } else {
    EnableDefineButton(f);
  }
  if (!g_bDefineMode) {
    combo.enabled = wasEnabled;
    if (combo.visible && combo.enabled)
      if (IDfnView* view = ActiveDfnView()) view->SetFocus(combo);
  }
  if (f.onChanged) f.onChanged();
}

void OptionClicked(DfnForm& f, int /*index*/) {
  g_bDfnChanged = true;
  // In Place is available with option 1. Option 2 also removes the tick, which would otherwise
  // remain in a disabled box.
  f.chkDfn(2).enabled = f.optDfn(1).value;
  if (f.optDfn(2).value) f.SetValue(f.chkDfn(2), false);
  if (f.onChanged) f.onChanged();
}

void ListClicked(DfnForm& f, int /*index*/) {
  if (!g_bDefineMode) return;
  EnablePickerButtons(f.lstDfn(0), f.lstDfn(1), f.cmdDfn(3), f.cmdDfn(4));
  if (f.onChanged) f.onChanged();
}

void ListDoubleClicked(DfnForm& f, int index) {
  if (!g_bDefineMode) return;
  const int button = index == 0 ? 3 : 4;
  // Going through ButtonClicked keeps its busy test and its changed mark.
  if (f.cmdDfn(button).enabled) ButtonClicked(f, button);
}

KeyFilterResult KeyPressed(DfnForm& f, Control& c, int key) {
  if (c.name == QLatin1String("cboDfn") && (c.index == 8 || c.index == 9)) {
    ComboBox& box = f.cboDfn(c.index);
    // With a comma in the box, typing a full stop leaves just the full stop; returning 0 stops it
    // being inserted a second time. Control codes below 32 and the first character of an empty box
    // pass through.
    if (key >= 32 && !box.text.isEmpty()) {
      f.SetText(box, QString(QChar(key)));
      return {0, false};
    }
    return {key, false};
  }
  if (c.name != QLatin1String("txtDfn")) return {key, false};
  switch (c.index) {
    case 0: return ObjectNameKeyFilter(key, f.txtDfn(0).text.isEmpty());
    case 4: {
      const QString type = f.cboDfn(1).text.toUpper();
      // For these two types the width can only be 1, so any other key but Backspace is dropped
      // with a beep.
      if (g_strDfnObjType == QLatin1String("VARIABLE") && IsOneOf(type, {"BOOLEAN", "INTEGER"})) {
        if (key == '1' || key == kBackspace) return {key, false};
        return {0, true};
      }
      return DigitKeyFilter(key);
    }
    case 3:
      if (g_bDefineMode && f.chkDfn(7).value) return {0, false};
      return {key, false};
    default: return {key, false};
  }
}

}  // namespace dfn
