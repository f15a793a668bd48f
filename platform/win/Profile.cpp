/*
 * Reads and edits INI files as a list of lines, so that whatever a change does not touch is
 * written back byte for byte. Each call resolves the path, loads the file afresh into an
 * IniDocument and works on that; nothing is cached between calls. Reads copy values out of the
 * document, while writes and deletes go through Rewrite, which applies one change in memory and
 * replaces the file only if the text differs.
 */
#include "Profile.h"

#include "AsciiCase.h"
#include "AtomicWrite.h"
#include "StandInRoot.h"
#include "WholeFile.h"

#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::win {

namespace {

constexpr std::size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the caller's characters, so the result is valid only as long as they are.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Removes one pair only, and only if both ends match. The length check keeps a lone quote from
// serving as both ends.
std::string_view StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v.remove_prefix(1);
    v.remove_suffix(1);
  }
  return v;
}

// A buffer of 5 turns "abcdef" into "abcd". Size 0 needs its own case because 0 - 1 would wrap to
// the largest size and keep the whole string.
std::string Cut(std::string_view s, std::size_t bufferSize) {
  if (bufferSize == 0) return {};
  return std::string(s.substr(0, bufferSize - 1));
}

// The line end is kept per line, so a file with mixed line ends survives a rewrite.
struct Line {
  std::string text;  // without its line end
  std::string eol;   // "\r\n", "\n", or "" for a last line without one
};

enum class Kind { Other, Section, Key };

// The views point into the string given to Classify and must not be used after that string changes
// or goes away.
struct Classified {
  Kind kind = Kind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed, quotes kept
  std::size_t valueStart = 0;  // offset in the line where the value (after blanks) starts
};

// Sorts a line by its first non-blank character, then by its first "=". For "Name =  x" the name
// is "Name", valueStart is 8 and the value is "x". Later "=" signs belong to the value, and so
// does a ";" after it, since only a line that starts with ";" is a comment.
Classified Classify(const std::string& text) {
  Classified c;
  std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return c;
  if (t.front() == '[') {
    std::string_view inner = t.substr(1);
    std::size_t close = inner.find(']');
    // A header without its closing bracket still counts, with the rest of the line as its name;
    // text after the bracket is ignored.
    if (close != npos) inner = inner.substr(0, close);
    c.kind = Kind::Section;
    c.name = Trim(inner);
    return c;
  }
  std::size_t eq = text.find('=');
  if (eq == npos) return c;
  c.kind = Kind::Key;
  c.name = Trim(std::string_view(text).substr(0, eq));
  std::size_t vs = eq + 1;
  while (vs < text.size() && IsBlank(text[vs])) ++vs;
  c.valueStart = vs;
  c.value = Trim(std::string_view(text).substr(vs));
  return c;
}

// Holds the file as lines in file order and classifies them again on each lookup, so there is no
// index to keep in step with edits. Section and key names need not be unique in the file; lookups
// settle on the first match.
class IniDocument {
 public:
  enum class Source { Missing, Read, Unreadable };

  // Tells the caller through source why a document is empty: readers may treat a missing and an
  // unreadable file alike, but Rewrite must not.
  static IniDocument Load(const fs::path& file, Source& source) {
    IniDocument doc;
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (!fs::exists(st)) {
      source = Source::Missing;
      return doc;
    }
    // Set ahead of the checks, so each early return below reports failure; it becomes Read only
    // once the content is there.
    source = Source::Unreadable;
    if (!fs::is_regular_file(st)) return doc;
    const std::optional<std::string> read = platform::ReadWholeFile(file);
    if (!read) return doc;
    const std::string& all = *read;
    source = Source::Read;
    std::size_t pos = 0;
    // "a\r\nb" gives the line "a" ending in "\r\n" and the line "b" with no ending. A final line
    // break does not produce an extra empty line.
    while (pos < all.size()) {
      std::size_t nl = all.find('\n', pos);
      Line line;
      if (nl == npos) {
        line.text = all.substr(pos);
        pos = all.size();
      } else {
        std::size_t end = nl;
        line.eol = "\n";
        // The position check keeps an empty first line from reading before the start of the text.
        if (end > pos && all[end - 1] == '\r') {
          --end;
          line.eol = "\r\n";
        }
        line.text = all.substr(pos, end - pos);
        pos = nl + 1;
      }
      // The first line end found in the file becomes the style for lines added later.
      if (doc.eol_.empty() && !line.eol.empty()) doc.eol_ = line.eol;
      doc.lines_.push_back(std::move(line));
    }
    return doc;
  }

  // Index of the first header of `section`, or npos.
  std::size_t FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      Classified c = Classify(lines_[i].text);
      if (c.kind == Kind::Section && EqualsNoCase(c.name, section)) return i;
    }
    return npos;
  }

  // One past the last line that belongs to the section whose header is at `header`.
  std::size_t SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && Classify(lines_[i].text).kind != Kind::Section) ++i;
    return i;
  }

  // Stops at the section's end, so the same key in a later section is not found by mistake.
  std::size_t FindKey(std::size_t header, std::string_view key) const {
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
      Classified c = Classify(lines_[i].text);
      if (c.kind == Kind::Key && EqualsNoCase(c.name, key)) return i;
    }
    return npos;
  }

  // Returns nothing only when the section or key is absent; a key with nothing after "=" gives an
  // empty string, so the default does not replace it.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const {
    std::size_t header = FindSection(section);
    if (header == npos) return std::nullopt;
    std::size_t k = FindKey(header, key);
    if (k == npos) return std::nullopt;
    return std::string(StripQuotes(Classify(lines_[k].text).value));
  }

  std::vector<std::pair<std::string, std::string>> Section(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t header = FindSection(section);
    if (header == npos) return out;
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
      Classified c = Classify(lines_[i].text);
      if (c.kind != Kind::Key) continue;
      bool seen = false;
      // Keeps the first of repeated keys, so the list agrees with what Value returns for each
      // name.
      for (const auto& kv : out) seen = seen || EqualsNoCase(kv.first, c.name);
      if (!seen) out.emplace_back(std::string(c.name), std::string(StripQuotes(c.value)));
    }
    return out;
  }

  // Changes the key's line if there is one, otherwise adds a line to the section, otherwise adds
  // header and key at the end of the file. Names and value are written as given, so callers must
  // have validated them.
  void Set(std::string_view section, std::string_view key, std::string_view value) {
    std::size_t header = FindSection(section);
    if (header == npos) {
      Append("[" + std::string(section) + "]");
      Append(std::string(key) + "=" + std::string(value));
      return;
    }
    std::size_t k = FindKey(header, key);
    if (k != npos) {
      Line& line = lines_[k];
      // Keep the key's spelling and the spacing around "="; only the value changes.
      line.text = line.text.substr(0, Classify(line.text).valueStart) + std::string(value);
      return;
    }
    // A new key goes after the section's last non-blank line.
    std::size_t at = header + 1;
    // For "[A]", "x=1", a blank line and "[B]" at indexes 0 to 3, the new key goes in at 2, ahead
    // of the blank line that separates the sections. In an empty section it follows the header
    // directly.
    for (std::size_t i = header + 1; i < SectionEnd(header); ++i)
      if (!Trim(lines_[i].text).empty()) at = i + 1;
    Insert(at, std::string(key) + "=" + std::string(value));
  }

  void RemoveKey(std::string_view section, std::string_view key) {
    std::size_t header = FindSection(section);
    if (header == npos) return;
    std::size_t k = FindKey(header, key);
    if (k != npos) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(k));
  }

  // Since the end index is exclusive, the next section's header stays; comments and blank lines in
  // between go with the section.
  void RemoveSection(std::string_view section) {
    std::size_t header = FindSection(section);
    if (header == npos) return;
    std::size_t end = SectionEnd(header);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header), lines_.begin() + static_cast<std::ptrdiff_t>(end));
  }

  // For an unchanged document this gives exactly the text that was loaded, which Rewrite relies on
  // to detect a change.
  std::string Text() const {
    std::string out;
    for (const Line& l : lines_) out += l.text + l.eol;
    return out;
  }

 private:
  // Falls back to CRLF when no line end was seen, as in a new file.
  const std::string& Eol() const {
    static const std::string crlf = "\r\n";
    return eol_.empty() ? crlf : eol_;
  }
  void Append(std::string text) { Insert(lines_.size(), std::move(text)); }
  void Insert(std::size_t at, std::string text) {
    // A last line without a line end must get one first, or the new text would run on behind it:
    // adding "y=2" to "[A]\nx=1" gives "[A]\nx=1\ny=2\n".
    if (at > 0 && lines_[at - 1].eol.empty()) lines_[at - 1].eol = Eol();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), Eol()});
  }

  std::vector<Line> lines_;
  std::string eol_;
};

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != npos; }

// Classify trims names and ends a section name at the first "]", so a name with outer blanks or a
// bracket could be written but not found again.
bool ValidSection(std::string_view s) {
  return !Trim(s).empty() && Trim(s) == s && !HasLineBreak(s) && s.find(']') == npos;
}

// A key starting with "[" or ";" would be read back as a header or a comment. The empty check
// comes first because front() needs at least one character.
bool ValidKey(std::string_view k) {
  return !Trim(k).empty() && Trim(k) == k && !HasLineBreak(k) && k.find('=') == npos && k.front() != '[' &&
         k.front() != ';';
}

// Loads, changes and saves in one pass. The text is compared before and after, so setting a value
// that is already there succeeds without touching the file, and a delete on a missing file
// succeeds without creating it.
template <typename Change>
bool Rewrite(const fs::path& file, Change change) {
  fs::path path = ResolveProfilePath(file);
  IniDocument::Source source{};
  IniDocument doc = IniDocument::Load(path, source);
  // A file that exists but cannot be read is never replaced by what little is known of it.
  if (source == IniDocument::Source::Unreadable) return false;
  std::string before = doc.Text();
  change(doc);
  std::string after = doc.Text();
  if (after == before && (source == IniDocument::Source::Read || after.empty())) return true;
  return WriteFileAtomically(path, after);
}

}  // namespace

// Prefers the exact spelling, then the first directory entry that matches without regard to case.
// When neither exists it returns the exact path, which is where a write then creates the file.
fs::path ResolveProfilePath(const fs::path& file) {
  if (file.empty() || file.has_parent_path()) return file;
  fs::path dir = platform::WindowsDir();
  std::error_code ec;
  fs::path exact = dir / file;
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), file.string())) return it->path();
  }
  return exact;
}

// A missing or unreadable file loads as an empty document, so both cases end in the default.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const fs::path& file) {
  IniDocument::Source source{};
  IniDocument doc = IniDocument::Load(ResolveProfilePath(file), source);
  std::optional<std::string> v = doc.Value(section, key);
  return v ? *v : std::string(def);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    std::size_t bufferSize, const fs::path& file) {
  return Cut(GetPrivateProfileString(section, key, def, file), bufferSize);
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(std::string_view section,
                                                                          const fs::path& file) {
  IniDocument::Source source{};
  return IniDocument::Load(ResolveProfilePath(file), source).Section(section);
}

// Checks names and value before the file is opened, because Set writes them unescaped.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const fs::path& file) {
  if (!ValidSection(section) || !ValidKey(key) || HasLineBreak(value)) return false;
  return Rewrite(file, [&](IniDocument& doc) { doc.Set(section, key, value); });
}

bool DeletePrivateProfileKey(std::string_view section, std::string_view key, const fs::path& file) {
  return Rewrite(file, [&](IniDocument& doc) { doc.RemoveKey(section, key); });
}

bool DeletePrivateProfileSection(std::string_view section, const fs::path& file) {
  return Rewrite(file, [&](IniDocument& doc) { doc.RemoveSection(section); });
}

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def) {
  // A bare file name, so ResolveProfilePath looks for it in the Windows directory.
  return GetPrivateProfileString(section, key, def, fs::path("WIN.INI"));
}

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def,
                             std::size_t bufferSize) {
  return GetPrivateProfileString(section, key, def, bufferSize, fs::path("WIN.INI"));
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
  return WritePrivateProfileString(section, key, value, fs::path("WIN.INI"));
}

}  // namespace platform::win
