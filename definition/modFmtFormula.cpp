/*
 * Holds the state and the server commands of the form for a format formula. In DEFINE mode edits
 * gather in FmtFormulaForm until DefineFormula creates the object and then writes its properties.
 * In EDIT mode LoadFmtFormulaForm reads an existing formula; LabelLeft writes each changed label
 * at once, while CloseRequested writes the equation. The mode and change marks are globals, so one
 * form at a time can use them, and LoadFmtFormulaForm must run first. InsertCode adds colour and
 * font codes to the equation.
 */
#include "modFmtFormula.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnDataFormats.h"
#include "DfnDefine.h"
#include "DfnState.h"
#include "DfnWindow.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SharedChecks.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "modBrowser.h"

bool fmt::g_bFmtDefineMode = false;
bool fmt::g_bFmtChanged = false;
// One mark per label, indexed like labels. LabelTyped sets it; LabelLeft and CloseRequested clear
// it before they send the text.
std::array<bool, 6> fmt::g_abFmtFieldChanged{};

namespace fmt {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTwoBackslashes = QStringLiteral("\\\\");

// A multi-line text inside a quoted argument of a Director command: both quoting levels, its
// lines joined by continued lines, a TAB as five blanks.
QString NestedTextBlock(const QString& text) {
  QString out = ReplaceAll(text, QStringLiteral("\t"), QStringLiteral("     "));
  out = QuoteNestedString(out);
  // The continuation marks come after the quoting, so they are not altered by it: "a", CR LF, "b"
  // becomes "a--", CR LF, "b". A line feed without a carriage return is not treated as a line end.
  return ReplaceAll(out, kCrLf, QStringLiteral("--") + kCrLf);
}

QString Capitalised(const QString& name) { return name.left(1).toUpper() + name.mid(1).toLower(); }

// Expects a list already sorted without regard to case. An equal entry goes after those present:
// "product" put into "Geog", "Time" lands at index 1.
void SortedInsert(QStringList& list, const QString& entry) {
  int at = 0;
  while (at < list.size() && QString::compare(list[at], entry, Qt::CaseInsensitive) <= 0) ++at;
  list.insert(at, entry);
}

// The equation has no key here, so LabelLeft passes it over; it is sent when the form closes. The
// null result must be tested before it is turned into a QString.
const char* KeyOfField(int field) {
  switch (field) {
    case kLd: return "LD";
    case kShortName: return "SHORTNAME";
    case kLongName: return "LONGNAME";
    case kExplanation: return "DESCRIPTION";
    default: return nullptr;
  }
}

// Shown under "Error Setting Property"; false.
bool Refused(const QString& log) {
  UI().MessageBox(log, GetResString(3226), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

// A command of an edit; false when it did not go through or its log is not empty.
bool SendEdit(const QString& command) {
  // A command that did not run returns false without a message from here; a command that ran but
  // left a log shows it through Refused, which supplies the false.
  if (!RunDirector(QString(), command)) return false;
  return g_Session.strLogText.isEmpty() || Refused(g_Session.strLogText);
}

// Puts the equation into VB.TEXT on the server, where the next command picks it up. Success needs
// both a true result and an empty log; if it fails with no log, text 7412 is shown instead.
bool AssignEquation(const FmtFormulaForm& f) {
  const bool ok = AssignServerText(f.labels[kEquation], QStringLiteral("VB.TEXT"));
  if (ok && g_Session.strLogText.isEmpty()) return true;
  return Refused(g_Session.strLogText.isEmpty() ? GetResString(7412) : g_Session.strLogText);
}

// A text the property list cannot carry.
QString ListProblem(const FmtFormulaForm& f) {
  // These three go into the list of BuildPropertyList, where ">>>" ends an entry. The LD text is
  // an argument of its own in DefineCommand and needs no such test.
  for (int field : {kShortName, kLongName, kExplanation})
    if (f.labels[field].contains(QStringLiteral(">>>")))
      return QStringLiteral("A description or explanation cannot hold \">>>\": \"") + f.labels[field] +
             QStringLiteral("\".");
  return QString();
}

QString NumberText(double n) {
  if (std::floor(n) == n && std::fabs(n) < 1e9) return QString::number(static_cast<long long>(n));
  return QString::number(n, 'g', 15);
}

}  // namespace

// A colour packs red in the low byte, then green, then blue. 33023 is 0x0080FF: red 255, green
// 128, blue 0. The divisions shift the masked byte down to 0 to 255.
int ColorRed(int colour) { return colour & 0xFF; }
int ColorGreen(int colour) { return (colour & 0xFF00) / 256; }
int ColorBlue(int colour) { return (colour & 0xFF0000) / 65536; }

// Any mode other than "DEFINE" counts as EDIT. Returns false if the properties of an existing
// formula could not be read; the form then still has its name and caption.
bool LoadFmtFormulaForm(FmtFormulaForm& f, const QString& mode, const QString& name, const QString& database,
                        const QStringList& dimensions) {
  // Starts from an empty form, so neither labels nor dimensions of a formula shown before remain.
  // This matters because loading appends to the selected list.
  f = FmtFormulaForm{};
  g_bFmtDefineMode = mode == QLatin1String("DEFINE");
  bool loaded = true;
  if (!g_bFmtDefineMode) {
    f.caption = GetResString(8103) + name.toUpper();
    f.defineVisible = false;
    f.name = name;
    f.nameEnabled = false;
    f.selectedEnabled = true;
    f.availableEnabled = false;
    f.helpContextId = 36;
    loaded = LoadFmtFormulaProperties(f, name);
  } else {
    f.caption = GetResString(3201);
    f.selected = dimensions;
    f.database = database;
    f.helpContextId = 23;
  }
  // Cleared after the load, so that a form just filled counts as unchanged.
  g_bFmtChanged = false;
  g_abFmtFieldChanged.fill(false);
  return loaded;
}

bool LoadFmtFormulaProperties(FmtFormulaForm& f, const QString& name) {
  HourglassGuard hourglass;
  UI().ShowStatus(GetResString(8101) + name + QStringLiteral("..."));
  // Raised while the reply is applied. There is no return before it is lowered, so a failed read
  // does not leave it set.
  g_bDfnLoading = true;
  const bool ran = RunDirector(QString(), QStringLiteral("Call vdl.GetProperty(") + QuoteNestedArgument(name) +
                                              QStringLiteral(", 'ALL','STANDARD','EDIT')"));
  // A log text means the server refused, even though the command ran.
  const bool read = ran && g_Session.strLogText.isEmpty();
  if (read) {
    FmtPropertyTarget target(f);
    dfn::ApplyPropertyReply(target);
  }
  g_bDfnLoading = false;
  UI().ShowStatus(GetResString(8102));
  // Shown after the loading flag and the status line are back to normal, since the message box
  // waits for the user.
  if (ran && !read) Refused(JoinLines(g_Session.strLogText));
  return read;
}

// Stores one property of the reply in the form. Keys are compared in upper case, and an unknown
// key is ignored.
void ApplyFmtFormulaProperty(FmtFormulaForm& f, const QString& keyText, const QString& raw) {
  const QString key = keyText.toUpper();
  QString value = raw;
  if (key == QLatin1String("FORMULA") || key == QLatin1String("DESCRIPTION")) {
    // In these two texts a TAB stands for a line end. Line feeds must go first; in the other order
    // the removal would also strip those of the new CR LF pairs.
    value.remove(QLatin1Char('\n'));
    value.replace(QLatin1Char('\t'), kCrLf);
  } else {
    // In the other properties a TAB separates entries: "TIME", TAB, "GEOG" becomes "TIME,GEOG",
    // which DIMS then splits into time and geog.
    value.replace(QLatin1Char('\t'), QLatin1Char(','));
  }
  if (key == QLatin1String("DATABASE")) {
    f.database = value;
  } else if (key == QLatin1String("DESCRIPTION")) {
    f.labels[kExplanation] = value;
  } else if (key == QLatin1String("DIMS")) {
    for (const QString& d : value.toLower().split(QLatin1Char(','), Qt::SkipEmptyParts)) f.selected << d;
  } else if (key == QLatin1String("FORMULA")) {
    f.labels[kEquation] = value;
  } else if (key == QLatin1String("LD")) {
    f.labels[kLd] = value;
  } else if (key == QLatin1String("SHORTNAME")) {
    f.labels[kShortName] = value;
  } else if (key == QLatin1String("LONGNAME")) {
    f.labels[kLongName] = value;
  }
}

void NameTyped(FmtFormulaForm& f, const QString& text) {
  f.name = text;
  g_bFmtChanged = true;
  // The labels follow the name, whatever they held (they count as typed into).
  LabelTyped(f, kShortName, Capitalised(text));
  // The name "sALES" gives "Sales" here and in the short name, replacing what the user may have
  // typed there.
  LabelTyped(f, kLongName, Capitalised(text));
  UpdateDefineButton(f);
}

// Every edit of a label should come through here: a text stored directly would not be marked, and
// in EDIT mode would not be sent. The range test protects both labels and the marks.
void LabelTyped(FmtFormulaForm& f, int field, const QString& text) {
  if (field < 0 || field > kEquation) return;
  f.labels[field] = text;
  g_bFmtChanged = true;
  g_abFmtFieldChanged[field] = true;
  if (g_bFmtDefineMode) UpdateDefineButton(f);
}

void UpdateDefineButton(FmtFormulaForm& f) {
  // The object needs a name, an equation and an explanation; LD and the two names may stay empty.
  f.defineEnabled = !f.name.isEmpty() && !f.labels[kEquation].isEmpty() && !f.labels[kExplanation].isEmpty();
}

// Keeps the pick even when it is out of range, such as -1 for none, but then disables the button.
// In EDIT mode the dimensions are fixed and clicks do nothing.
void DimensionClicked(FmtFormulaForm& f, bool availableList, int index) {
  if (!g_bFmtDefineMode) return;
  if (availableList) {
    f.availableIndex = index;
    f.addEnabled = index >= 0 && index < f.available.size();
  } else {
    f.selectedIndex = index;
    f.removeEnabled = index >= 0 && index < f.selected.size();
  }
}

void MoveDimension(FmtFormulaForm& f, bool toSelected) {
  if (!g_bFmtDefineMode) return;
  if (toSelected) {
    if (f.availableIndex < 0 || f.availableIndex >= f.available.size()) return;
    g_bFmtChanged = true;
    // Goes to the end, so the selected list keeps the order in which dimensions were added;
    // DefineCommand sends them in that order.
    f.selected << f.available.takeAt(f.availableIndex);
    // Taking the entry out shifts those after it, so the old index would now point to another
    // dimension.
    f.availableIndex = -1;
    f.addEnabled = false;
  } else {
    if (f.selectedIndex < 0 || f.selectedIndex >= f.selected.size()) return;
    g_bFmtChanged = true;
    // The available list is kept sorted, so a dimension given back returns to its alphabetical
    // place.
    SortedInsert(f.available, f.selected.takeAt(f.selectedIndex));
    f.selectedIndex = -1;
    f.removeEnabled = false;
  }
}

// A double click is a pick followed by a move out of that list. If the index is out of range,
// MoveDimension changes nothing.
void DimensionDoubleClicked(FmtFormulaForm& f, bool availableList, int index) {
  if (!g_bFmtDefineMode) return;
  DimensionClicked(f, availableList, index);
  MoveDimension(f, availableList);
  // Either list may have lost its pick: each button follows its own list.
  f.addEnabled = f.availableIndex >= 0;
  f.removeEnabled = f.selectedIndex >= 0;
}

void LabelLeft(FmtFormulaForm& f, int field) {
  const char* key = KeyOfField(field);
  // In DEFINE mode nothing is sent before Define, and a label that was not edited is not written
  // again.
  if (g_bFmtDefineMode || !key || !g_abFmtFieldChanged[field]) return;
  f.enabled = false;
  // Cleared before the write, so a text the server refused is not sent again each time the focus
  // leaves; it must be typed into first.
  g_abFmtFieldChanged[field] = false;
  WriteProperty(f, QString::fromLatin1(key));
  f.enabled = true;
}

// Builds the command for one label. For the name F.SALES and the LD text Total it is: cns
// F.SALES;ld 'Total'. An unknown key gives an empty string, which WriteProperty takes as nothing
// to send.
QString EditCommand(const FmtFormulaForm& f, const QString& key) {
  const QString name = f.name.trimmed();
  const QString database = f.database.trimmed();
  if (key == QLatin1String("LD"))
    return QStringLiteral("cns ") + name + QStringLiteral(";ld '") + QuoteNestedString(f.labels[kLd]) + QLatin1Char('\'');
  // The key and its text share one quoted argument, so each caller must quote the text for nesting
  // before passing it in.
  const auto set = [&](const QString& entry) {
    return QStringLiteral("Call vdl.SetProperty(") + QuoteNestedArgument(database) + QLatin1Char(',') + QuoteNestedArgument(name) +
           QStringLiteral(",'") + entry + QStringLiteral("')");
  };
  if (key == QLatin1String("SHORTNAME")) return set(QStringLiteral("SHORTNAME,") + QuoteNestedString(f.labels[kShortName]));
  if (key == QLatin1String("LONGNAME")) return set(QStringLiteral("LONGNAME,") + QuoteNestedString(f.labels[kLongName]));
  if (key == QLatin1String("DESCRIPTION"))
    return set(QStringLiteral("DESCRIPTION,") + NestedTextBlock(f.labels[kExplanation]));
  return QString();
}

// Sends one property of an existing formula. An unknown key sends nothing and counts as success.
// The busy state set here is lifted at the end, so the branches set ok instead of returning.
bool WriteProperty(FmtFormulaForm& f, const QString& keyText) {
  if (g_bFmtDefineMode) return false;
  HourglassGuard hourglass;
  UI().SetBusy(0);
  const QString key = keyText.toUpper();
  bool ok = true;
  if (key == QLatin1String("EQ")) {
    const QString name = f.name.trimmed();
    // The order matters: the text goes into VB.TEXT, the second command reads it from there into
    // the formula, and the third compiles it. Each step runs only if the one before succeeded.
    ok = AssignEquation(f) && SendEdit(QStringLiteral("cns ") + name + QStringLiteral(";&inschars('eq ' VB.TEXT)")) &&
         SendEdit(QStringLiteral("cmp ") + name);
    if (ok) WarnFormulaDependencies(f.labels[kEquation]);
  } else if (key == QLatin1String("DESCRIPTION") && f.labels[kExplanation].contains(QStringLiteral(">>>"))) {
    ok = Refused(ListProblem(f));
  } else if (const QString command = EditCommand(f, key); !command.isEmpty()) {
    ok = SendEdit(command);
  }
  UI().SetBusy(-1);
  return ok;
}

// Returns true when the form may close. In DEFINE mode with changes the user is asked, and the
// answer Yes keeps it open. In EDIT mode an edited equation is written first, and a refusal keeps
// the form open.
bool CloseRequested(FmtFormulaForm& f) {
  if (g_bFmtDefineMode) {
    if (!g_bFmtChanged) return true;
    return UI().MessageBox(GetResString(3223), GetResString(3224), MsgIcon::Question, MsgButtons::YesNo) !=
           MsgAnswer::Yes;
  }
  if (!g_abFmtFieldChanged[kEquation]) return true;
  // The mark goes in any case: a second Close does not send the same text again.
  g_abFmtFieldChanged[kEquation] = false;
  return WriteProperty(f, QStringLiteral("EQ"));
}

QString DefineCommand(const FmtFormulaForm& f) {
  // The equation is not part of the command; DefineFormula must have put it into VB.TEXT
  // beforehand.
  return QStringLiteral("Call VDL.DfnObj(") + QuoteNestedArgument(f.database) + QLatin1Char(',') + QuoteNestedArgument(f.name) +
         QStringLiteral(",'FORMULA','TEXT',") + QuoteNestedArgument(f.labels[kLd]) + QStringLiteral(",0,0,'") +
         dfn::DimensionList(f.selected) + QStringLiteral("',' ',' ',0,' ', )");
}

// Joins the properties as KEY,text entries, each ended by ">>>". With short name Sales, no other
// labels and the definition fmt1 it gives SHORTNAME,Sales>>>FORMATFOR,FMT1>>>USERDATA,False>>>.
// Empty labels are left out; the link and USERDATA are written in any case.
QString BuildPropertyList(const FmtFormulaForm& f, const QString& definitionName) {
  QString list;
  if (!f.labels[kShortName].isEmpty())
    list += QStringLiteral("SHORTNAME,") + QuoteNestedString(f.labels[kShortName]) + QStringLiteral(">>>");
  if (!f.labels[kLongName].isEmpty())
    list += QStringLiteral("LONGNAME,") + QuoteNestedString(f.labels[kLongName]) + QStringLiteral(">>>");
  list += QStringLiteral("FORMATFOR,") + QuoteNestedString(definitionName.toUpper()) + QStringLiteral(">>>");
  list += QStringLiteral("USERDATA,False>>>");
  if (!f.labels[kExplanation].isEmpty())
    list += QStringLiteral("DESCRIPTION,") + NestedTextBlock(f.labels[kExplanation]) + QStringLiteral(">>>");
  return list;
}

// Creates the object, then writes its labels and link. False means that it stopped before the
// object was accepted, and the steps after that point were not run.
bool DefineFormula(FmtFormulaForm& f, const QString& definitionName) {
  HourglassGuard hourglass;
  // Tested before anything reaches the server; otherwise the object would exist by the time its
  // property list proved unusable.
  if (const QString problem = ListProblem(f); !problem.isEmpty()) {
    UI().MessageBox(problem, GetResString(3225), MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  const QString context = GetDatabaseLocation(f.database);
  if (!AssignServerText(f.labels[kEquation], QStringLiteral("VB.TEXT")) || !g_Session.strLogText.isEmpty()) {
    UI().MessageBox(g_Session.strLogText.isEmpty() ? GetResString(7412) : JoinLines(g_Session.strLogText),
                    GetResString(3225), MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  if (!RunDirector(context, DefineCommand(f))) return false;
  // Copied because the commands below put their own log into the session.
  const QString log = g_Session.strLogText;
  // A log that mentions the read/write status does not stop the work; any other text counts as a
  // refusal.
  if (!log.isEmpty() && InStrNoCase(log, QStringLiteral("read/write status")) == 0) {
    UI().MessageBox(JoinLines(log), GetResString(3225), MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  // A trimmed copy, so the database text in the form stays as it was typed.
  QString database = f.database.trimmed();
  AddInstalledObjects(database);
  // The labels and the link to the object: without them the formula formats nothing.
  const QString list = BuildPropertyList(f, definitionName);
  const bool linked = RunDirector(context, QStringLiteral("Call vdl.SetProperty(") + QuoteNestedArgument(f.database) +
                                               QLatin1Char(',') + QuoteNestedArgument(f.name.toUpper()) + QStringLiteral(",'") +
                                               list + QStringLiteral("')")) &&
                      (g_Session.strLogText.isEmpty() || Refused(g_Session.strLogText));
  // The definition window lists the formula once the link is written, and only if such a window is
  // open.
  if (linked && dfn::ActiveDfnForm()) dfn::AddDefinedFormatFormula(*dfn::ActiveDfnForm(), f.name);
  WarnFormulaDependencies(f.labels[kEquation]);
  // True even when the properties were refused: the object exists by now, and defining it a second
  // time would not be the same step. Refused has already shown the log.
  return true;
}

// Returns the quote to put on both sides of a code, or nothing if the place seems to lie inside a
// quoted text. It looks at what follows the selection: a quote before the next blank means inside.
// With "b' else" after the cursor the quote is at 1 and the blank at 2, so none is added; with "
// 'a'" the blank comes first and quotes are added.
QString CodeQuote(const QString& text, int selStart, int selLength) {
  if (text.isEmpty()) return QStringLiteral("'");
  const QString after = text.mid(selStart + selLength);
  const qsizetype quote = after.indexOf(QLatin1Char('\''));
  const qsizetype blank = after.indexOf(QLatin1Char(' '));
  if (quote < 0) return QStringLiteral("'");
  if (blank < 0 || quote < blank) return QString();
  return QStringLiteral("'");
}

// Finds the colour after a code such as \\cb( in the selection, to preset the chooser.
// "\\cb(255,128,0)" gives 255 + 256 * 128 + 0 = 33023. Without both commas and the closing bracket
// there is no preset; a part that is not a number counts as 0.
std::optional<int> PresetColour(const QString& selected, const QString& code) {
  const qsizetype at = selected.indexOf(code);
  if (at < 0) return std::nullopt;
  const qsizetype from = at + code.size();
  const qsizetype c1 = selected.indexOf(QLatin1Char(','), from);
  const qsizetype c2 = c1 < 0 ? -1 : selected.indexOf(QLatin1Char(','), c1 + 1);
  const qsizetype end = c2 < 0 ? -1 : selected.indexOf(QLatin1Char(')'), c2 + 1);
  if (end < 0) return std::nullopt;
  const int r = selected.mid(from, c1 - from).trimmed().toInt();
  const int g = selected.mid(c1 + 1, c2 - c1 - 1).trimmed().toInt();
  const int b = selected.mid(c2 + 1, end - c2 - 1).trimmed().toInt();
  return r + 256 * g + 65536 * b;
}

void PresetFont(const QString& selected, const QString& code, FontPreset& preset) {
  const qsizetype at = selected.indexOf(code);
  if (at < 0) return;
  const qsizetype from = at + code.size();
  // A value runs to the next code or, for the last code, to the closing quote: in "\\fs12\\b1'"
  // the size is 12 and bold is 1. With neither end in the selection the preset stays as it was.
  qsizetype end = selected.indexOf(kTwoBackslashes, from);
  if (end < 0) end = selected.indexOf(QLatin1Char('\''), from);
  if (end < 0) return;
  const QString part = selected.mid(from, end - from);
  if (code == QLatin1String("\\\\ff")) preset.name = part;
  else if (code == QLatin1String("\\\\fs")) preset.size = part.toDouble();
  else if (code == QLatin1String("\\\\b")) preset.bold = part.toDouble() != 0;
  else if (code == QLatin1String("\\\\i")) preset.italic = part.toDouble() != 0;
}

// The reverse of PresetColour: 33023 with \\cf( gives \\cf(255,128,0). The opening bracket belongs
// to the code passed in.
QString ColourCode(const QString& code, int colour) {
  return code + QString::number(ColorRed(colour)) + QLatin1Char(',') + QString::number(ColorGreen(colour)) +
         QLatin1Char(',') + QString::number(ColorBlue(colour)) + QLatin1Char(')');
}

// Arial, 10.5, bold gives \\ffArial\\fs10.5\\b1\\i0. Bold and italic are written even when off, so
// the code states the full style; an empty font name is left out.
QString FontCode(const FontChoice& font) {
  QString code;
  if (!font.name.isEmpty()) code += QStringLiteral("\\\\ff") + font.name;
  code += QStringLiteral("\\\\fs") + NumberText(font.size);
  code += font.bold ? QStringLiteral("\\\\b1") : QStringLiteral("\\\\b0");
  code += font.italic ? QStringLiteral("\\\\i1") : QStringLiteral("\\\\i0");
  return code;
}

// Asks for a font or colour and puts its code in place of the selection, or at the cursor if
// nothing is selected. A chooser that is not set or returns nothing leaves the form untouched.
void InsertCode(FmtFormulaForm& f, CodeButton button, const CodeChoosers& choosers) {
  const QString text = f.labels[kEquation];
  const int start = std::clamp(f.selStart, 0, static_cast<int>(text.size()));
  // The selection is fitted to the present text: with 10 characters, start 8 and length 5, the
  // length becomes 2.
  const int length = std::clamp(f.selLength, 0, static_cast<int>(text.size()) - start);
  const QString selected = text.mid(start, length);
  const QString q = CodeQuote(text, start, length);
  QString code;
  if (button == CodeButton::Font) {
    FontPreset preset;
    // Codes in the selected text preset the chooser, so that an existing code can be selected and
    // changed.
    if (length > 0)
      for (const char* c : {"\\\\ff", "\\\\fs", "\\\\b", "\\\\i"}) PresetFont(selected, QString::fromLatin1(c), preset);
    const std::optional<FontChoice> font = choosers.font ? choosers.font(preset) : std::nullopt;
    if (!font) return;
    code = FontCode(*font);
  } else {
    const QString prefix = button == CodeButton::FillColor ? QStringLiteral("\\\\cb(") : QStringLiteral("\\\\cf(");
    const std::optional<int> preset = length > 0 ? PresetColour(selected, prefix) : std::nullopt;
    const std::optional<int> colour = choosers.colour ? choosers.colour(preset) : std::nullopt;
    if (!colour) return;
    code = ColourCode(prefix, *colour);
  }
  const QString inserted = q + code + q;
  QString result = text;
  result.replace(start, length, inserted);
  // Goes through LabelTyped so that the equation is marked as changed and, in DEFINE mode, the
  // Define button is updated.
  LabelTyped(f, kEquation, result);
  if (length > 0) {
    f.selStart = start;
  } else {
    f.selStart = static_cast<int>(result.size());
  }
  f.selLength = 0;
  f.equationFocus = true;
}

}  // namespace fmt
