#pragma once
// Text helpers shared by every window: case-insensitive search, counting, line joining
// and the base name of a server file.
#include <QString>
#include <QVariant>

// 1-based position of the first occurrence of `find` in `text`, ignoring case; 0 when
// `find` is empty, longer than `text`, or does not occur.
int InStrNoCase(const QString& text, const QString& find);

// Number of occurrences of `find` in `text`, case-sensitive, overlapping ones counted
// (each search starts one character after the previous hit). 0 for an empty `find`.
int CountOccurrences(const QString& text, const QString& find);

// Every CR LF pair replaced by one blank.
QString JoinLines(const QString& text);

// The file name of a server path without directory and extension: the text after the last
// "/" (all of it when there is none), cut before the first "." that follows.
QString ServerFileBaseName(const QString& path);

// `a` when a > b, else `b`; `a` when a < b, else `b`.
QVariant MaxValue(const QVariant& a, const QVariant& b);
QVariant MinValue(const QVariant& a, const QVariant& b);
