/*
 * Asks the server short questions through FetchValue and turns the answers into a warning or a yes
 * or no. A fetch without an answer counts as empty text or as no.
 */
#include "SharedChecks.h"

#include <QStringList>
#include <QVariant>
#include <dlfcn.h>

#include "CommandChannel.h"
#include "ResStrings.h"
#include "ShellServices.h"
#include "UserInteraction.h"

namespace {
QString TextOf(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }
}  // namespace

void WarnFormulaDependencies(const QString& formula) {
  const QString database = SelectedDatabase();
  const QString text = formula.toUpper();
  const QString holder = TextOf(FetchValue(QString(), QStringLiteral("OBJ(DATABASE 'kelmap')")));
  // The comparison is exact, including case.
  if (holder != database) return;
  static const QStringList kFunctions = {"CUMSUM",        "LAG",       "LAGABSPCT", "LAGDIF",
                                         "LAGPCT",        "LEAD",      "MOVINGAVERAGE", "MOVINGMAX",
                                         "MOVINGMIN",     "MOVINGTOTAL", "QUAL"};
  for (const QString& f : kFunctions) {
    // A plain substring search on the upper-cased text, so LAG also finds LAGDIF. The first hit
    // ends the loop, giving one message at most.
    if (text.contains(f)) {
      ShowMessage(GetResString(7430), QString(), MsgIcon::Exclamation);
      return;
    }
  }
}

bool OdbcDriverManagerPresent() {
  for (const char* name : {"libodbc.so.2", "libodbc.so"}) {
    // Only presence matters, so the handle is closed at once.
    if (void* h = dlopen(name, RTLD_LAZY | RTLD_LOCAL)) {
      dlclose(h);
      return true;
    }
  }
  return false;
}

bool IsSqlEnabled(const std::function<bool()>& odbcPresent) {
  const QString shver = TextOf(FetchValue(QString(), QStringLiteral("TV_GETENV ('SHVER')")));
  // The library is looked for only when the server answers LT5.
  if (shver == QStringLiteral("LT5") && !(odbcPresent ? odbcPresent() : OdbcDriverManagerPresent())) return false;
  const QVariant enable = FetchValue(QString(), QStringLiteral("TV_GETENV ('ENABLESQL')"));
  if (!enable.isValid()) return false;
  bool numeric = false;
  const double n = enable.toDouble(&numeric);
  // "1" gives true and "0" false; text that is no number, such as "YES", counts as true.
  if (numeric) return n != 0;
  return !enable.toString().trimmed().isEmpty() && enable.toString().trimmed() != QStringLiteral("0");
}
