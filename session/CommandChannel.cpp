#include "CommandChannel.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QThread>
#include <algorithm>
#include <charconv>

#include "AppState.h"
#include "CommandText.h"
#include "IMdlink.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "TextLimits.h"
#include "UserInteraction.h"

namespace {

class BusyFlag {
 public:
  BusyFlag() { g_Exec.bBusy = true; }
  ~BusyFlag() { g_Exec.bBusy = false; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;
};

template <typename T>
QString NumberText(T value) {
  char digits[64];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  QString text = QString::fromLatin1(digits, result.ptr - digits);
  if (!text.startsWith(QLatin1Char('-'))) text.prepend(QLatin1Char(' '));
  return text;
}

}  // namespace

bool ServerExecute(const QString& command) {
  if (g_Exec.bBusy || g_Exec.bConnectionLost) return false;
  BusyFlag busy;
  IMdlink& md = Mdlink();
  QByteArray text = ToAnsi(command);
  if (g_Session.iServerVersion != 1) AnsiToOem(text);
  md.MdFree(g_Session.hResponse);
  ResetResponseState();
  g_Session.hResponse = md.MdServerExecute(g_Session.hSession, text.constData());
  if (g_Session.hResponse == 0) {
    g_Exec.bConnectionLost = true;
    g_Exec.iLostLoopLevel = QThread::currentThread()->loopLevel();
    return false;
  }
  if (!ReadResponseLog()) return false;
  if (md.MdResponseOutcome(g_Session.hResponse) != 0) return false;
  int blocks = md.MdResponseNumData(g_Session.hResponse);
  if (blocks > 0) {
    g_Session.iDataBlocks = blocks;
    return SelectDataBlock(1);
  }
  return true;
}

bool ConnectionLostInAction() { return g_Exec.bConnectionLost; }

void EndUserAction() { g_Exec.bConnectionLost = false; }

void InstallUserActionEnd() {
  static bool installed = false;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (installed || !dispatcher) return;
  installed = true;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] {
    if (g_Exec.bConnectionLost && QThread::currentThread()->loopLevel() <= g_Exec.iLostLoopLevel) EndUserAction();
  });
}

bool ReadResponseLog() {
  QByteArray& buffer = g_strLogBuffer;
  if (buffer.size() < session::kLogBufferLength) buffer.resize(session::kLogBufferLength, '\0');
  IMdlink& md = Mdlink();
  int rc = md.MdResponseLog(g_Session.hResponse, buffer.data(), static_cast<int>(buffer.size()));
  // A log longer than the buffer is read again into a larger one, so it arrives whole.
  while (rc == 4 && session::FilledBuffer(buffer) && buffer.size() < session::kMaxTextBuffer) {
    buffer.resize(std::min<qsizetype>(buffer.size() * 2, session::kMaxTextBuffer), '\0');
    rc = md.MdResponseLog(g_Session.hResponse, buffer.data(), static_cast<int>(buffer.size()));
  }
  if (rc == 4) {
    ShowMessage(GetResString(7802), QString(), MsgIcon::Information);
  } else if (rc != 0) {
    return false;
  }
  if (buffer.isEmpty() || buffer[0] == '\0') {
    g_Session.strLogText.clear();
    return true;
  }
  QByteArray log = buffer;
  CutAtNul(log);
  if (g_Session.iServerVersion != 1) OemToAnsi(log);
  g_Session.strLogText = FromAnsi(log);
  return true;
}

// The command as the Director's quoted argument: every ' written \'. A hyphen that ends a line
// is written \- as well: inside a literal "-" or "--" before a line end would stand for the
// line break alone, and the command would lose its continuation marks (the blank-separated
// argument lists join their arguments with them) and the hyphens its own literals keep.
QString DirectorArgument(const QString& command) {
  QString out;
  out.reserve(command.size() + 8);
  for (qsizetype i = 0; i < command.size(); ++i) {
    const QChar c = command[i];
    if (c == QLatin1Char('\'')) {
      out += QStringLiteral("\\'");
    } else if (c == QLatin1Char('-') && i + 1 < command.size() &&
               (command[i + 1] == QLatin1Char('\r') || command[i + 1] == QLatin1Char('\n'))) {
      out += QStringLiteral("\\-");
    } else {
      out += c;
    }
  }
  return out;
}

bool RunDirector(const QString& context, const QString& command) {
  UI().SetBusy(0);
  QString ctx = g_bGeneralMode ? QStringLiteral("LOCAL") : context;
  if (!g_bGeneralMode && ctx.isEmpty()) ctx = Services().GetSelectedContext ? Services().GetSelectedContext() : QString();
  // The context is an ordinary name ("LOCAL", "REMOTE", a location); quoting it only guards
  // the literal against a name with a quote in it.
  const QString text = QStringLiteral("Call VDL.Director('") + QuoteLiteral(ctx) + QStringLiteral("', '") +
                       DirectorArgument(command) + QStringLiteral("')");
  const bool reported = g_Exec.bConnectionLost;
  const bool ok = ServerExecute(text);
  if (!ok && !reported) ShowMessage(GetResString(7412), QString(), MsgIcon::Exclamation);
  UI().SetBusy(-1);
  return ok;
}

QVariant FetchValue(const QString& /*context*/, const QString& query) {
  if (!ServerExecute(QStringLiteral("fetch ") + query)) return QVariant();
  // A reply without a value has no type (the type code of an earlier value is not its own).
  if (g_Session.hData == 0) return QVariant();
  switch (g_Session.iValueType) {
    case 3: return QVariant::fromValue<short>(g_Session.bValue);
    case 4: return QVariant::fromValue<int>(g_Session.lValue);
    case 5: return QVariant::fromValue<float>(g_Session.sngValue);
    case 6: return QVariant::fromValue<double>(g_Session.dblValue);
    case 7: return QVariant(g_Session.strValue);
    default: return QVariant();
  }
}

namespace {

// Inside a literal the server reads "-" or "--" right before a line end as a line break,
// so a line's own trailing hyphens are escaped ("\-") to arrive as themselves.
QString EscapeHyphensAtLineEnds(const QString& quoted) {
  QString out;
  out.reserve(quoted.size() + 8);
  const qsizetype n = quoted.size();
  qsizetype i = 0;
  while (i < n) {
    if (quoted[i] != QLatin1Char('-')) {
      out += quoted[i++];
      continue;
    }
    qsizetype end = i;
    while (end < n && quoted[end] == QLatin1Char('-')) ++end;
    const bool atLineEnd = end < n && (quoted[end] == QLatin1Char('\r') || quoted[end] == QLatin1Char('\n'));
    for (; i < end; ++i) {
      if (atLineEnd) out += QLatin1Char('\\');
      out += QLatin1Char('-');
    }
  }
  return out;
}

}  // namespace

bool AssignServerText(const QString& text, const QString& variable) {
  QString value = ReplaceAll(text, QStringLiteral("\t"), QStringLiteral("     "));
  value = EscapeHyphensAtLineEnds(QuoteLiteral(value));
  value = ReplaceAll(value, QStringLiteral("\r\n"), QStringLiteral("-\n"));
  return ServerExecute(variable + QStringLiteral("='") + value + QStringLiteral("'"));
}

std::optional<QString> LoadProgramText(const QString& programName) {
  g_strCommand = QStringLiteral("Call vb.GetText('") + QuoteNestedString(programName) + QStringLiteral("')");
  if (!RunDirector(QString(), g_strCommand)) return std::nullopt;
  QString text;
  const int32_t lines = g_Session.lEdgeValues;
  for (int32_t i = 1; i <= lines; ++i) {
    if (!MoveToRow(static_cast<int>(i)) || !SelectField(1)) return std::nullopt;
    text += g_Session.strValue;
    if (i < lines) text += QStringLiteral("\r\n");
  }
  return text;
}

QVariant CurrentValueText() {
  switch (g_Session.iValueType) {
    case 3: return NumberText(static_cast<int>(g_Session.bValue));
    case 4: return NumberText(g_Session.lValue);
    case 5: return NumberText(g_Session.sngValue);
    case 6: return NumberText(g_Session.dblValue);
    case 7: return QVariant(g_Session.strValue);
    default: return QVariant();
  }
}
