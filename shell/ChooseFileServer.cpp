/*
 * Asks the server about directories, files, drives and paths on behalf of the choosers. Listings
 * are built as command texts and sent with RunDirector; the reply is then read out of the shared
 * g_Session by stepping a cursor row by row and field by field. Path questions go through
 * FetchValue and come back as a value instead. Because every step leaves its result in g_Session,
 * a value has to be copied out before the next cursor call or command.
 */
#include "ChooseFileServer.h"

#include <QVariant>

#include "CommandChannel.h"
#include "CommandText.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"

namespace {

const QString kLocal = QStringLiteral("LOCAL");

QString Slashes(QString s) { return s.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// Sends a listing; true when it ran and answered no log. A log is shown.
bool RunListing(const QString& command) {
  // The result is kept aside so the log can be looked at first: a run that succeeded but left a
  // log still counts as failed. A failed run without a log returns false with no message.
  const bool ran = RunDirector(kLocal, command);
  if (!g_Session.strLogText.isEmpty()) {
    ShowMessage(g_Session.strLogText, QString(), MsgIcon::Exclamation);
    return false;
  }
  return ran;
}

}  // namespace

QString DirectoryListingCommand(const QString& dir) {
  return QStringLiteral("call rvu.GetRemFiles('") + QuoteNestedString(ListingDirectory(dir)) +
         QStringLiteral("', 'DIRECTORY')");
}

// Directory and pattern are quoted separately and stand side by side with only a blank between
// them, no comma. Backslashes become slashes before quoting, so C:\data is quoted as C:/data.
QString FileListingCommand(const QString& dir, const QString& pattern) {
  return QStringLiteral("call rvu.GetRemFiles('") + QuoteNestedString(Slashes(dir)) + QStringLiteral("' '") +
         QuoteNestedString(pattern) + QStringLiteral("')");
}

QString ChdirCommand(const QString& dir) {
  return QStringLiteral("chdir '") + QuoteNestedString(Slashes(dir)) + QStringLiteral("'");
}

// The question is an expression to fetch, not a command to run, so the path is quoted with
// QuoteLiteral and not QuoteNestedString.
QString FileQuery(const QString& path, bool directoryQuestion) {
  return QStringLiteral("filequery('") + QuoteLiteral(path) +
         (directoryQuestion ? QStringLiteral("', DIR)") : QStringLiteral("', exists)"));
}

bool ListRemoteDirectory(const QString& dir, QList<DirectoryRow>& rows) {
  if (!RunListing(DirectoryListingCommand(dir))) return false;
  // Rows are gathered in a local list and handed over at the end, so the caller's list keeps its
  // old content when the listing fails.
  QList<DirectoryRow> read;
  // Rows count from 1 to lEdgeValues. With no rows the loop is skipped, and the result is an empty
  // list and true.
  for (int32_t r = 1; r <= g_Session.lEdgeValues; ++r) {
    ReadEdgeValue(r);
    MoveToRow(static_cast<int>(r));
    SelectField(1);
    DirectoryRow row;
    // The name is copied before field 2 is selected, since both fields are read through g_Session.
    row.name = g_Session.strValue;
    SelectField(2);
    row.level = static_cast<int>(g_Session.lValue);
    read << row;
  }
  rows = read;
  return true;
}

bool ListRemoteFileNames(const QString& dir, const QString& pattern, QStringList& names) {
  if (!RunListing(FileListingCommand(dir, pattern))) return false;
  QStringList read;
  for (int32_t r = 1; r <= g_Session.lEdgeValues; ++r) {
    ReadEdgeValue(r);
    MoveToRow(static_cast<int>(r));
    SelectField(1);
    read << g_Session.strValue;
  }
  names = read;
  return true;
}

void ServerChdir(const QString& dir) {
  RunDirector(kLocal, ChdirCommand(dir));
  // Sent whatever became of the chdir; neither result is reported to the caller.
  RunDirector(kLocal, QStringLiteral("call vdl.setdrives"));
}

QStringList ServerDrives() {
  QStringList drives;
  if (!RunDirector(kLocal, QStringLiteral("call vdl.GetDrives"))) return drives;
  SelectDataBlock(1);
  for (int32_t r = 1; r <= g_Session.lEdgeValues; ++r) {
    MoveToRow(static_cast<int>(r));
    SelectField(1);
    drives << g_Session.strValue.toLower();
  }
  return drives;
}

PathAnswer AskRemotePath(const QString& path, bool directoryQuestion) {
  const QVariant answer = FetchValue(QStringLiteral("REMOTE"), FileQuery(path, directoryQuestion));
  // An invalid answer means the question failed. Otherwise a nonzero number is Yes, so 1 gives Yes
  // and 0 gives No; text that is not a number converts to 0 and gives No.
  if (!answer.isValid()) return PathAnswer::Failed;
  return answer.toDouble() != 0.0 ? PathAnswer::Yes : PathAnswer::No;
}

void ShowRemoteFailure() {
  // The log belongs to the last command, so call this before anything else is sent. A log of
  // blanks alone counts as empty and string 7412 is shown.
  const QString log = g_Session.strLogText.trimmed();
  ShowMessage(log.isEmpty() ? GetResString(7412) : log, QString(), MsgIcon::Exclamation);
}

QString ServerStartDirectory(bool unixServer) {
  const QVariant v = FetchValue(kLocal, unixServer ? QStringLiteral("sysvar('HOME')") : QStringLiteral("sysvar('ltvpath')"));
  const QString dir = v.isValid() ? v.toString() : QString();
  // A failed fetch and an empty value both end here as "/".
  return dir.isEmpty() ? QStringLiteral("/") : dir;
}
