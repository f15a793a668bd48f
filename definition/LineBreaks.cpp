/*
 * Converts line ends between CR LF and LF in both directions.
 */
#include "LineBreaks.h"

namespace dfn {

QString BoxText(const QString& crlfText) { return QString(crlfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Going through BoxText first keeps an existing CR LF from turning into CR CR LF.
QString CrLfText(const QString& text) { return BoxText(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

}  // namespace dfn
