/*
 * Reads a hierarchy's levels from the server and writes their descriptions back through Director
 * commands. The dimension comes from g_HierState, the hierarchy from the caller, and replies are
 * read out of g_Session, so a reply must be used before the next command runs. Descriptions travel
 * as one joined text, which is why the separator may not occur inside one of them.
 */
#include "frmLvlRules.h"

#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnState.h"
#include "DfnValuesTab.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "TextHelpers.h"
#include "UserInteraction.h"

namespace {

const QString kSeparator = QStringLiteral(">>>");

}  // namespace

// Returns an empty list when the command fails, when the reply has fewer than three blocks or when
// block 3 cannot be selected; the caller cannot tell these from a hierarchy without levels.
std::vector<LevelRow> LoadLevels(const QString& hierarchy) {
  std::vector<LevelRow> rows;
  const bool ran = RunDirector(QString(), QStringLiteral("Call vdl.HierGetInfo('") +
                                              QuoteNestedString(g_HierState.strDimension) + QStringLiteral("','") +
                                              QuoteNestedString(hierarchy) + QStringLiteral("')"));
  if (!ran || g_Session.iDataBlocks < 3 || !SelectDataBlock(3)) return rows;
  const int32_t n = g_Session.lEdgeValues;
  for (int32_t i = 1; i <= n; ++i) {
    // Rows count from 1, and the cursor must move before the edge value and the current value are
    // read.
    MoveToRow(i);
    rows.push_back(LevelRow{g_Session.strEdgeValue, CurrentValueText().toString()});
  }
  return rows;
}

QString LevelsCommand(const QString& dimension, const QString& hierarchy, const QStringList& descriptions) {
  QString joined;
  // The separator follows each description, the last one too: "Year" and "Month" become
  // "Year>>>Month>>>". An empty description still leaves its separator, so the positions after it
  // do not shift.
  for (const QString& d : descriptions) joined += QuoteNestedString(d) + kSeparator;
  return QStringLiteral("Call vdl.HierMnt(7,'") + QuoteNestedString(dimension) + QStringLiteral("','") +
         QuoteNestedString(hierarchy) + QStringLiteral("','") + joined + QStringLiteral("')");
}

bool SaveLevels(const QString& hierarchy, const QStringList& descriptions) {
  // Checked before anything is sent: a ">>>" typed into one description would split it in two and
  // shift those of the later levels.
  for (const QString& d : descriptions)
    if (d.contains(kSeparator)) {
      UI().MessageBox(GetResString(4407), GetResString(4401), MsgIcon::Exclamation, MsgButtons::Ok);
      return false;
    }
  HourglassGuard hourglass;
  UI().ShowStatus(GetResString(4406));
  const bool ran = RunDirector(QString(), LevelsCommand(g_HierState.strDimension, hierarchy, descriptions));
  UI().ShowStatus(QStringLiteral("OFF"));
  return dfn::ServerAccepted(ran, 4401);
}
