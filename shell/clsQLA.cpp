/*
 * Reads the tool's settings from an INI section into a settings object and starts the tool's
 * program from the path found there. Read fetches one value as text, LeadingNumber turns the flag
 * texts into numbers, and the constructor combines the results. QLA builds the shared object on
 * its first call, so a later change to the INI file is not seen until ReleaseQLA drops the object
 * and QLA is called again.
 */
#include "clsQLA.h"

#include "ProgramStart.h"
#include "Profile.h"
#include "ResStrings.h"
#include "StartUp.h"
#include "UserInteraction.h"

std::unique_ptr<clsQLA> g_objQLA;

namespace {
QString Read(const QString& file, const char* key, std::size_t buffer) {
  return QString::fromStdString(
      platform::win::GetPrivateProfileString("Quillon Administrator", key, "", buffer, file.toStdString()));
}
}  // namespace

double LeadingNumber(const QString& text) {
  // Blanks anywhere in the number are skipped; &H and &O give hexadecimal and octal numbers.
  QString s;
  for (QChar c : text)
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) s += c;
  if (s.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive) || s.startsWith(QStringLiteral("&O"), Qt::CaseInsensitive)) {
    const int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
    // Reading stops at the first character that is not a digit of the base: &O178 keeps 17 and
    // gives 15. A bare &H leaves no digits, so the conversion fails and the result is 0.
    qsizetype n = 2;
    while (n < s.size()) {
      bool ok = false;
      QString(s[n]).toInt(&ok, base);
      if (!ok) break;
      ++n;
    }
    bool ok = false;
    const qlonglong v = s.mid(2, n - 2).toLongLong(&ok, base);
    return ok ? static_cast<double>(v) : 0.0;
  }
  qsizetype n = 0;
  if (n < s.size() && (s[n] == QLatin1Char('+') || s[n] == QLatin1Char('-'))) ++n;
  const qsizetype digitsFrom = n;
  while (n < s.size() && s[n].isDigit() && s[n].unicode() < 128) ++n;
  if (n < s.size() && s[n] == QLatin1Char('.')) {
    ++n;
    while (n < s.size() && s[n].isDigit() && s[n].unicode() < 128) ++n;
  }
  // A sign or a point without any digit is not a number.
  if (n == digitsFrom || (n == digitsFrom + 1 && s[digitsFrom] == QLatin1Char('.'))) return 0.0;
  qsizetype end = n;
  if (n < s.size() && (s[n] == QLatin1Char('E') || s[n] == QLatin1Char('e') || s[n] == QLatin1Char('D') ||
                       s[n] == QLatin1Char('d'))) {
    qsizetype e = n + 1;
    if (e < s.size() && (s[e] == QLatin1Char('+') || s[e] == QLatin1Char('-'))) ++e;
    const qsizetype expDigits = e;
    while (e < s.size() && s[e].isDigit() && s[e].unicode() < 128) ++e;
    // The exponent counts only when digits follow its letter: "1 2D2x" is cut to 12D2 and gives
    // 1200, while "5E+" gives 5.
    if (e > expDigits) end = e;
  }
  QString number = s.left(end);
  number.replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('e'));
  bool ok = false;
  const double v = number.toDouble(&ok);
  return ok ? v : 0.0;
}

clsQLA::clsQLA() : clsQLA(ZadminIniPath()) {}

clsQLA::clsQLA(const QString& iniFile) {
  m_bInUse = LeadingNumber(Read(iniFile, "InUse", 10)) != 0;
  m_strExePath = Read(iniFile, "ExePath", 200);
  // Must follow the reading of InUse, since it overrides that flag.
  if (!m_strExePath.toUpper().contains(QStringLiteral("QLATOOL.EXE"))) m_bInUse = false;
  m_bCreateNewDB = LeadingNumber(Read(iniFile, "CreateNewDB", 10)) != 0;
}

clsQLA& QLA() {
  if (!g_objQLA) g_objQLA = std::make_unique<clsQLA>();
  return *g_objQLA;
}

void ReleaseQLA() { g_objQLA.reset(); }

bool StartQlaTool() {
  const QString path = QLA().m_strExePath;
  if (platform::win::StartProgram(path, {})) return true;
  ShowMessage(GetResString(5899) + QStringLiteral("(") + path + QStringLiteral(")"), QString(), MsgIcon::Exclamation);
  return false;
}
