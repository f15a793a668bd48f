/*
 * Turns a drop on the field grid into a mapping in the design's records, in up to two stages.
 * ssFields_DragDrop checks the drop and, for a browser item, asks the server for its type; the
 * outcome either ends the matter or describes a dialog to show. The caller shows it and passes the
 * same DropOutcome back to FinishVariable or FinishDimension, since the row, name, type and mode
 * to store travel in it and not in the class. StoreVariable and StoreDimension clear the row's
 * record before filling it, so that no setting of an earlier mapping is left behind.
 */
#include "TextLoaderDrops.h"

#include <QVariant>
#include <algorithm>

#include "AppState.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "modBrowser.h"
#include "modDataLoad.h"

namespace {

DropOutcome Outcome(DropOutcome::Kind kind) {
  DropOutcome o;
  o.kind = kind;
  return o;
}

DropOutcome Message(int text, int title) {
  DropOutcome o = Outcome(DropOutcome::Kind::Message);
  o.text = GetResString(text);
  if (title) o.title = GetResString(title);
  return o;
}

// Upper case, so that the comparisons with type names match however the server spells them.
QString Fetched(const QString& query) { return FetchValue(QString(), query).toString().toUpper(); }

bool IsNumberType(const QString& type) {
  static const QStringList kNumbers{"INTEGER", "SHORTINTEGER", "DECIMAL", "SHORTDECIMAL", "SHORT"};
  return kNumbers.contains(type);
}

}  // namespace

DropOutcome TextLoaderDrops::ssFields_DragDrop(DropSource source, int col, int row, const QString& itemText,
                                               const QString& itemPath) {
  // Cleared before any check, so that a refused drop also ends the drag.
  g_bMouseDown = false;
  g_bDragging = false;
  FieldLayout& f = d_.fields;
  // A LastRow below 2 means there are no field rows, and std::clamp below needs a lower bound that
  // does not exceed the upper one.
  if (col < 0 || row < 0 || f.LastRow() < 2) return Outcome(DropOutcome::Kind::Beep);
  if (source != DropSource::Browser && (source != DropSource::OwnRows || d_.m_iDragRow < 2 ||
                                        d_.m_iDragRow > f.LastRow()))
    return Outcome(DropOutcome::Kind::Nothing);
  // A drop on row 0 or 1 counts as a drop on row 2.
  const int target = std::clamp(row, 2, f.LastRow());
  // A row dropped on itself must stop here: MoveRow would copy the record onto itself and then
  // clear it.
  if (source == DropSource::OwnRows && target == d_.m_iDragRow) return Outcome(DropOutcome::Kind::Nothing);
  f.Grid().SetActiveCell(f.ObjectCol(), target);
  return source == DropSource::Browser ? FromBrowser(target, itemText, itemPath) : MoveRow(target);
}

DropOutcome TextLoaderDrops::FromBrowser(int row, const QString& name, const QString& path) {
  if (path.count(QLatin1Char('\\')) != 3) return Outcome(DropOutcome::Kind::Beep);  // not an object item
  if (d_.fields.Record(row).bSeriesMember == -1) return Message(6252, 6253);
  const QString type = Fetched(QStringLiteral("Obj(type '") + QuoteLiteral(name) + QStringLiteral("')"));
  if (type == QLatin1String("DIMENSION")) {
    d_.m_bChanged = -1;
    const QString dataType = Fetched(QStringLiteral("Obj(data '") + QuoteLiteral(name) + QStringLiteral("')"));
    return MapDimensionToField(name, dataType, row);
  }
  if (type != QLatin1String("VARIABLE") && type != QLatin1String("RELATION")) return Outcome(DropOutcome::Kind::Beep);
  d_.m_bChanged = -1;
  // A relation is read as values of the dimension they come from.
  const QString quoted = QStringLiteral("'") + QuoteLiteral(name) + QStringLiteral("'");
  const QString dataType = Fetched(type == QLatin1String("VARIABLE")
                                       ? QStringLiteral("Obj(data ") + quoted + QLatin1Char(')')
                                       : QStringLiteral("Obj(data, Obj(data ") + quoted + QStringLiteral("))"));
  if (dataType == QLatin1String("BOOLEAN")) return MapVariableToField(name, DataDialogKind::Boolean, type, 1, row);
  if (IsNumberType(dataType)) return MapVariableToField(name, DataDialogKind::Numeric, type, 0, row);
  // The mode decides which branch GenerateLoaderCommand later takes for the variable. A type that
  // is neither BOOLEAN nor a number, such as DATE, ends here and is handled as text.
  return MapVariableToField(name, DataDialogKind::Text, type, 2, row);
}

DropOutcome TextLoaderDrops::MapVariableToField(const QString& name, DataDialogKind dialog, const QString& type, int mode,
                                                int row) {
  // The dimensions are read from g_Session further down, so no other command may be sent in
  // between.
  const bool sent =
      RunDirector(QString(), QStringLiteral("Call Vdl.Obj('dims','") + QuoteNestedString(name) + QStringLiteral("')"));
  g_strLoadTarget = name;
  DropOutcome o = Outcome(DropOutcome::Kind::DataDialog);
  o.row = row;
  o.name = name;
  o.objectType = type;
  o.mode = mode;
  // Without the object's dimensions nothing can be asked or mapped (the failure was shown).
  if (!sent) return AfterMapping(row, Outcome(DropOutcome::Kind::Done));
  QStringList dims;
  if (g_Session.iDataBlocks > 0) {
    // Reply rows count from 1, and strValue is read only after the field and the row have been
    // selected.
    for (int i = 1; i <= static_cast<int>(g_Session.lEdgeValues); ++i) {
      SelectField(1);
      MoveToRow(i);
      dims << g_Session.strValue;
    }
  }
  if (dims.isEmpty()) {  // mapped at once, as the dialog's untouched controls say
    StoreVariable(o, DataPropertyValues{});
    return AfterMapping(row, Outcome(DropOutcome::Kind::Done));
  }
  o.data.kind = dialog;
  o.data.target = name;
  o.data.dimensions = dims;
  o.data.fixedWidth = d_.fields.FixedWidth();
  o.data.dropRow = row;
  // Tells the dialog where a series would run into an existing mapping; 0 means that no mapped row
  // follows.
  o.data.nextMappedRow = NextMappedRow(row);
  g_bDialogCancelled = false;
  return o;
}

DropOutcome TextLoaderDrops::MapDimensionToField(const QString& name, const QString& dataType, int row) {
  g_bDialogCancelled = false;
  const int mode = dataType == QLatin1String("INTEGER") ? 0 : 2;
  FieldLayout& f = d_.fields;
  int first = 0;
  const int others = f.GetDimOccurance(name, row, first);
  // The limits are checked before a dialog is shown, so a refusal leaves the records as they were.
  if (others >= 2) return AfterMapping(row, Message(6283, 0));
  if (others == 1 && mode == 0) return AfterMapping(row, Message(6284, 0));
  DropOutcome o = Outcome(DropOutcome::Kind::DimensionDialog);
  o.row = row;
  o.name = name;
  o.objectType = QStringLiteral("DIMENSION");
  o.mode = mode;
  o.dimension.mode = mode;
  if (others == 1) {
    o.otherRow = first;
    o.dimension.joined = true;
    // The texts go by position in the grid, not by the order of dropping: a drop on row 6 with the
    // other field on row 3 gives row 3 as upperText and row 6 as lowerText.
    o.dimension.upperText = f.Grid().Text(2, std::min(row, first));
    o.dimension.lowerText = f.Grid().Text(2, std::max(row, first));
  }
  return o;
}

DropOutcome TextLoaderDrops::MoveRow(int target) {
  FieldLayout& f = d_.fields;
  const int source = d_.m_iDragRow;
  if (f.Record(source).bSeriesMember == -1) return Message(6254, 6255);
  if (f.Record(target).bSeriesMember == -1) return Message(6252, 6253);
  controls::GridCells& g = f.Grid();
  const QString object = g.Text(f.ObjectCol(), source);
  // An empty source row moves nothing, so the target keeps its mapping. Otherwise the target's
  // record is overwritten, and the copy has to come before the source is cleared.
  if (!object.isEmpty()) {
    controls::GridReDrawPause pause(g);
    g.SetText(f.ObjectCol(), source, QString());
    g.SetText(f.ObjectCol(), target, object);
    f.CopyFieldMapping(source, target);
    f.ClearFieldMapping(source);
    d_.m_bChanged = -1;
  }
  Redraw();
  return Outcome(DropOutcome::Kind::Done);
}

void TextLoaderDrops::FinishVariable(const DropOutcome& drop, const DataPropertyValues* values) {
  if (values) StoreVariable(drop, *values);
  AfterMapping(drop.row, Outcome(DropOutcome::Kind::Done));
}

void TextLoaderDrops::FinishDimension(const DropOutcome& drop, const AppendOrMatchValues* values) {
  if (values) StoreDimension(drop, *values);
  AfterMapping(drop.row, Outcome(DropOutcome::Kind::Done));
}

void TextLoaderDrops::StoreVariable(const DropOutcome& drop, const DataPropertyValues& v) {
  FieldLayout& f = d_.fields;
  const int row = drop.row;
  controls::GridReDrawPause pause(f.Grid());
  f.ClearFieldMapping(row);
  TextFieldMapping& r = f.Record(row);
  r.strObjectType = drop.objectType;
  r.iDataMode = drop.mode;
  if (!v.series) {
    f.Grid().SetText(f.ObjectCol(), row, drop.name);
    r.bSeriesMember = 0;
    r.vObject = drop.name;
  } else {
    // Dimension MONTH with the values "first 3" gives "ACROSS MONTH first 3:". The values are
    // quoted here because ColumnSpec passes this text on as it is.
    r.strAcross = QStringLiteral("ACROSS ") + v.dimension + QLatin1Char(' ') + QuoteNestedString(v.values) +
                  QLatin1Char(':');
    r.vSeriesLength = v.seriesLength;
    r.strSpacing = QStringLiteral("Sp ") + (v.spacing.isEmpty() ? QStringLiteral("0") : v.spacing);
    f.MarkSeries(row, drop.name);
    if (f.FixedWidth()) d_.RefreshFixedSamples();
  }
  // Text changes and STRIP belong to mode 2 and the value expression to mode 0, matching what
  // GenerateLoaderCommand reads for a variable in each mode.
  if (drop.mode == 2) {
    f.StoreFieldModifications(row, v.modifications);
    r.bStrip = v.strip ? -1 : 0;
  }
  if (drop.mode == 0) r.strValueExpr = ValueExpression(v);
  f.StoreFieldSpellings(row, v.spellings);
}

void TextLoaderDrops::StoreDimension(const DropOutcome& drop, const AppendOrMatchValues& v) {
  FieldLayout& f = d_.fields;
  const int row = drop.row;
  f.ClearFieldMapping(row);
  TextFieldMapping& r = f.Record(row);
  r.vObject = drop.name;
  r.strObjectType = drop.objectType;
  r.iDataMode = drop.mode;
  if (drop.dimension.joined) {
    // The two rows get opposite flags, and the generator reads the lower row's. With rows 3 and 6
    // and lowerFirst set, row 6 holds -1 and row 3 holds 0, so the value of row 6 comes first in
    // joinchars.
    f.Record(std::max(row, drop.otherRow)).bJoinOrder = v.lowerFirst ? -1 : 0;
    f.Record(std::min(row, drop.otherRow)).bJoinOrder = v.lowerFirst ? 0 : -1;
  }
  f.Grid().SetText(f.ObjectCol(), row, drop.name);
  r.bAppend = v.addValues ? -1 : 0;
  r.bSeriesMember = 0;
  f.StoreFieldModifications(row, v.modifications);
}

DropOutcome TextLoaderDrops::AfterMapping(int row, DropOutcome outcome) {
  d_.fields.SelectNextRow(row);
  Redraw();
  return outcome;
}

void TextLoaderDrops::Redraw() {
  // Worked out before onChanged runs, so that the window draws the button in its new state.
  d_.c.cmdSaveEnabled = d_.CanSaveLayout();
  if (d_.onChanged) d_.onChanged();
}

int TextLoaderDrops::NextMappedRow(int row) const {
  const FieldLayout& f = d_.fields;
  for (int r = row + 1; r <= f.LastRow(); ++r)
    if (f.Record(r).Mapped()) return r;
  // 0 cannot be mistaken for a field row, since those start at 2.
  return 0;
}
