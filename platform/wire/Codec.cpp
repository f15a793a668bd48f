#include "Wire.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace wire {

bool IsValidFieldType(std::uint8_t code) {
  return code <= 2 || (code >= 4 && code <= 7);
}

Value Value::NA(FieldType t) {
  Value v;
  v.type = t;
  v.na = true;
  return v;
}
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

DataBlock DataBlock::Scalar(const Value& v, const std::string& fieldName) {
  DataBlock b;
  b.fields.push_back(Field{fieldName, v.type});
  b.rows.push_back(Row{{v}, {}});
  return b;
}

namespace {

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
    std::memcpy(&u, &f, sizeof u);
    U32(u);
  }
  void F64(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    U64(u);
  }
  void Str(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_.append(s.data(), s.size());
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ == in_.size(); }
  const std::string& error() const { return error_; }

  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64() {
    if (!Need(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return v;
  }
  float F32() {
    std::uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
  }
  double F64() {
    std::uint64_t u = U64();
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
  }
  std::string Str() {
    std::string s;
    StrInto(s);
    return s;
  }
  void StrInto(std::string& s) {
    std::uint32_t n = U32();
    if (!Need(n)) return;
    s.assign(in_.substr(pos_, n));
    pos_ += n;
  }
  // A count of items that each take at least minBytes: refused when the rest cannot hold them.
  std::uint32_t Count(std::size_t minBytes) {
    std::uint32_t n = U32();
    if (ok_ && minBytes > 0 && n > (in_.size() - pos_) / minBytes) Fail("count larger than the frame");
    return ok_ ? n : 0;
  }
  void Fail(const char* why) {
    if (ok_) {
      ok_ = false;
      error_ = why;
    }
  }

 private:
  bool Need(std::size_t n) {
    if (!ok_) return false;
    if (in_.size() - pos_ < n) {
      Fail("truncated payload");
      return false;
    }
    return true;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  std::string error_;
};

constexpr std::uint8_t kNaMarker = 0x80;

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

Value GetValue(Reader& r) {
  std::uint8_t t = r.U8();
  bool na = (t & kNaMarker) != 0;
  t = static_cast<std::uint8_t>(t & ~kNaMarker);
  if (!IsValidFieldType(t)) {
    r.Fail("bad field type");
    return {};
  }
  Value v;
  v.type = static_cast<FieldType>(t);
  v.na = na;
  if (na) return v;
  switch (v.type) {
    case FieldType::Boolean: v.boolean = r.U8() != 0; break;
    case FieldType::Date:
    case FieldType::Long: v.integer = r.I32(); break;
    case FieldType::Single: v.single = r.F32(); break;
    case FieldType::Double: v.dbl = r.F64(); break;
    case FieldType::ID:
    case FieldType::String: v.text = r.Str(); break;
  }
  return v;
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

bool GetReply(Reader& r, Reply& reply) {
  reply.outcome = r.I32();
  reply.log = r.Str();
  std::uint32_t nb = r.Count(12);
  for (std::uint32_t i = 0; i < nb && r.ok(); ++i) {
    DataBlock b;
    std::uint32_t ne = r.Count(8);
    for (std::uint32_t e = 0; e < ne && r.ok(); ++e) {
      Edge edge;
      edge.name = r.Str();
      std::uint32_t nv = r.Count(4);
      edge.values.reserve(nv);
      for (std::uint32_t k = 0; k < nv && r.ok(); ++k) edge.values.push_back(r.Str());
      b.edges.push_back(std::move(edge));
    }
    std::uint32_t nf = r.Count(5);
    for (std::uint32_t f = 0; f < nf && r.ok(); ++f) {
      Field field;
      field.name = r.Str();
      std::uint8_t t = r.U8();
      if (!IsValidFieldType(t)) r.Fail("bad field type");
      field.type = static_cast<FieldType>(t);
      b.fields.push_back(std::move(field));
    }
    std::uint32_t nr = r.Count(4 + nf);
    b.rows.reserve(nr);
    for (std::uint32_t k = 0; k < nr && r.ok(); ++k) {
      Row row;
      std::uint32_t nc = r.Count(4);
      for (std::uint32_t c = 0; c < nc && r.ok(); ++c) row.coords.push_back(r.U32());
      for (std::uint32_t f = 0; f < nf && r.ok(); ++f) row.cells.push_back(GetValue(r));
      b.rows.push_back(std::move(row));
    }
    reply.blocks.push_back(std::move(b));
  }
  return r.ok();
}

bool Finish(Reader& r, std::string* error) {
  if (r.ok() && !r.AtEnd()) r.Fail("trailing bytes after the payload");
  if (!r.ok() && error) *error = r.error();
  return r.ok();
}

}  // namespace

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
  if (r.ok() && (k < 1 || k > 5)) r.Fail("unknown request kind");
  req.kind = static_cast<RequestKind>(k);
  std::uint32_t n = r.Count(4);
  // The arguments may hold a password: each is read straight into its place, and the
  // list does not grow (moving short texts would leave copies behind) for the few a
  // request has.
  req.args.reserve(std::min<std::uint32_t>(n, 8));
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
  GetReply(r, resp.reply);
  if (!Finish(r, error)) return std::nullopt;
  return resp;
}

}  // namespace wire
