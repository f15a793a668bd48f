/*
 * Creates a new object on the server from what the definition window holds, and keeps the window's
 * dependent controls in step while its text is typed. DefineButtonPressed runs DefineObject, which
 * reads the window into plain input structures, checks them, and sends the equation, the
 * definition and the labels in that order. The functions that build command text work on those
 * structures and not on the form. A command's outcome is judged by its return value and by
 * g_Session.strLogText. After a success, ResetAfterDefine empties the window for the next object.
 */
#include "DfnDefine.h"

#include "AppState.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnLayout.h"
#include "DfnNumberFormat.h"
#include "DfnProperties.h"
#include "DfnState.h"
#include "DfnWindow.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SharedChecks.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "modBrowser.h"
#include "BrowserServices.h"

namespace dfn {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The type goes out in upper case, with two exceptions: a program of type NONE sends an empty
// argument and a conjoint dimension sends a single blank.
QString DataTypeArgument(const DefinitionInputs& in) {
  const QString type = in.dataType.toUpper();
  if (in.kind == QLatin1String("PROGRAM") && type == QLatin1String("NONE")) return QString();
  if (in.kind == QLatin1String("DIMENSION") && type == QLatin1String("CONJOINT")) return QStringLiteral(" ");
  return type;
}

// The caption with resource text 3465 stands for no sparsity, and ResetAfterDefine puts it back.
// Otherwise each ">" is followed by "--" and a line break before the whole is wrapped, so "a <b c>
// d" becomes "<a <b c>--", a line break, and " d>".
QString SparsityArgument(const DefinitionInputs& in) {
  if (in.serverVersion == 0 || in.sparsity == GetResString(3465)) return QString();
  return QStringLiteral("<") + ReplaceAll(in.sparsity, QStringLiteral(">"), QStringLiteral(">--") + kCrLf) +
         QStringLiteral(">");
}

QString Flag(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }
// Adds only the outer quotes and leaves the text as it is. DimensionList relies on this, having
// already passed each name through QuoteNestedString.
QString Quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

bool IsFormula() { return g_strDfnObjType == QLatin1String("FORMULA"); }

void ShowDefinitionError(const QString& log, int titleId) {
  UI().MessageBox(JoinLines(log), GetResString(titleId), MsgIcon::Exclamation, MsgButtons::Ok);
}

// The formula's equation into the server's text buffer (a placeholder of its type while
// SQL Data is ticked). False, with the message shown, when it did not go through.
bool SendEquation(DfnForm& f, const DefinitionInputs& in) {
  bool ok;
  if (f.chkDfn(7).value) {
    // For type "decimal" the buffer gets convert(NA, DECIMAL). This is why EnableDefineButton asks
    // for a type while the box is ticked.
    ok = RunDirector(QString(), QStringLiteral("VB.TEXT = 'convert(NA, ") + in.dataType.toUpper() + QStringLiteral(")'"));
    if (!ok) return false;  // RunDirector has said so
  } else {
    ok = AssignServerText(f.txtDfn(3).text, QStringLiteral("VB.TEXT"));
    // A failure without a log gets a general message here; one with a log falls through to the
    // check below, which shows the log.
    if (!ok && g_Session.strLogText.isEmpty()) {
      UI().MessageBox(GetResString(7412), GetResString(3404), MsgIcon::Exclamation, MsgButtons::Ok);
      return false;
    }
  }
  if (!g_Session.strLogText.isEmpty()) {
    ShowDefinitionError(g_Session.strLogText, 3404);
    return false;
  }
  return ok;
}

}  // namespace

// Each name is followed by a blank, and after every twelfth comes "--" and a line break: 13 names
// give one break, before the last name. No dimensions give an empty text, not "<>".
QString DimensionList(const QStringList& dims) {
  if (dims.isEmpty()) return QString();
  QString list = QStringLiteral("<");
  for (int i = 0; i < dims.size(); ++i) {
    list += QuoteNestedString(dims[i]) + QLatin1Char(' ');
    if ((i + 1) % 12 == 0) list += QStringLiteral("--") + kCrLf;
  }
  return list + QStringLiteral("> ");
}

DefinitionInputs ReadDefinitionInputs(DfnForm& f) {
  DefinitionInputs in;
  in.database = f.cboDfn(0).text;
  in.name = f.txtDfn(0).text;
  in.kind = g_strDfnObjType;
  in.dataType = f.cboDfn(1).text;
  in.ld = f.txtDfn(1).text;
  in.userVisible = f.chkDfn(0).value;
  in.install = f.chkDfn(3).value;
  in.hierarchical = f.chkDfn(1).value;
  in.inPlace = f.chkDfn(2).value;
  in.temporary = f.optDfn(2).value;
  in.width = f.txtDfn(4).text;
  in.dimensions = f.lstDfn(1).Texts();
  in.sparsity = f.lblDfn(2).caption;
  in.serverVersion = g_Session.iServerVersion;
  return in;
}

// The arguments go by position, so their order must not change. TEMP and INPLACE are dropped for
// kinds that do not take them, whatever the window shows, and a blank goes instead. The width is
// the only typed text sent without quotes, which is why DefinitionInputProblem allows nothing but
// digits in it; an empty width leaves the last argument empty.
QString DefinitionCommand(const DefinitionInputs& in) {
  const QString storage = in.temporary && IsOneOf(in.kind, {"VARIABLE", "RELATION", "VALUESET"}) ? QStringLiteral(" TEMP ")
                                                                                                : QStringLiteral(" ");
  const QString inPlace = in.inPlace && in.kind == QLatin1String("VARIABLE") ? QStringLiteral(" INPLACE ")
                                                                            : QStringLiteral(" ");
  const QStringList args{QuoteNestedArgument(in.database),
                         QuoteNestedArgument(in.name),
                         Quoted(in.kind),
                         Quoted(DataTypeArgument(in)),
                         QuoteNestedArgument(in.ld),
                         Flag(in.userVisible),
                         Flag(in.install),
                         Quoted(DimensionList(in.dimensions)),
                         Quoted(SparsityArgument(in)),
                         Quoted(storage),
                         Flag(in.hierarchical),
                         Quoted(inPlace),
                         in.width};
  return QStringLiteral("Call VDL.DfnObj(") + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

// packagedDatabase is not in the window; DefineObject fills it in just before the list is built.
LabelInputs ReadLabelInputs(DfnForm& f) {
  LabelInputs in;
  in.shortName = f.txtDfn(2).text;
  in.shortPlural = f.txtDfn(5).text;
  in.longName = f.txtDfn(8).text;
  in.longPlural = f.txtDfn(7).text;
  in.generalMode = g_bGeneralMode;
  in.kind = g_strDfnObjType;
  in.userVisible = f.chkDfn(0).value;
  return in;
}

// Builds "KEY,value>>>" entries and leaves out empty values: a short name "Sales" alone gives
// "SHORTNAME,Sales>>>". Since ">>>" ends an entry, a value must not contain it;
// DefinitionInputProblem checks this before anything is sent.
QString LabelPropertyList(const LabelInputs& in) {
  QString list;
  const auto add = [&](const char* key, const QString& value) {
    if (!value.isEmpty()) list += QLatin1String(key) + QLatin1Char(',') + QuoteNestedString(value) + QStringLiteral(">>>");
  };
  add("SHORTNAME", in.shortName);
  add("SHORTPLURNAME", in.shortPlural);
  add("LONGNAME", in.longName);
  add("LONGPLURNAME", in.longPlural);
  if (in.packagedDatabase) add("REFRESH", QStringLiteral("Yes"));
  if (in.generalMode && IsOneOf(in.kind, {"DIMENSION", "VARIABLE", "FORMULA", "RELATION"}))
    add("USERDATA", in.userVisible ? QStringLiteral("True") : QStringLiteral("False"));
  return list;
}

// The list is inserted as it stands because LabelPropertyList has already quoted its values;
// quoting it again would alter them.
QString LabelPropertyCommand(const QString& database, const QString& name, const QString& list) {
  return QStringLiteral("Call vdl.SetProperty('") + QuoteNestedString(database) + QStringLiteral("','") +
         QuoteNestedString(name.toUpper()) + QStringLiteral("','") + list + QStringLiteral("')");
}

// Returns the first problem found, or an empty text when there is none. An empty width passes,
// while "12a" and "-5" are refused.
QString DefinitionInputProblem(const DefinitionInputs& in, const LabelInputs& labels) {
  for (const QChar c : in.width)
    if (!c.isDigit()) return QStringLiteral("The width must be a whole number: \"") + in.width + QStringLiteral("\".");
  for (const QString* label : {&labels.shortName, &labels.shortPlural, &labels.longName, &labels.longPlural})
    if (label->contains(QStringLiteral(">>>")))
      return QStringLiteral("A description cannot hold \">>>\": \"") + *label + QStringLiteral("\".");
  return QString();
}

bool DefineObject(DfnForm& f) {
  HourglassGuard hourglass;
  const DefinitionInputs in = ReadDefinitionInputs(f);
  const LabelInputs labels = ReadLabelInputs(f);
  if (const QString problem = DefinitionInputProblem(in, labels); !problem.isEmpty()) {
    UI().MessageBox(problem, GetResString(3404), MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  // The definition command does not carry the equation, so the server's text buffer must be filled
  // first.
  if (IsFormula() && !SendEquation(f, in)) return false;
  const QString context = GetDatabaseLocation(in.database);
  g_strCommand = DefinitionCommand(in);
  if (!RunDirector(context, g_strCommand)) return false;
  const QString log = g_Session.strLogText;
  // A log that mentions "read/write status" does not count as a failure, and the definition goes
  // on.
  if (!log.isEmpty() && InStrNoCase(log, QStringLiteral("read/write status")) == 0) {
    ShowDefinitionError(log, 3404);
    return false;
  }
  QString database = in.database;
  AddInstalledObjects(database);
  if (IsFormula() && f.chkDfn(7).value && Hooks().InstallSqlFormula) {
    const bool ran = Hooks().InstallSqlFormula(f);
    // The log is added to the message only when the call ran. The result is false although the
    // formula exists, so the window is not reset and keeps its entries.
    if (!ran || !g_Session.strLogText.isEmpty()) {
      // The formula itself is defined: the user is told what stands on the server.
      const QString why = ran ? JoinLines(g_Session.strLogText) + QStringLiteral("\n\n") : QString();
      UI().MessageBox(why + QStringLiteral("The formula ") + in.name +
                          QStringLiteral(" stands defined with its placeholder equation and without its relational "
                                         "mapping."),
                      GetResString(3405), MsgIcon::Exclamation, MsgButtons::Ok);
      return false;
    }
    AddInstalledObjects(database);
  }
  LabelInputs withRefresh = labels;
  withRefresh.packagedDatabase = InPackagedDatabase();
  const QString list = LabelPropertyList(withRefresh);
  if (!list.isEmpty()) RunDirector(context, LabelPropertyCommand(in.database, in.name, list));
  // The number format and the dependency check come before ResetAfterDefine, which empties the
  // equation box and clears the number-format marks.
  if (in.install && IsOneOf(in.kind, {"FORMULA", "VARIABLE"}) && Hooks().SendNumberFormat)
    Hooks().SendNumberFormat(f, in.name);
  if (IsFormula()) WarnFormulaDependencies(f.txtDfn(3).text);
  ResetAfterDefine(f);
  if (IDfnView* view = ActiveDfnView()) view->SetFocus(f.txtDfn(0));
  return true;
}

bool DefineButtonPressed(DfnForm& f) {
  UI().SetBusy(0);
  f.cmdDfn(1).enabled = false;
  f.cmdDfn(0).enabled = false;
  UI().ShowStatus(GetResString(3424) + f.txtDfn(0).text + QStringLiteral("..."));
  const bool defined = DefineObject(f);
  if (defined && IsFormula() && Hooks().UnloadSqlDialogs) Hooks().UnloadSqlDialogs(true);
  // After a failure the user can correct the input and try again. After a success the button is
  // left as the reset put it, since the name is then empty.
  if (!defined) f.cmdDfn(1).enabled = true;
  f.cmdDfn(0).enabled = true;
  g_bDfnChanged = false;
  UI().SetBusy(-1);
  UI().ShowStatus(QStringLiteral("OFF"));
  if (f.onChanged) f.onChanged();
  return defined;
}

void ResetAfterDefine(DfnForm& f) {
  const QString kind = g_strDfnObjType;
  if (IsOneOf(kind, {"VARIABLE", "FORMULA"})) f.SetTabEnabled(2, false);
  f.SetCurrTab(0);
  // The name box must be emptied before the label boxes. Its change makes TextBoxChanged fill them
  // from the name, and for a dimension an empty name still gives "s" in boxes 5 and 7; their own
  // turn later in the list removes it.
  for (int i : {0, 1, 2, 5, 8, 7, 3, 4}) f.SetText(f.txtDfn(i), QString());
  f.Clear(f.lstDfn(1));
  f.SetListIndex(f.cboDfn(1), kind == QLatin1String("PROGRAM") ? 0 : -1);
  const int database = f.cboDfn(0).listIndex;
  // SetListIndex raises the click only when the position changes. Setting the field to -1 without
  // an event first makes choosing the same database again count as a change.
  f.cboDfn(0).listIndex = -1;
  f.SetListIndex(f.cboDfn(0), database);
  f.SetValue(f.chkDfn(1), false);
  f.SetValue(f.chkDfn(7), false);
  f.cmdDfn(6).enabled = false;
  f.SetValue(f.optDfn(1), true);
  f.lblDfn(2).caption = GetResString(3465);
  f.Clear(f.lstDfn(0));
  // The dimensions are fetched again so that the list reflects the database as it is after the
  // definition.
  QStringList names;
  GetFolderObjects(f.cboDfn(0).text, QStringLiteral("Dimension"), names);
  for (const QString& n : names) f.AddItem(f.lstDfn(0), n);
  if (g_bGeneralMode && IsOneOf(kind, {"FORMULA", "VARIABLE"})) LoadDefaultNumberFormat(f);
  // Comes last so that no mark left from loading the default format counts as a change by the
  // user.
  ClearNumberFormatMarks(f);
}

// Models and programs need only a name. A formula needs a name and an equation, and a type only
// while SQL Data is ticked, because the placeholder is built from it: "a+b" without a type is
// enough when the box is clear. Other kinds need a name and a type.
void EnableDefineButton(DfnForm& f) {
  const bool name = !f.txtDfn(0).text.isEmpty();
  const bool type = !f.cboDfn(1).text.isEmpty();
  const QString kind = g_strDfnObjType;
  bool enabled;
  if (IsOneOf(kind, {"MODEL", "PROGRAM"})) enabled = name;
  else if (kind == QLatin1String("FORMULA")) enabled = name && !f.txtDfn(3).text.isEmpty() && (type || !f.chkDfn(7).value);
  else enabled = name && type;
  f.cmdDfn(1).enabled = enabled;
  if (f.onChanged) f.onChanged();
}

// Outside define mode only the marks are set, and the equation counts as changed only when the
// window is not being filled. In define mode the other controls follow the box: SetText raises
// this handler again for the boxes it fills, which ends there because boxes 2, 5, 7 and 8 set
// marks only.
void TextBoxChanged(DfnForm& f, int index) {
  g_bDfnChanged = true;
  f.m_bTextChanged = true;
  const QString kind = g_strDfnObjType;
  if (!g_bDefineMode) {
    if (index == 3 && !g_bDfnLoading) f.m_bEquationChanged = true;
    return;
  }
  if (index == 0) {
    EnableDefineButton(f);
    const QString name = f.txtDfn(0).text;
    // "mONTH" becomes "Month", and a dimension also gets the plural "Months". Each change of the
    // name writes these boxes anew, replacing what was typed in them.
    const QString capitalised = name.left(1).toUpper() + name.mid(1).toLower();
    if (IsOneOf(kind, {"DIMENSION", "VARIABLE", "FORMULA", "RELATION"})) {
      f.SetText(f.txtDfn(2), capitalised);
      f.SetText(f.txtDfn(8), capitalised);
    }
    if (kind == QLatin1String("DIMENSION")) {
      f.SetText(f.txtDfn(5), capitalised + QLatin1Char('s'));
      f.SetText(f.txtDfn(7), capitalised + QLatin1Char('s'));
    }
    // The equation is rebuilt when the name changes, but only if there is one already; an empty
    // box stays empty.
    if (f.chkDfn(7).value && !f.txtDfn(3).text.isEmpty() && Hooks().SqlFormulaEquation)
      f.SetText(f.txtDfn(3), Hooks().SqlFormulaEquation(f));
  } else if (index == 3) {
    EnableDefineButton(f);
  } else if (index == 4) {
    const bool textWithoutWidth = kind == QLatin1String("VARIABLE") &&
                                  f.cboDfn(1).text.toUpper() == QLatin1String("TEXT") && f.txtDfn(4).text.isEmpty();
    // A text variable can be in place only with a width. Without one the box is disabled and also
    // cleared, since DefinitionCommand reads its tick and not whether it is enabled.
    f.chkDfn(2).enabled = !textWithoutWidth;
    if (textWithoutWidth) f.SetValue(f.chkDfn(2), false);
  }
}

}  // namespace dfn
