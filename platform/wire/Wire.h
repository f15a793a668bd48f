#pragma once
// The protocol between the client interface (libzwmdlr32.so) and the server (divoze).
//
// A frame is a 4-byte little-endian payload length followed by the payload. A request
// carries a kind and a list of text arguments (an execute request carries the command
// text). A response carries a status code, text arguments and, for an execute, the
// reply: outcome, log text and data blocks of edges, rows and typed fields.
//
// Decoding never trusts its input: every length is checked against what is left, a
// frame over kMaxFrame is refused, and a malformed payload is an error, not a crash.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

inline constexpr std::uint32_t kMaxFrame = 64u * 1024u * 1024u;

// Field type codes, as the client interface reports them.
enum class FieldType : std::uint8_t {
  Boolean = 0,
  Date = 1,
  ID = 2,
  Long = 4,
  Single = 5,
  Double = 6,
  String = 7,
};
inline bool IsValidFieldType(std::uint8_t code) { return code <= 2 || (code >= 4 && code <= 7); }

struct Value {
  FieldType type = FieldType::String;
  bool na = true;
  bool boolean = false;
  std::int32_t integer = 0;  // Long and Date
  float single = 0.0f;
  double dbl = 0.0;
  std::string text;  // String and ID

  static Value NA(FieldType t);
  static Value Bool(bool b);
  static Value Date(std::int32_t d);
  static Value Id(std::string s);
  static Value Long(std::int32_t v);
  static Value Single(float v);
  static Value Double(double v);
  static Value String(std::string s);
  bool operator==(const Value&) const = default;
};

struct Field {
  std::string name;
  FieldType type = FieldType::String;
  bool operator==(const Field&) const = default;
};

struct Edge {
  std::string name;
  std::vector<std::string> values;
  bool operator==(const Edge&) const = default;
};

// One row of a block: a value per field, and optionally the index (from 0) of the row's
// value on each edge. Without coordinates a row k stands on value k of every edge.
struct Row {
  std::vector<Value> cells;
  std::vector<std::uint32_t> coords;
  bool operator==(const Row&) const = default;
};

struct DataBlock {
  std::vector<Edge> edges;
  std::vector<Field> fields;
  std::vector<Row> rows;
  bool operator==(const DataBlock&) const = default;

  // A list reply: one edge whose values equal field 1 row by row.
  static DataBlock List(const std::string& edgeName, const std::vector<std::string>& names,
                        FieldType type = FieldType::String);
  // A single value: one row, one field, no edge.
  static DataBlock Scalar(const Value& v, const std::string& fieldName = "VALUE");
};

struct Reply {
  std::int32_t outcome = 0;
  std::string log;
  std::vector<DataBlock> blocks;
  bool operator==(const Reply&) const = default;
};

enum class RequestKind : std::uint8_t {
  Open = 1,         // args: login mode, user, domain, password (may be empty)
  Execute = 2,      // args: command text
  Close = 3,        // no args
  StartServer = 4,  // args: server string, user, password
  Ping = 5,         // no args; answered at once (readiness check)
};

struct Request {
  RequestKind kind = RequestKind::Execute;
  std::vector<std::string> args;
  bool operator==(const Request&) const = default;
};

struct Response {
  std::int32_t code = 0;  // 0 = done; otherwise the failure's number
  std::vector<std::string> args;
  Reply reply;
  bool operator==(const Response&) const = default;
};

std::string EncodeRequest(const Request& r);
std::optional<Request> DecodeRequest(std::string_view payload, std::string* error = nullptr);
std::string EncodeResponse(const Response& r);
std::optional<Response> DecodeResponse(std::string_view payload, std::string* error = nullptr);

// How a frame's buffer is claimed. AsBytesArrive: it grows as the bytes arrive, whatever
// length the frame announces (what a server does with frames from anyone). Announced: the
// announced length (within the limit) is claimed at once, so a large frame is read into one
// buffer without copies as it grows (what a client does with the replies of the server it
// chose to reach).
enum class FrameClaim { AsBytesArrive, Announced };

// Framing over a connected socket. ReadFrame waits at most timeoutMs (-1 = no limit) for
// the whole frame; it fails on end of stream, time-out, or a length over limit (at most
// kMaxFrame).
bool WriteFrame(int fd, std::string_view payload, std::string* error = nullptr);
bool ReadFrame(int fd, std::string& payload, int timeoutMs, std::string* error = nullptr,
               std::uint32_t limit = kMaxFrame, FrameClaim claim = FrameClaim::AsBytesArrive);

// Sockets: a Unix domain socket path, or a TCP host:port.
int ConnectUnix(const std::string& path, std::string* error = nullptr);
int ConnectTcp(const std::string& host, int port, std::string* error = nullptr);
int ListenUnix(const std::string& path, std::string* error = nullptr);
int ListenTcp(const std::string& host, int port, std::string* error = nullptr);  // port 0 = any
int BoundPort(int fd);

}  // namespace wire
