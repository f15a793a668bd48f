#pragma once
// Line breaks between the texts the rules hold (lines ended by CR LF) and the texts of the
// windows' multi-line boxes (lines ended by LF).
#include <QString>

namespace dfn {

// A held text as a box shows it: each CR LF as LF.
QString BoxText(const QString& crlfText);
// A text with LF or CR LF line ends as the rules hold it: each line ended by CR LF.
QString CrLfText(const QString& text);

}  // namespace dfn
