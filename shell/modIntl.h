#pragma once
// Language-aware text measures and cuts. All four count characters, for every language
// code. A length or start they cannot work with (negative, or a start before 1) shows the
// function's error message and gives the fallback (0 or "").
#include <QString>

// The language code read at start-up from WIN.INI [Intl] sLanguage.
extern QString g_strLanguage;

int IntlLenB(const QString& text);
QString IntlLeftB(const QString& text, int length);
QString IntlRightB(const QString& text, int length);
// `length` characters from the 1-based position `start`; -1 = to the end of the text.
QString IntlMidB(const QString& text, int start, int length);
