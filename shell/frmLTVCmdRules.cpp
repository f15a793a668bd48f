/*
 * Cuts typed command text into Director calls and reshapes the replies, and separately routes
 * reads and writes of the link items to registered callbacks. Execution works through g_strCommand
 * and g_Session; the link works through the single optional held by Items(), so offering nothing
 * makes later reads and writes fail.
 */
#include "frmLTVCmdRules.h"

#include "AppState.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "SessionState.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

std::optional<CommandResultItems>& Items() {
  static std::optional<CommandResultItems> items;
  return items;
}

// Line ends of a server log (LF) as the results box keeps them (CR LF).
QString AsCrLf(const QString& text) {
  // CR LF pairs become LF first; otherwise the second replacement would turn them into CR CR LF.
  QString out = ReplaceAll(text, kCrLf, QStringLiteral("\n"));
  return ReplaceAll(out, QStringLiteral("\n"), kCrLf);
}

}  // namespace

bool CommandTextGrowsPastLimit(qsizetype before, qsizetype after) {
  return after > kMaxCommandTextChars && after > before;
}

QStringList CommandPieces(const QString& text) { return text.split(kCrLf); }

QString AppendedResults(const QString& results, const QString& text) {
  // With 29,990 characters kept and 100 added, room is 29,900 and the oldest 90 go. The floor of 0
  // matters because right() returns the whole string for a negative count.
  const qsizetype room = qMax<qsizetype>(0, kMaxCommandResultChars - text.size());
  return results.right(room) + text.right(kMaxCommandResultChars) + kCrLf;
}

void ExecuteCommandText(const QString& text, const std::function<void(const QString& log)>& append) {
  for (const QString& piece : CommandPieces(text)) {
    g_strCommand = ReplaceAll(piece, QStringLiteral("\\"), QStringLiteral("\\\\"));
    RunDirector(QStringLiteral("LOCAL"), g_strCommand);
    append(AsCrLf(g_Session.strLogText));
  }
}

void OfferCommandResultItems(std::optional<CommandResultItems> items) { Items() = std::move(items); }

bool PokeCommandResult(const QString& topic, const QString& item, const QString& text) {
  if (!Items() || topic != QLatin1String(kCommandResultTopic) || item != QLatin1String("txtZOutput")) return false;
  if (!Items()->poke) return false;
  Items()->poke(text);
  return true;
}

std::optional<QString> RequestCommandResult(const QString& topic, const QString& item) {
  if (!Items() || topic != QLatin1String(kCommandResultTopic)) return std::nullopt;
  if (item == QLatin1String("txtLTVResult") && Items()->request) return Items()->request();
  return std::nullopt;
}
