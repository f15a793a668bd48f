/*
 * Turns object images into the tab-separated text of an interchange file and back again. Writer
 * appends to one string and counts records on the way, and Finish closes the text with that count.
 * Read hands the text to a Reader, whose Run splits it line by line and passes each record to the
 * branch or method for its tag, which adds to the last object read. Any fault throws Failed, and
 * Read turns it into a message and empties the output. Records lean on those before them, so
 * Writer::Add writes in the order the Reader's checks demand.
 */
#include "JxfFile.h"

#include <charconv>
#include <unordered_set>

#include "Lexer.h"

namespace divoze::jxf {

namespace {

using store::CellValue;
using store::ObjectImage;

// Field doubles every backslash, so no real text comes out as this mark: a text of \- is written
// \\- and stays apart from a field with no value.
constexpr std::string_view kNone = "\\-";

std::string Number(std::int64_t n) { return std::to_string(n); }

// Without a precision, to_chars gives the shortest digits that read back as the same double, so
// 0.1 is written 0.1. Such a text is far shorter than the buffer.
std::string Real(double d) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// The leading letter keeps the kind: the integer 7 becomes I7 and the text 7 becomes T7. An empty
// text still gives T, so a cell's field is never empty.
std::string CellText(const CellValue& v) {
  switch (v.kind) {
    case CellValue::Kind::Integer: return "I" + Number(v.integer);
    case CellValue::Kind::Real: return "R" + Real(v.real);
    case CellValue::Kind::Text: break;
  }
  return "T" + v.text;
}

// The match is exact, case included, unlike object names, which are compared in upper case.
bool IsKind(std::string_view k) {
  for (std::string_view kind : {"DIMENSION", "FORMULA", "MODEL", "PROGRAM", "RELATION", "VALUESET", "VARIABLE"})
    if (k == kind) return true;
  return false;
}

}  // namespace

// --- writing

Writer::Writer(std::string_view database) {
  // Appended directly and not through Record, because the first line must not count in records_.
  out_.append(kMagic);
  out_ += '\t';
  out_ += std::to_string(kVersion);
  out_ += '\t';
  Field(database);
  out_ += '\n';
}

// Once escaped, a text holds no raw TAB or line feed, so the reader can split lines and fields
// before it decodes anything.
void Writer::Field(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out_ += "\\\\"; break;
      case '\t': out_ += "\\t"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      default: out_ += c;
    }
  }
}

// An absent field is written as the bare mark, past Field, which would double its backslash. A
// present but empty text becomes an empty field, so the two read back differently.
void Writer::Record(std::string_view tag, std::initializer_list<std::optional<std::string_view>> fields) {
  out_.append(tag);
  for (const std::optional<std::string_view>& f : fields) {
    out_ += '\t';
    if (f) Field(*f);
    else out_.append(kNone);
  }
  out_ += '\n';
  ++records_;
}

// The order here is part of the format: dimensions before cells, values before hierarchies, and
// levels and places straight after their own hierarchy. The Reader refuses or misplaces records
// that come otherwise.
void Writer::Add(const ObjectImage& o) {
  using View = std::optional<std::string_view>;
  auto opt = [](const std::optional<std::string>& s) -> View { return s ? View(*s) : std::nullopt; };
  // Record takes views, so the digits are held in a named string that outlives the call.
  const std::string width = o.width ? Number(*o.width) : std::string();
  Record("OBJECT", {o.name, o.kind, o.dataType, o.width ? View(width) : std::nullopt, o.storageClass, o.sparsity,
                    o.installed ? "1" : "0"});
  // The number of dimensions is known only at run time, so the line is built by hand and must
  // raise records_ itself. With no dimensions there is no line, as the Reader refuses a DIMENSIONS
  // record without a name.
  if (!o.dimensions.empty()) {
    out_ += "DIMENSIONS";
    for (const std::string& d : o.dimensions) {
      out_ += '\t';
      Field(d);
    }
    out_ += '\n';
    ++records_;
  }
  if (!o.ld.empty()) Record("LD", {o.ld});
  if (!o.equation.empty()) Record("EQUATION", {o.equation});
  for (const auto& [role, name] : o.support) Record("SUPPORT", {role, name});
  for (const auto& [key, value] : o.properties) Record("PROPERTY", {key, value});
  for (const store::ValueImage& v : o.values) Record("VALUE", {v.value, opt(v.shortLabel), opt(v.longLabel)});
  for (const store::HierarchyImage& h : o.hierarchies) {
    Record("HIERARCHY", {h.name, h.description, h.isDefault ? "1" : "0"});
    for (const auto& [level, name] : h.levels) Record("LEVEL", {Number(level), name});
    for (const store::PlaceImage& p : h.places)
      Record("PLACE", {p.value, opt(p.parent), Number(p.order), Number(p.level)});
  }
  for (const store::CellImage& c : o.cells) {
    out_ += "CELL";
    for (const std::string& at : c.coords) {
      out_ += '\t';
      Field(at);
    }
    out_ += '\t';
    // The kind letter goes on before the escapes, so a text cell of \- is written T\\-.
    Field(CellText(c.value));
    out_ += '\n';
    ++records_;
  }
  for (const std::string& line : o.lines) Record("LINE", {line});
}

// The count leaves out the first line and END itself. The text is moved out, so a Writer is
// finished once and not used again.
std::string Writer::Finish() {
  out_ += "END\t" + std::to_string(records_) + "\n";
  return std::move(out_);
}

// --- reading

namespace {

// Carries the message from any depth of the Reader up to Read, which catches it.
struct Failed {
  std::string message;
};

// Makes one pass over a text that must outlive it, since the fields are views into it. Objects are
// added to out_ as they are read, so after a failure it may be half filled.
class Reader {
 public:
  Reader(std::string_view text, Contents& out, bool namesOnly) : text_(text), out_(out), namesOnly_(namesOnly) {}

  void Run() {
    if (text_.empty()) Fail("the file is empty: it is not a JXF file");
    bool ended = false;
    while (pos_ < text_.size()) {
      const std::size_t end = text_.find('\n', pos_);
      ++line_;
      // Without this check a last line cut from "END 12" to "END 1" would look like a complete
      // one.
      if (end == std::string_view::npos) Fail("the file is cut short: its last line has no line end");
      std::string_view lineText = text_.substr(pos_, end - pos_);
      pos_ = end + 1;
      if (ended) Fail("text follows the last line");
      Split(lineText);
      // The header is judged before carriage returns, so a foreign file with CR LF line ends is
      // called no JXF file, while a JXF file converted that way is told it was changed.
      if (line_ == 1) {
        Header();
        NoCarriageReturn(lineText);
        continue;
      }
      NoCarriageReturn(lineText);
      if (fields_[0] == "END") {
        End();
        ended = true;
        continue;
      }
      ++records_;
      Record();
    }
    // A text cut exactly after a line end gets past the check in the loop; the missing END gives
    // it away.
    if (line_ == 0 || !ended) Fail("the file is cut short: its last line (END) is missing");
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw Failed{line_ > 0 ? "line " + std::to_string(line_) + ": " + why : why};
  }

  // Gives at least one field even for an empty line, so fields_[0] can be read without a check. A
  // trailing TAB adds an empty field, which counts in Arity.
  void Split(std::string_view lineText) {
    fields_.clear();
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = lineText.find('\t', start);
      fields_.push_back(lineText.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }

  void NoCarriageReturn(std::string_view lineText) const {
    if (lineText.find('\r') != std::string_view::npos)
      Fail("a raw carriage return: the file was changed after it was written");
  }

  // The field's text with its escapes taken off; a field of \- alone has no text.
  std::optional<std::string> Optional(std::size_t i) const {
    // Compared before decoding, as the mark counts only when it is the whole field: a\- is refused
    // as an unknown escape.
    const std::string_view f = fields_[i];
    if (f == kNone) return std::nullopt;
    std::string out;
    out.reserve(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) {
      if (f[k] != '\\') {
        out += f[k];
        continue;
      }
      // Steps from the backslash to the letter after it; the loop's own step then passes that
      // letter.
      if (++k == f.size()) Fail("a field ends in a lone backslash");
      switch (f[k]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: Fail(std::string("an unknown escape \\") + f[k]);
      }
    }
    return out;
  }
  // The field number in the message counts the tag as field 1, hence i + 1.
  std::string Text(std::size_t i) const {
    std::optional<std::string> t = Optional(i);
    if (!t) Fail(std::string(fields_[0]) + " needs a value in field " + std::to_string(i + 1));
    return *t;
  }
  std::string Name(std::size_t i) const {
    std::string t = Text(i);
    if (t.empty()) Fail(std::string(fields_[0]) + " has an empty name");
    return t;
  }
  // Checks the escapes of a field that is not kept.
  void Check(std::size_t i) const { (void)Optional(i); }
  // The number must fill the whole field: for 12x, from_chars stops at the x and the pointer test
  // refuses it. A number too large for T is refused through the error code.
  template <class T>
  T Whole(std::size_t i) const {
    const std::string t = Text(i);
    T v{};
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
      Fail(std::string(fields_[0]) + " field " + std::to_string(i + 1) + " is not a whole number");
    return v;
  }
  bool Flag(std::size_t i) const {
    const std::string_view f = fields_[i];
    if (f != "0" && f != "1") Fail(std::string(fields_[0]) + " field " + std::to_string(i + 1) + " is not 0 or 1");
    return f == "1";
  }
  // Counts the fields after the tag. Call it before reading fields by index, because Optional and
  // Flag do not check the range.
  void Arity(std::size_t n) const {
    if (fields_.size() != n + 1)
      Fail(std::string(fields_[0]) + " has " + std::to_string(fields_.size() - 1) + " fields, not " + std::to_string(n));
  }

  void Header() {
    if (fields_[0] != kMagic) Fail("it is not a JXF file");
    if (fields_.size() != 3) Fail("the first line is not that of a JXF file");
    const int version = Whole<int>(1);
    if (version > kVersion) Fail("the file was written by a later server (JXF version " + std::to_string(version) + ")");
    if (version < 1) Fail("it is not a JXF file");
    out_.database = Text(2);
  }

  // Catches whole lines lost or added in the middle: with one of 7 records gone, 6 is held against
  // 7.
  void End() {
    Arity(1);
    const std::size_t count = Whole<std::size_t>(1);
    if (count != records_)
      Fail("the file holds " + std::to_string(records_) + " records, its last line says " + std::to_string(count));
  }

  // The reference holds only until the next object is pushed, which may move the vector's
  // elements.
  ObjectImage& Current() {
    if (out_.objects.empty()) Fail(std::string(fields_[0]) + " before the first OBJECT");
    return out_.objects.back();
  }
  void NeedKind(std::initializer_list<std::string_view> kinds) {
    const std::string& k = Current().kind;
    for (std::string_view want : kinds)
      if (k == want) return;
    Fail(std::string(fields_[0]) + " does not belong to a " + k);
  }

  void Record() {
    const std::string_view tag = fields_[0];
    // Must come before Current, which would refuse the very first OBJECT.
    if (tag == "OBJECT") return Object();
    ObjectImage& o = Current();
    if (tag == "DIMENSIONS") {
      if (fields_.size() < 2) Fail("DIMENSIONS names no dimension");
      if (dimsSeen_) Fail("a second DIMENSIONS record");
      if (cellSeen_) Fail("DIMENSIONS after the cells");
      dimsSeen_ = true;
      // Fixes how many coordinates each later CELL must have, which is why DIMENSIONS is refused
      // once a cell was seen.
      dimCount_ = fields_.size() - 1;
      if (namesOnly_) {
        for (std::size_t i = 1; i < fields_.size(); ++i) Check(i);
      } else {
        for (std::size_t i = 1; i < fields_.size(); ++i) o.dimensions.push_back(Name(i));
      }
    } else if (tag == "LD" || tag == "EQUATION") {
      Arity(1);
      bool& seen = tag == "LD" ? ldSeen_ : equationSeen_;
      if (seen) Fail("a second " + std::string(tag) + " record");
      seen = true;
      if (namesOnly_) Check(1);
      else (tag == "LD" ? o.ld : o.equation) = Text(1);
    } else if (tag == "SUPPORT" || tag == "PROPERTY") {
      Arity(2);
      std::string key = Name(1);
      std::string value = Text(2);
      if (!namesOnly_) (tag == "SUPPORT" ? o.support : o.properties).emplace_back(std::move(key), std::move(value));
    } else if (tag == "VALUE") {
      Value(o);
    } else if (tag == "HIERARCHY") {
      Arity(3);
      NeedKind({"DIMENSION"});
      // Set even when only names are kept, so that the order checks on VALUE, LEVEL and PLACE
      // still work. On a full read it also means that hierarchies.back() exists.
      hierarchySeen_ = true;
      std::string name = Name(1);
      std::string description = Text(2);
      const bool isDefault = Flag(3);
      if (!namesOnly_) {
        if (!hierarchies_.insert(UpperCase(name)).second) Fail("a second hierarchy " + name);
        o.hierarchies.push_back(store::HierarchyImage{std::move(name), std::move(description), isDefault, {}, {}});
      }
    } else if (tag == "LEVEL") {
      Arity(2);
      if (!hierarchySeen_) Fail("LEVEL outside a hierarchy");
      const int level = Whole<int>(1);
      std::string name = Text(2);
      if (!namesOnly_) o.hierarchies.back().levels.emplace_back(level, std::move(name));
    } else if (tag == "PLACE") {
      Place(o);
    } else if (tag == "CELL") {
      Cell(o);
    } else if (tag == "LINE") {
      Arity(1);
      if (namesOnly_) Check(1);
      else o.lines.push_back(Text(1));
    } else {
      Fail("an unknown record " + std::string(tag));
    }
  }

  void Object() {
    Arity(7);
    ObjectImage o;
    o.name = Name(1);
    o.kind = Text(2);
    if (!IsKind(o.kind)) Fail(o.kind + " is no object type");
    if (!names_.insert(UpperCase(o.name)).second) Fail("a second object " + o.name);
    if (!namesOnly_) {
      o.dataType = Text(3);
      if (fields_[4] != kNone) o.width = Whole<int>(4);
      o.storageClass = Text(5);
      o.sparsity = Text(6);
      o.installed = Flag(7);
    } else {
      for (std::size_t i : {3, 5, 6}) Check(i);
      if (fields_[4] != kNone) (void)Whole<int>(4);
      (void)Flag(7);
    }
    out_.objects.push_back(std::move(o));
    // Starts the next object afresh. Left over, dimCount_ would ask its cells for the wrong number
    // of coordinates, and values_ would let it place another dimension's values. Only names_ spans
    // the whole file.
    dimsSeen_ = ldSeen_ = equationSeen_ = hierarchySeen_ = cellSeen_ = false;
    dimCount_ = 0;
    values_.clear();
    hierarchies_.clear();
    cells_.clear();
  }

  void Value(ObjectImage& o) {
    Arity(3);
    NeedKind({"DIMENSION"});
    if (hierarchySeen_) Fail("VALUE after the hierarchies");
    // Braces evaluate from left to right, so the first bad field is the one reported. This runs
    // before the namesOnly return so that listing checks the fields too.
    store::ValueImage v{Name(1), Optional(2), Optional(3)};
    if (namesOnly_) return;
    if (!values_.insert(UpperCase(v.value)).second) Fail("a second value " + v.value);
    o.values.push_back(std::move(v));
  }

  void Place(ObjectImage& o) {
    Arity(4);
    if (!hierarchySeen_) Fail("PLACE outside a hierarchy");
    store::PlaceImage p{Name(1), Optional(2), Whole<int>(3), Whole<int>(4)};
    if (namesOnly_) return;
    if (!values_.count(UpperCase(p.value))) Fail(p.value + " is not a value of " + o.name);
    // The parent is looked up among the values, not the places, so a child may be placed before
    // its parent.
    if (p.parent && !values_.count(UpperCase(*p.parent))) Fail(*p.parent + " is not a value of " + o.name);
    if (p.parent && SameName(*p.parent, p.value)) Fail(p.value + " is its own parent");
    o.hierarchies.back().places.push_back(std::move(p));
  }

  void Cell(ObjectImage& o) {
    // Comes before Arity so that a cell in a dimension is refused for its kind and not for its
    // field count.
    NeedKind({"VARIABLE", "RELATION"});
    Arity(dimCount_ + 1);
    cellSeen_ = true;
    const std::string value = Text(fields_.size() - 1);
    CellValue v;
    // Must come first: substr(1) on an empty text throws std::out_of_range, which Read does not
    // catch.
    if (value.empty()) Fail("a cell without its value");
    const std::string_view body = std::string_view(value).substr(1);
    switch (value[0]) {
      case 'I': {
        v.kind = CellValue::Kind::Integer;
        const auto r = std::from_chars(body.data(), body.data() + body.size(), v.integer);
        if (body.empty() || r.ec != std::errc() || r.ptr != body.data() + body.size()) Fail("a cell's whole number is unreadable");
        break;
      }
      case 'R': {
        v.kind = CellValue::Kind::Real;
        // from_chars also accepts nan, the one value unequal to itself, so the last test refuses
        // it.
        const auto r = std::from_chars(body.data(), body.data() + body.size(), v.real);
        if (body.empty() || r.ec != std::errc() || r.ptr != body.data() + body.size() || v.real != v.real)
          Fail("a cell's number is unreadable");
        break;
      }
      case 'T': v.text = std::string(body); break;
      default: Fail("a cell's value is not I, R or T");
    }
    if (o.kind == "RELATION" && (v.kind != CellValue::Kind::Text || v.text.empty()))
      Fail("a relation's value must be a value text");
    if (namesOnly_) {
      for (std::size_t i = 1; i + 1 < fields_.size(); ++i) Check(i);
      return;
    }
    store::CellImage c;
    for (std::size_t i = 1; i + 1 < fields_.size(); ++i) c.coords.push_back(Name(i));
    std::string key;
    // Upper case makes x and X the same place, so a second cell there is refused.
    for (const std::string& at : c.coords) key += UpperCase(at) + '\t';
    if (!cells_.insert(std::move(key)).second) Fail("a second cell of " + o.name + " at the same place");
    c.value = std::move(v);
    o.cells.push_back(std::move(c));
  }

  std::string_view text_;
  Contents& out_;
  bool namesOnly_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;
  std::size_t records_ = 0;
  // The current line's raw fields, escapes still on; the next Split replaces them.
  std::vector<std::string_view> fields_;
  std::unordered_set<std::string> names_;
  // Of the current object.
  bool dimsSeen_ = false, ldSeen_ = false, equationSeen_ = false, hierarchySeen_ = false, cellSeen_ = false;
  std::size_t dimCount_ = 0;
  // Upper-cased keys for finding duplicates and unknown values, filled only on a full read.
  std::unordered_set<std::string> values_, hierarchies_, cells_;
};

}  // namespace

// No message means success. The output is emptied at the start, so old contents do not mix in, and
// again on failure, so no half-read objects are handed over.
std::optional<std::string> Read(std::string_view text, Contents& out, bool namesOnly) {
  out = Contents{};
  try {
    Reader(text, out, namesOnly).Run();
  } catch (const Failed& f) {
    out = Contents{};
    return f.message;
  }
  return std::nullopt;
}

}  // namespace divoze::jxf
