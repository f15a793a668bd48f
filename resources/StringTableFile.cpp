/*
 * Turns the text form of the string table into C++ source in two steps. ParseStringTable splits
 * the file into lines, has ParseEntryLine check and decode each one, and itself checks the order
 * of ids between lines. TableSource then writes the entries as an array, with Utf16Literal
 * producing each text and its length. NextCodePoint serves both steps, so the writer decodes by
 * the same rules that the parser validated with.
 */
#include "StringTableFile.h"

#include <cstdio>

namespace strtable {

namespace {

// Decodes the UTF-8 character at s[i] and moves i past it. False for a malformed, overlong
// or surrogate sequence and for a value above U+10FFFF.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t extra = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1F;
    extra = 1;
    // The smallest value that needs two bytes. C0 AF would decode to 0x2F, which is below it, and
    // is refused as overlong.
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0F;
    extra = 2;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    cp = lead & 0x07;
    extra = 3;
    min = 0x10000;
  } else {
    return false;
  }
  // The caller must pass i below s.size(), or this subtraction would wrap around.
  if (s.size() - i - 1 < extra) return false;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: C3 A9 starts as 3, then gives (3 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (c & 0x3F);
  }
  if (extra > 0 && cp < min) return false;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  // Only success moves i; after a failure the caller must advance or stop by itself.
  i += extra + 1;
  return true;
}

bool IsValidUtf8(std::string_view s) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < s.size();)
    if (!NextCodePoint(s, i, cp)) return false;
  return true;
}

// Parses one entry line into entry; returns the fault, or "" when the line is sound.
std::string ParseEntryLine(std::string_view line, Entry& entry) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return "no tab between id and text";
  const std::string_view id = line.substr(0, tab);
  // At most four characters keep value at 9999 or less, so the sum below cannot overflow. Shorter
  // numbers pass here and fail the range check.
  if (id.empty() || id.size() > 4) return "the id must be a number of 4 digits";
  int value = 0;
  for (char c : id) {
    if (c < '0' || c > '9') return "the id must be a number of 4 digits";
    value = value * 10 + (c - '0');
  }
  if (value < kFirstId || value > kLastId)
    return "id " + std::string(id) + " lies outside " + std::to_string(kFirstId) + "-" +
           std::to_string(kLastId);
  entry.id = value;
  entry.text.clear();
  const std::string_view raw = line.substr(tab + 1);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\\') {
      if (i + 1 == raw.size()) return "a backslash ends the text (write \\\\ for one)";
      const char next = raw[++i];
      if (next == 't') entry.text += '\t';
      else if (next == 'n') entry.text += '\n';
      else if (next == '\\') entry.text += '\\';
      else return std::string("unknown escape \\") + next;
    } else if (c == '\t') {
      return "a tab inside the text (write \\t)";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return "a control character inside the text";
    } else {
      entry.text += c;
    }
  }
  // Bytes from 0x80 up pass the loop unchecked and are validated here as whole sequences.
  if (!IsValidUtf8(entry.text)) return "the text is not UTF-8";
  return {};
}

}  // namespace

ParseResult ParseStringTable(std::string_view file) {
  ParseResult result;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < file.size()) {
    std::size_t end = file.find('\n', pos);
    // The last line may lack a line feed; pos then ends up past the file size, which ends the
    // loop.
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so errorLine matches what an editor
    // shows.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    Entry entry;
    std::string fault = ParseEntryLine(line, entry);
    // Comparing with the last entry is enough, as those before it already ascend. A line that has
    // a fault of its own keeps that message.
    if (fault.empty() && !result.entries.empty() && entry.id <= result.entries.back().id) {
      const int previous = result.entries.back().id;
      fault = entry.id == previous
                  ? "id " + std::to_string(entry.id) + " appears twice"
                  : "id " + std::to_string(entry.id) + " follows " + std::to_string(previous) +
                        " (the ids must ascend)";
    }
    if (!fault.empty()) {
      // A refused table returns no entries, not even the sound ones before the fault.
      result.entries.clear();
      result.errorLine = lineNo;
      result.error = fault;
      return result;
    }
    result.entries.push_back(std::move(entry));
  }
  return result;
}

std::string Utf16Literal(std::string_view utf8, std::size_t* units) {
  std::string out = "u\"";
  std::size_t count = 0;
  char buffer[16];
  char32_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (!NextCodePoint(utf8, i, cp)) {  // the parser lets no such text through
      cp = 0xFFFD;
      ++i;
    }
    // UTF-16 stores characters above U+FFFF as a surrogate pair, so U+1D11E counts as 2 units.
    count += cp > 0xFFFF ? 2 : 1;
    if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '?') {
      out += "\\?";  // no "??x" sequence in the generated source
    } else if (cp >= 0x20 && cp < 0x7F) {
      out += static_cast<char>(cp);
    } else if (cp < 0x80) {
      // An octal escape ends after three digits, so a digit that follows in the text is not drawn
      // into it, as it would be with \x.
      std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(cp));
      out += buffer;
    } else if (cp <= 0xFFFF) {
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(cp));
      out += buffer;
    } else {
      std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(cp));
      out += buffer;
    }
  }
  out += '"';
  if (units) *units = count;
  return out;
}

// Needs at least one entry, since the generated array takes its size from its initializer. The
// order is kept as given, and the lookup in ResStrings.cpp relies on it ascending.
std::string TableSource(const std::vector<Entry>& entries) {
  std::string out =
      "// Generated from strings.tsv by tolvar_strgen at build time; edit strings.tsv instead.\n"
      "#include \"ResStringTable.h\"\n\n"
      "namespace resources_detail {\n\n"
      "const ResEntry kResEntries[] = {\n";
  for (const Entry& e : entries) {
    std::size_t units = 0;
    const std::string literal = Utf16Literal(e.text, &units);
    out += "    {" + std::to_string(e.id) + ", " + literal + ", " + std::to_string(units) + "},\n";
  }
  out +=
      "};\n\n"
      "const std::size_t kResEntryCount = sizeof(kResEntries) / sizeof(kResEntries[0]);\n\n"
      "}  // namespace resources_detail\n";
  return out;
}

}  // namespace strtable
