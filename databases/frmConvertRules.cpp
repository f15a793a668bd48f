/*
 * Holds the rules of the conversion form as free functions and runs the conversion itself.
 * RunConversion builds the command text, sends it, reads the log from the session and decides
 * whether to ask the user and send it once more. The form calls the small predicates to set its
 * controls.
 */
#include "frmConvertRules.h"

#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace {

QString S(int id) { return GetResString(id); }

// Turns C:\data\a.db into C:/data/a.db before quoting it, so no backslash of the path reaches the
// command.
QString PathArgument(const QString& path) {
  return QuoteNestedString(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// The log without the line end the server gives each message.
QString Trimmed(QString log) {
  while (log.endsWith(QLatin1Char('\n')) || log.endsWith(QLatin1Char('\r'))) log.chop(1);
  return log;
}

}  // namespace

QString ApplicationCode(ConvertApplication app) {
  switch (app) {
    case ConvertApplication::TolvarDwq: return QStringLiteral("DWQ");
    case ConvertApplication::Orvanta: return QStringLiteral("ORV");
    case ConvertApplication::Brantic: break;
  }
  return QStringLiteral("RV");
}

bool UsesCatalog(ConvertApplication app) { return app == ConvertApplication::TolvarDwq; }
bool UsesPersonal(ConvertApplication app) { return app != ConvertApplication::Orvanta; }

bool ConvertEnabled(ConvertApplication app, const QString& data, const QString& catalog, const QString& personal) {
  if (app == ConvertApplication::TolvarDwq) return !data.isEmpty() && !catalog.isEmpty() && !personal.isEmpty();
  // Only the data path is demanded here. Brantic also has a personal path, but it may stay empty.
  return !data.isEmpty();
}

QString ConvertCommand(ConvertApplication app, bool check, const QString& data, const QString& catalog,
                       const QString& personal) {
  return QStringLiteral("CALL VDL.APPCVT('") + ApplicationCode(app) + QStringLiteral("', ") +
         (check ? QStringLiteral("YES") : QStringLiteral("NO")) + QStringLiteral(",'") + PathArgument(data) +
         QStringLiteral("','") + PathArgument(catalog) + QStringLiteral("','") + PathArgument(personal) +
         QStringLiteral("')");
}

QString RunConversion(ConvertApplication app, const QString& data, const QString& catalog, const QString& personal) {
  QString results;
  {
    // The inner block ends the guard's life before the browser is refreshed below.
    HourglassGuard hourglass;
    UI().SetBusy(0);
    UI().ShowStatus(S(2418));
    bool check = true;
    while (true) {
      RunDirector(QString(), ConvertCommand(app, check, data, catalog, personal));
      const QString log = g_Session.strLogText;
      // The trimmed text serves only for the comparison; the result keeps the log as it came. On
      // the second pass check is false, so this branch is taken whatever the answer, and the loop
      // ends after two requests at most.
      if (Trimmed(log) != QLatin1String("FILEVERSION") || !check) {
        results = log;
        break;
      }
      const QString shownPath = QString(data).replace(QLatin1Char('\\'), QLatin1Char('/'));
      if (UI().MessageBox(S(2415) + shownPath + S(2416), S(2417), MsgIcon::Question, MsgButtons::YesNo) !=
          MsgAnswer::Yes)
        break;
      check = false;
    }
    // Both ways out of the loop, a result or a No, come through here, so the busy state and status
    // text are reset in either case.
    UI().SetBusy(-1);
    UI().ShowStatus(QString());
  }
  if (IsViewChecked(BrowserView::UserVisible) || IsViewChecked(BrowserView::SearchResults)) RefreshBrowserView();
  return results;
}
