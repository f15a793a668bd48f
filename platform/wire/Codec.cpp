/*
 * Turns requests and responses into byte strings and back. The encoders append to a Writer in a
 * fixed order, with a 32-bit count before lists and texts, and the decoders read the same order
 * through a Reader. A failed read stays recorded in the Reader: the loops stop on it, and Finish
 * turns it into an error text and an empty result. No tags name the fields, so a change of order
 * or width has to be made on both sides.
 */
#include "Wire.h"
#include "WireReader.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace wire {

// Keeps the type, since a missing cell still travels with the type of its field.
Value Value::NA(FieldType t) {
  Value v;
  v.type = t;
  v.na = true;
  return v;
}
// This and the factories below fill just the member that PutValue reads for the type. Date and
// Long share integer; ID and String share text.
Value Value::Bool(bool b) {
  Value v;
  v.type = FieldType::Boolean;
  v.na = false;
  v.boolean = b;
  return v;
}
Value Value::Date(std::int32_t d) {
  Value v;
  v.type = FieldType::Date;
  v.na = false;
  v.integer = d;
  return v;
}
Value Value::Id(std::string s) {
  Value v;
  v.type = FieldType::ID;
  v.na = false;
  v.text = std::move(s);
  return v;
}
Value Value::Long(std::int32_t n) {
  Value v;
  v.type = FieldType::Long;
  v.na = false;
  v.integer = n;
  return v;
}
Value Value::Single(float f) {
  Value v;
  v.type = FieldType::Single;
  v.na = false;
  v.single = f;
  return v;
}
Value Value::Double(double d) {
  Value v;
  v.type = FieldType::Double;
  v.na = false;
  v.dbl = d;
  return v;
}
Value Value::String(std::string s) {
  Value v;
  v.type = FieldType::String;
  v.na = false;
  v.text = std::move(s);
  return v;
}

// Puts the names in twice: as the values of one edge and as the cells of a NAME column. Three
// names give one edge with three values and three rows without coordinates. Cells are ID or String
// only, so type should be one of those two to agree with them.
DataBlock DataBlock::List(const std::string& edgeName, const std::vector<std::string>& names,
                          FieldType type) {
  DataBlock b;
  b.edges.push_back(Edge{edgeName, names});
  b.fields.push_back(Field{"NAME", type});
  b.rows.reserve(names.size());
  for (const auto& n : names) {
    Value v = type == FieldType::ID ? Value::Id(n) : Value::String(n);
    b.rows.push_back(Row{{v}, {}});
  }
  return b;
}

// A block without edges: one field, one row, one cell. The field takes its type from the value, so
// an NA value works as well.
DataBlock DataBlock::Scalar(const Value& v, const std::string& fieldName) {
  DataBlock b;
  b.fields.push_back(Field{fieldName, v.type});
  b.rows.push_back(Row{{v}, {}});
  return b;
}

namespace {

// Shifts the bytes out low end first, so the result does not depend on the host: 0x01020304 is
// written as 04 03 02 01.
class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void F32(float f) {
    std::uint32_t u;
    // Copies the bits unchanged; a cast would convert the number, turning 1.5 into 1.
    std::memcpy(&u, &f, sizeof u);
    U32(u);
  }
  void F64(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    U64(u);
  }
  // The length goes first and no terminator follows, so a text may contain zero bytes. "ab" takes
  // 6 bytes. The size has to fit in 32 bits.
  void Str(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_.append(s.data(), s.size());
  }
  // Moves the buffer out, so the Writer is finished after this call.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// An NA value is a single byte, its type with kNaMarker set, and no data follows. Otherwise the
// type byte tells the reader how many bytes to expect.
void PutValue(Writer& w, const Value& v) {
  std::uint8_t t = static_cast<std::uint8_t>(v.type);
  if (v.na) {
    w.U8(t | kNaMarker);
    return;
  }
  w.U8(t);
  switch (v.type) {
    case FieldType::Boolean: w.U8(v.boolean ? 1 : 0); break;
    case FieldType::Date:
    case FieldType::Long: w.I32(v.integer); break;
    case FieldType::Single: w.F32(v.single); break;
    case FieldType::Double: w.F64(v.dbl); break;
    case FieldType::ID:
    case FieldType::String: w.Str(v.text); break;
  }
}

void PutReply(Writer& w, const Reply& reply) {
  w.I32(reply.outcome);
  w.Str(reply.log);
  w.U32(static_cast<std::uint32_t>(reply.blocks.size()));
  for (const auto& b : reply.blocks) {
    w.U32(static_cast<std::uint32_t>(b.edges.size()));
    for (const auto& e : b.edges) {
      w.Str(e.name);
      w.U32(static_cast<std::uint32_t>(e.values.size()));
      for (const auto& v : e.values) w.Str(v);
    }
    w.U32(static_cast<std::uint32_t>(b.fields.size()));
    for (const auto& f : b.fields) {
      w.Str(f.name);
      w.U8(static_cast<std::uint8_t>(f.type));
    }
    w.U32(static_cast<std::uint32_t>(b.rows.size()));
    for (const auto& row : b.rows) {
      // Coordinates carry their own count, but cells do not: the reader takes their number from
      // the field list. With two fields, a row with one cell is filled up with an NA of the second
      // field's type, and cells beyond the fields are left out.
      w.U32(static_cast<std::uint32_t>(row.coords.size()));
      for (auto c : row.coords) w.U32(c);
      // Each row holds exactly one cell per field; missing cells travel as NA.
      for (std::size_t f = 0; f < b.fields.size(); ++f) {
        if (f < row.cells.size()) PutValue(w, row.cells[f]);
        else PutValue(w, Value::NA(b.fields[f].type));
      }
    }
  }
}

// Mirrors PutReply. After a failure the reply may be partly filled, so it must not be used unless
// the reader is still ok.
bool GetReply(Reader& r, Reply& reply) {
  reply.outcome = r.I32();
  reply.log = r.Str();
  // The numbers given to Count match the smallest encoding of one element. A block has at least
  // its three counts, 3 * 4 = 12 bytes.
  std::uint32_t nb = r.Count(12);
  for (std::uint32_t i = 0; i < nb && r.ok(); ++i) {
    DataBlock b;
    // An edge needs at least a name length and a value count, 8 bytes.
    std::uint32_t ne = r.Count(8);
    for (std::uint32_t e = 0; e < ne && r.ok(); ++e) {
      Edge edge;
      edge.name = r.Str();
      std::uint32_t nv = r.Count(4);
      edge.values.reserve(nv);
      for (std::uint32_t k = 0; k < nv && r.ok(); ++k) edge.values.push_back(r.Str());
      b.edges.push_back(std::move(edge));
    }
    // An empty name and the type byte make 5.
    std::uint32_t nf = r.Count(5);
    for (std::uint32_t f = 0; f < nf && r.ok(); ++f) {
      Field field;
      field.name = r.Str();
      std::uint8_t t = r.U8();
      // Fail does not leave the function: the field is still added, and the loop ends at its next
      // check.
      if (!IsValidFieldType(t)) r.Fail("bad field type");
      field.type = static_cast<FieldType>(t);
      b.fields.push_back(std::move(field));
    }
    // A row takes its coordinate count and at least one byte per cell, because an NA is one byte;
    // three fields give 7.
    std::uint32_t nr = r.Count(4 + nf);
    b.rows.reserve(nr);
    for (std::uint32_t k = 0; k < nr && r.ok(); ++k) {
      Row row;
      std::uint32_t nc = r.Count(4);
      for (std::uint32_t c = 0; c < nc && r.ok(); ++c) row.coords.push_back(r.U32());
      for (std::uint32_t f = 0; f < nf && r.ok(); ++f) row.cells.push_back(ReadValue<Value>(r));
      b.rows.push_back(std::move(row));
    }
    reply.blocks.push_back(std::move(b));
  }
  return r.ok();
}

// Leftover bytes count as an error only if reading went well, so an earlier error text is not
// replaced. On success error is left alone, and it may be null.
bool Finish(Reader& r, std::string* error) {
  if (r.ok() && !r.AtEnd()) r.Fail("trailing bytes after the payload");
  if (!r.ok() && error) *error = r.error();
  return r.ok();
}

}  // namespace

// One argument "ab" gives 11 bytes: kind 1, count 4, length 4, text 2.
std::string EncodeRequest(const Request& req) {
  Writer w;
  w.U8(static_cast<std::uint8_t>(req.kind));
  w.U32(static_cast<std::uint32_t>(req.args.size()));
  for (const auto& a : req.args) w.Str(a);
  return w.Take();
}

std::optional<Request> DecodeRequest(std::string_view payload, std::string* error) {
  Reader r(payload);
  Request req;
  std::uint8_t k = r.U8();
  // The ok() test comes first so that an empty payload keeps its own read error. A new request
  // kind needs this upper bound raised.
  if (r.ok() && (k < 1 || k > 5)) r.Fail("unknown request kind");
  req.kind = static_cast<RequestKind>(k);
  std::uint32_t n = r.Count(4);
  // The arguments may hold a password: each is read straight into its place, and the
  // list does not grow (moving short texts would leave copies behind) for the few a
  // request has.
  req.args.reserve(std::min<std::uint32_t>(n, 8));
  // emplace_back returns the new element, and StrInto fills it where it lies. A ninth argument
  // would exceed the reserved places and make the list move.
  for (std::uint32_t i = 0; i < n && r.ok(); ++i) r.StrInto(req.args.emplace_back());
  if (!Finish(r, error)) return std::nullopt;
  return req;
}

std::string EncodeResponse(const Response& resp) {
  Writer w;
  w.I32(resp.code);
  w.U32(static_cast<std::uint32_t>(resp.args.size()));
  for (const auto& a : resp.args) w.Str(a);
  PutReply(w, resp.reply);
  return w.Take();
}

std::optional<Response> DecodeResponse(std::string_view payload, std::string* error) {
  Reader r(payload);
  Response resp;
  resp.code = r.I32();
  std::uint32_t n = r.Count(4);
  for (std::uint32_t i = 0; i < n && r.ok(); ++i) resp.args.push_back(r.Str());
  // The result can be ignored because Finish looks at the same reader state.
  GetReply(r, resp.reply);
  if (!Finish(r, error)) return std::nullopt;
  return resp;
}

}  // namespace wire
