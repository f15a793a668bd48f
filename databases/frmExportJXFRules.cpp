/*
 * Keeps the list of objects to export in the cells of a grid and turns it into the JXF.Export
 * calls that write them to a file. Add, Delete and Format change the cells, the name set and the
 * database together, so the three stay in step. RunExport has ExportCommands build the texts from
 * a filled request, sends them one after another and judges the result by the log the last one
 * leaves in g_Session. ExportSuccessMessage and StrippedItems then turn that log and the counts
 * into what the user reads.
 */
#include "frmExportJXFRules.h"

#include <algorithm>

#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "GridCells.h"
#include "ResStrings.h"
#include "ServerDirectory.h"
#include "SessionState.h"
#include "UserInteraction.h"

namespace {

inline constexpr int kBatch = 25;
inline constexpr int kMaxStrippedItems = 10;

QString S(int id) { return GetResString(id); }

}  // namespace

// --- the list

ExportObjectList::ExportObjectList(controls::GridCells& grid) : m_grid(grid) {}

// The name set and the database go with the cells: names left in the set would make Add refuse
// objects the grid no longer shows.
void ExportObjectList::Format() {
  m_grid.SetMaxCols(2);
  m_grid.SetMaxRows(2);
  m_grid.ClearText(controls::GridRange::All());
  m_grid.SetText(1, 1, S(3748));
  m_grid.SetText(2, 1, S(3749));
  m_names.clear();
  m_database.clear();
}

int ExportObjectList::Count() const { return m_grid.MaxRows() - 2; }

// Both refusals come before the first change, so a refused object leaves the list as it was. An
// object dropped on its own row is refused too, as its name is already in the set.
ExportObjectList::Added ExportObjectList::Add(int row, const QString& name, const QString& type,
                                              const QString& database) {
  const QString upper = name.toUpper();
  if (upper.isEmpty() || m_names.contains(upper)) return Added::AlreadyListed;
  if (Count() > 0 && !m_database.isEmpty() && database != m_database) return Added::OtherDatabase;
  // With three objects MaxRows is 5: a drop on row 9 goes to the empty row 5, one on the header to
  // row 2. The bounds need MaxRows to be at least 2, which Format sets.
  row = std::clamp(row, 2, m_grid.MaxRows());
  // The name written over must leave the set, or it could not be added again. On the empty last
  // row there is none to remove.
  const QString replaced = m_grid.Text(1, row).toUpper();
  if (!replaced.isEmpty()) m_names.remove(replaced);
  m_grid.SetText(1, row, upper);
  m_grid.SetText(2, row, type.toUpper());
  m_names.insert(upper);
  // The empty row has just been filled, so a new one is put below it; Count and Names rely on the
  // last row being empty.
  if (row == m_grid.MaxRows()) m_grid.SetMaxRows(row + 1);
  if (m_database.isEmpty()) m_database = database;
  return Added::Added;
}

bool ExportObjectList::Delete(int row) {
  if (row <= 1 || row >= m_grid.MaxRows()) return false;
  // Taken out of the set first, as the name is read from the row about to go.
  m_names.remove(m_grid.Text(1, row).toUpper());
  m_grid.RemoveRows(row);
  // An emptied list takes its next object from any database.
  if (Count() == 0) m_database.clear();
  return true;
}

QStringList ExportObjectList::Names() const {
  QStringList names;
  for (int row = 2; row < m_grid.MaxRows(); ++row) names << m_grid.Text(1, row);
  return names;
}

QString ExportCountLabel(int count, bool afterAdd) {
  if (!afterAdd) return S(3725) + QString::number(count) + S(3726);
  if (count == 1) return S(3716) + QString::number(count) + S(3717);
  return S(3714) + QString::number(count) + S(3715);
}

// --- the path and the commands

QString ExportFilePath(const QString& directory, const QString& fileName) {
  // Without a directory the file name stands alone (the server's current directory),
  // rather than being put at the root.
  if (directory.isEmpty()) return QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
  return JoinServerPath(directory, fileName);
}

// 60 names give ADD 1 and ADD 2 with 25 each, then EXPORT 3 with the last 10. 50 names give two
// ADDs and an EXPORT 3 with an empty list, and no names a single EXPORT 1.
QStringList ExportCommands(const ExportRequest& r) {
  const QString path = QuoteNestedString(r.path);
  const QString word = r.overwrite ? QStringLiteral("REWRITE") : QStringLiteral("NOREWRITE");
  if (r.all) {
    return {QStringLiteral("Call JXF.Export('ALL', '', 1 , '") + path + QStringLiteral("' , '") + word +
            QStringLiteral("' , '") + QuoteNestedString(r.allDatabase) + QStringLiteral("')")};
  }
  QStringList commands;
  QString names;
  int batch = 1;
  for (int i = 0; i < r.names.size(); ++i) {
    names += QLatin1Char(' ') + QuoteNestedString(r.names.at(i));
    if ((i + 1) % kBatch != 0) continue;
    commands << QStringLiteral("Call JXF.Export('ADD', '") + names + QStringLiteral("', ") + QString::number(batch) +
                    QStringLiteral(" , '") + path + QStringLiteral("' , '") + word + QStringLiteral("')");
    names.clear();
    ++batch;
  }
  // Sent whatever is left over; of the commands built from names only this one carries the
  // database.
  commands << QStringLiteral("Call JXF.Export('EXPORT', '") + names + QStringLiteral("', ") + QString::number(batch) +
                  QStringLiteral(" , '") + path + QStringLiteral("' , '") + word + QStringLiteral("' , ' ") +
                  QuoteNestedString(r.database) + QStringLiteral("')");
  return commands;
}

// --- the outcome

bool ExportSucceeded(const QString& log) { return log.contains(QLatin1String("*SUCCESS"), Qt::CaseInsensitive); }

QStringList StrippedItems(const QString& log) {
  // ExportSucceeded accepts "*SUCCESS" anywhere, so a successful log can still have stripped
  // items: those where other text comes first.
  if (log.startsWith(QLatin1String("*SUCCESS"), Qt::CaseInsensitive)) return {};
  static const QString kBefore = QStringLiteral("Because ");
  static const QString kAfter = QStringLiteral(" was stripped");
  QStringList items;
  qsizetype from = 0;
  while (items.size() < kMaxStrippedItems) {
    const qsizetype start = log.indexOf(kBefore, from, Qt::CaseInsensitive);
    if (start < 0) break;
    const qsizetype end = log.indexOf(kAfter, start + kBefore.size(), Qt::CaseInsensitive);
    if (end < 0) break;
    items << log.mid(start + kBefore.size(), end - start - kBefore.size());
    // The search goes on behind the match, so each pass moves forward and the loop ends.
    from = end + kAfter.size();
  }
  return items;
}

QString ExportSuccessMessage(int written, int listed, const QString& log) {
  QString message = QString::number(written) + S(written == 1 ? 3733 : 3734);
  // 5 written for 3 listed gives extra 2 and the texts 3741 and 3742; 2 written for 1 listed gives
  // extra 1 and the texts 3735 and 3736.
  const int extra = written - listed;
  if (extra <= 0) {
    message += QLatin1Char('.');
  } else {
    const bool one = listed == 1;
    const int objectText = extra == 1 ? (one ? 3735 : 3737) : (one ? 3739 : 3741);
    const int dimensionText = extra == 1 ? (one ? 3736 : 3738) : (one ? 3740 : 3742);
    message += QStringLiteral(":  ") + QString::number(listed) + S(objectText) + QString::number(extra) +
               S(dimensionText);
  }
  const QStringList items = StrippedItems(log);
  if (!items.isEmpty()) {
    // StrippedItems stops at ten, so ten found may mean more: the items are then not named one by
    // one.
    const bool many = items.size() == kMaxStrippedItems;
    message += S(many ? 3743 : items.size() == 1 ? 3744 : 3745) + S(3746);
    if (!many) {
      for (const QString& item : items) message += item + QStringLiteral(", ");
    }
    message += S(3747);
  }
  return message;
}

// --- the export

ExportOutcome RunExport(const ExportRequest& request, const std::function<void()>& unload) {
  HourglassGuard hourglass;
  // Each return below is preceded by SetBusy(-1); a new way out needs it too.
  UI().SetBusy(0);
  const QStringList commands = ExportCommands(request);
  for (qsizetype i = 0; i < commands.size(); ++i) {
    if (!RunDirector(QString(), commands.at(i))) {
      UI().SetBusy(-1);
      return ExportOutcome::NotSent;
    }
    // Only the answers before the last command are tested here; the last one is judged by its log
    // below.
    if (i + 1 < commands.size() && g_Session.strValue.left(6) == QLatin1String("*ERROR"))
      ShowMessage(g_Session.strValue.mid(6), S(3728), MsgIcon::Exclamation);
  }
  const QString log = g_Session.strLogText;
  if (!ExportSucceeded(log)) {
    ShowMessage(log, S(3730), MsgIcon::Exclamation);
    UI().SetBusy(-1);
    return ExportOutcome::Failed;
  }
  // Put together before unload runs, so nothing done there can change the counts in it.
  const QString message = ExportSuccessMessage(g_Session.lValue, static_cast<int>(request.names.size()), log);
  if (unload) unload();
  UI().SetBusy(-1);
  ShowMessage(message, S(3729), MsgIcon::Information);
  return ExportOutcome::Exported;
}
