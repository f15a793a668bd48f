/*
 * Shows the objects of a JXF file in a grid with check boxes and imports the ticked ones through
 * jxf.import calls. ListJxfObjects fetches the objects, ImportObjectGrid::Fill puts them into the
 * rows, and the ticks live only in the cells of column 1, from which TickedNames reads them back.
 * RunImport puts the target database first, sends the requests between a BEFORE and an AFTER
 * listing of objects and hands what was gained to the browser. Answers come back in g_Session, so
 * each is read before the next command goes out.
 */
#include "frmImportJXFRules.h"

#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "GridCells.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace {

inline constexpr int kBatch = 25;

QString S(int id) { return GetResString(id); }

bool IsError(const QString& value) { return value.left(6) == QLatin1String("*ERROR"); }

// A log on one line: each line break a blank, none at the end.
QString OneLine(QString log) {
  // The pairs go first, so that "\r\n" becomes one blank and leaves no "\r" behind.
  log.replace(QLatin1String("\r\n"), QLatin1String(" "));
  log.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return log.trimmed();
}

}  // namespace

// Splits at the first comma: "SALES,VARIABLE" gives the name SALES and the type VARIABLE, and
// further commas stay in the type. A row without a comma is all name.
ListedObject ListedObjectOf(const QString& row) {
  const qsizetype comma = row.indexOf(QLatin1Char(','));
  if (comma < 0) return {row, QString()};
  return {row.left(comma), row.mid(comma + 1)};
}

// --- the grid

ImportObjectGrid::ImportObjectGrid(controls::GridCells& grid) : m_grid(grid) {}

void ImportObjectGrid::Format() {
  m_grid.SetMaxCols(3);
  m_grid.SetMaxRows(2);
  m_grid.ClearText(controls::GridRange::All());
  m_grid.SetKind(controls::GridRange::All(), controls::CellKind::Edit);
  // Everything is locked here; Fill opens the check box column again.
  m_grid.SetLocked(controls::GridRange::All(), true);
  m_grid.SetText(1, 1, S(4531));
  m_grid.SetText(2, 1, S(4532));
  m_grid.SetText(3, 1, S(4533));
}

// Fill sets MaxRows to the objects plus the header. After Format alone the blank row 2 is counted
// as well, giving 1.
int ImportObjectGrid::Count() const { return m_grid.MaxRows() - 1; }

void ImportObjectGrid::Fill(const QList<ListedObject>& objects) {
  Format();
  // Three objects fill rows 2 to 4. None gives 1, the header alone, and the return below then
  // skips sorting and check boxes.
  const int last = static_cast<int>(objects.size()) + 1;
  m_grid.SetMaxRows(last);
  for (int i = 0; i < objects.size(); ++i) {
    m_grid.SetText(2, i + 2, objects.at(i).name);
    m_grid.SetText(3, i + 2, objects.at(i).type);
  }
  if (last < 2) return;
  // By type, then by name within a type. TickedNames reads the rows from top to bottom, so the
  // import asks for the objects in this order too.
  m_grid.SortRows(1, 2, 3, last, {{3, controls::SortOrder::Ascending}, {2, controls::SortOrder::Ascending}});
  const controls::GridRange boxes = controls::GridRange::Block(1, 2, 1, last);
  m_grid.SetCheckBox(boxes, QString::fromLatin1(kUntickedPicture), QString::fromLatin1(kTickedPicture));
  m_grid.SetAlignment(boxes, controls::CellAlign::Center);
  m_grid.SetBackColor(boxes, 0xC0C0C0);
  m_grid.SetLocked(boxes, false);
  // All objects start ticked, so OK without further clicks imports the whole file.
  TickAll(true);
}

void ImportObjectGrid::TickAll(bool ticked) {
  for (int row = 2; row <= m_grid.MaxRows(); ++row) m_grid.SetText(1, row, ticked ? "1" : "0");
}

void ImportObjectGrid::Click(int col, int row) {
  // A click on the name or the type flips the box of its row; the header and column 1 are passed
  // over here.
  if (row <= 1 || row > m_grid.MaxRows() || col <= 1 || col > 3) return;
  m_grid.SetText(1, row, m_grid.Checked(1, row) ? "0" : "1");
}

int ImportObjectGrid::TickedCount() const {
  int ticked = 0;
  for (int row = 2; row <= m_grid.MaxRows(); ++row) ticked += m_grid.Checked(1, row) ? 1 : 0;
  return ticked;
}

QStringList ImportObjectGrid::TickedNames() const {
  QStringList names;
  for (int row = 2; row <= m_grid.MaxRows(); ++row)
    if (m_grid.Checked(1, row)) names << m_grid.Text(2, row);
  return names;
}

// --- the listing

std::optional<QList<ListedObject>> ListJxfObjects(const QString& path) {
  HourglassGuard hourglass;
  if (!RunDirector(QString(), QStringLiteral("Call jxf.list ('") + QuoteNestedString(path) + QStringLiteral("')")))
    return std::nullopt;  // RunDirector has said so
  // Any log text at all counts as a failure of the listing, whatever it says.
  if (!g_Session.strLogText.isEmpty()) {
    ShowMessage(OneLine(g_Session.strLogText), S(4528), MsgIcon::Exclamation);
    return std::nullopt;
  }
  QList<ListedObject> objects;
  // The row count is taken only when the answer has data blocks; otherwise the list is empty,
  // which is not the null of a failure.
  const int rows = g_Session.iDataBlocks > 0 ? static_cast<int>(g_Session.lEdgeValues) : 0;
  objects.reserve(rows);
  for (int row = 1; row <= rows; ++row) {
    // The value of a row can be read only after moving to it; the rows count from 1.
    MoveToRow(row);
    objects << ListedObjectOf(g_Session.strValue);
  }
  return objects;
}

// --- the requests

QString ImportModeText(int merge, bool data, bool definitions, bool update) {
  // Each word brings its own blank, so the parts can simply be joined: merge 1 with data and
  // update gives "MATCH DATA UPDATE ". Any merge other than 0 and 1 means REPLACE.
  QString mode = merge == 0 ? QStringLiteral("APPEND ") : merge == 1 ? QStringLiteral("MATCH ") : QStringLiteral("REPLACE ");
  if (data) mode += QStringLiteral("DATA ");
  if (definitions) mode += QStringLiteral("DFNS ");
  if (update) mode += QStringLiteral("UPDATE ");
  return mode;
}

QStringList ImportRequests(const QStringList& names, bool all, const QString& path, const QString& mode) {
  auto request = [&](const QString& list) {
    return QStringLiteral("Call jxf.import ('Import ") + list + QStringLiteral("from JXF file ', '") +
           QuoteNestedString(path) + QStringLiteral("' , '") + mode + QStringLiteral("')");
  };
  // The blank after ALL parts it from the "from" that follows, as the one after each name does.
  if (all) return {request(QStringLiteral("ALL "))};
  QStringList requests;
  QString list;
  for (int i = 0; i < names.size(); ++i) {
    list += QuoteNestedString(names.at(i)) + QLatin1Char(' ');
    if ((i + 1) % kBatch == 0) {
      requests << request(list);
      list.clear();
    }
  }
  // 60 names give requests of 25, 25 and 10. With 50 the list is empty here, and no request
  // without names is sent.
  if (!list.isEmpty()) requests << request(list);
  return requests;
}

// --- the import

ImportOutcome RunImport(const ImportRequest& r, const std::function<void()>& unload) {
  {
    HourglassGuard hourglass;
    // The import goes into the first database of the search order: unless this one is put
    // there, it would go into another.
    if (!RunDirector(QString(), QStringLiteral("dtb attach '") + QuoteNestedString(r.database) +
                                    QStringLiteral("' first")))
      return ImportOutcome::Stopped;  // RunDirector has said so
    if (!g_Session.strLogText.isEmpty()) {
      ShowMessage(OneLine(g_Session.strLogText), S(4523), MsgIcon::Exclamation);
      return ImportOutcome::Stopped;
    }
    RunDirector(QString(), QStringLiteral("Call DBObject.list ('BEFORE')"));
  }
  if (IsError(g_Session.strValue)) {
    ShowMessage(g_Session.strValue.mid(6), S(4523), MsgIcon::Exclamation);
    return ImportOutcome::Stopped;
  }
  if (r.names.isEmpty()) {
    ShowMessage(S(4529), QString(), MsgIcon::Exclamation);
    return ImportOutcome::Stopped;
  }
  bool imported = true;
  {
    HourglassGuard hourglass;
    for (const QString& request : ImportRequests(r.names, r.all, r.path, r.mode)) {
      if (!RunDirector(QString(), request)) {
        imported = false;  // RunDirector has said so
        break;
      }
      const QString answer = g_Session.strValue;
      if (IsError(answer)) ShowMessage(answer.mid(6), S(4524), MsgIcon::Exclamation);
      // The first answer that does not begin with "*SUCCESS" ends the import. If the second of
      // three batches fails, the third is not sent, but the first has already gone in.
      if (!answer.startsWith(QLatin1String("*SUCCESS"))) {
        imported = false;
        break;
      }
    }
  }
  if (imported) {
    // The dialog closes before the message appears. The request is read again afterwards, so it
    // must not be destroyed by unload.
    if (unload) unload();
    ShowMessage(S(4525) + r.path + S(4526), QString(), MsgIcon::Information);
  }
  // What the database gained goes into the browser, also after an import that stopped.
  HourglassGuard hourglass;
  // From here on the outcome is settled: a failed listing or an *ERROR answer is reported but does
  // not turn a finished import into a stopped one.
  if (!RunDirector(QString(), QStringLiteral("Call DBObject.list ('AFTER')")))
    return imported ? ImportOutcome::Imported : ImportOutcome::Stopped;
  if (IsError(g_Session.strValue)) {
    // An *ERROR or *NULL answer leaves the browser as it is; any other is taken as the list of new
    // objects.
    ShowMessage(g_Session.strValue.mid(6), S(4527), MsgIcon::Exclamation);
  } else if (g_Session.strValue != QLatin1String("*NULL")) {
    SelectEdge(1);
    QString database = r.database;
    AddInstalledObjects(database);
  }
  return imported ? ImportOutcome::Imported : ImportOutcome::Stopped;
}
