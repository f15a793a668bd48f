#pragma once
// The workstation's two code pages and the conversions between them.
//
// The "ANSI" code page is the one the administrator's own texts use: the workstation's
// character set, UTF-8 unless TOLVAR_ANSI_CODEPAGE names another. The "OEM" code page is
// the one of servers that want converted texts: CP850 unless TOLVAR_OEM_CODEPAGE names
// another. Names are those iconv knows ("UTF-8", "CP850", "CP1252", "ISO-8859-1", ...).
//
// As with the Windows conversions, a character the target code page lacks becomes '?'
// (one '?' per character, whatever its length in bytes), and so does a byte sequence that
// is not valid in the source code page. An unknown code-page name leaves the text as it is.
#include <string>
#include <string_view>

namespace platform {

std::string AnsiCodePage();
std::string OemCodePage();

// text from code page `from` to code page `to`.
std::string ConvertCodePage(std::string_view text, const std::string& from, const std::string& to);

// Whether ConvertCodePage(text, from, to) gives every ASCII text back as it is (the two
// pages share ASCII without shifts, or need no conversion), and whether a text is ASCII
// (every byte from 1 to 127): together they let a caller skip the conversion.
bool SharesAscii(const std::string& from, const std::string& to);
bool IsAscii(std::string_view text);

std::string AnsiToOem(std::string_view text);
std::string OemToAnsi(std::string_view text);

// Between UTF-8 (the form of the program's Unicode texts) and the ANSI code page.
std::string Utf8ToAnsi(std::string_view text);
std::string AnsiToUtf8(std::string_view text);

}  // namespace platform
