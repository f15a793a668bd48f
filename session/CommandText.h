#pragma once
// Quoting of values and texts for the command language, one level or two deep.
//
// One level: a quoted literal takes off one level of backslash escapes (\\ is \, \' is ').
// A Director call adds a level around its command, so a value inside a quoted argument of a
// Director command is written with QuoteNestedString, and RunDirector adds the outer level.
// Line breaks inside a literal are written with continuation hyphens.
#include <QString>
#include <QStringList>

// Every occurrence of find (exact case) replaced, left to right; an empty find changes nothing.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);

// A value inside a quoted argument of a Director command: \ as four backslashes, ' as \\'.
QString QuoteNestedString(const QString& value);
// The same value as a whole quoted argument: QuoteNestedString between single quotes.
QString QuoteNestedArgument(const QString& value);

// A multi-line text as a quoted argument: TAB as five blanks, CR as "--" CR, \ as \\, ' as \'.
QString QuoteTextBlock(const QString& text);

// A literal of a bare command or a fetch: \ as \\, ' as \'.
QString QuoteLiteral(const QString& value);

// Adds one argument to a parenthesised, blank-separated argument list of a server call. A
// value of type "TEXT" is quoted for a Director command; a TEXT argument with an empty value
// is made of lines (each line escaped, the lines joined by continuation hyphens; no lines
// when lines is nullptr). Any other type adds the value as it is.
QString AppendCallArgument(const QString& list, const QString& value, const QStringList* lines,
                           const QString& typeName);
