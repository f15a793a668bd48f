// The raw client: the least a client can do to get the same answers from the personal
// server. It speaks the wire protocol straight over the socket (frames written and read
// with plain blocking calls, replies walked where they lie in the frame) and links nothing
// of the client interface, the administrator or Qt.
//
//   bench_wire_client roundtrip N             N times `fetch 1`, its value read
//   bench_wire_client rows SETUP COMMAND      SETUP, then COMMAND's rows read one by one
//   bench_wire_client fill DB                 the browser's seven db.GetObj replies read
//   bench_wire_client getobj DB CLIENTS MS    db.GetObj replies per second over CLIENTS sessions
//   bench_wire_client attach PATH [OTHER]     opening and attaching PATH (after OTHER), 7 times
//
// Each prints its figures as name=value lines. Texts read from a reply are copied into a
// buffer, as a client hands them on.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "StandInRoot.h"

namespace {

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_wire_client", why); }

// The seven folders of the browser, in the order it fills them.
constexpr const char* kFolders[] = {"Dimension", "Formula", "Model", "Program", "Relation", "Valueset", "Variable"};

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The frame of a request: length, kind, argument count, arguments.
std::string RequestFrame(std::uint8_t kind, const std::vector<std::string>& args) {
  std::string payload(1, static_cast<char>(kind));
  PutU32(payload, static_cast<std::uint32_t>(args.size()));
  for (const std::string& a : args) {
    PutU32(payload, static_cast<std::uint32_t>(a.size()));
    payload += a;
  }
  std::string frame;
  PutU32(frame, static_cast<std::uint32_t>(payload.size()));
  return frame + payload;
}

class Socket {
 public:
  Socket() {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = platform::PersonalServerSocket().string();
    if (fd_ < 0 || path.size() >= sizeof addr.sun_path) Die("no socket");
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) Die("the personal server does not answer");
    Exchange(RequestFrame(1, {"0", "", "", ""}));  // Open
  }
  ~Socket() { ::close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Sends a frame and reads the answer into the reply buffer; its payload's size.
  std::size_t Exchange(const std::string& frame) {
    for (std::size_t sent = 0; sent < frame.size();) {
      ssize_t n = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) Die("send failed");
      sent += static_cast<std::size_t>(n);
    }
    unsigned char head[4];
    Read(reinterpret_cast<char*>(head), 4);
    std::size_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<std::size_t>(head[3]) << 24);
    // A buffer for this reply alone (uninitialised: recv writes every byte), given back
    // with the next, as a client gives back a reply it has read.
    buffer_.reset();
    buffer_.reset(new char[n]);
    Read(buffer_.get(), n);
    return n;
  }
  std::size_t Execute(const std::string& command) { return Exchange(RequestFrame(2, {command})); }
  const char* reply() const { return buffer_.get(); }
  void Release() { buffer_.reset(); }

 private:
  void Read(char* to, std::size_t n) {
    for (std::size_t got = 0; got < n;) {
      ssize_t r = ::recv(fd_, to + got, n - got, 0);
      if (r <= 0) Die("the server went away");
      got += static_cast<std::size_t>(r);
    }
  }
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
};

// Walks a response payload where it lies.
class Walker {
 public:
  Walker(const char* p, std::size_t n) : p_(p), end_(p + n) {}
  std::uint32_t U32() {
    Need(4);
    std::uint32_t v;
    std::memcpy(&v, p_, 4);  // little-endian, as this machine
    p_ += 4;
    return v;
  }
  std::uint8_t U8() {
    Need(1);
    return static_cast<std::uint8_t>(*p_++);
  }
  std::string_view Str() {
    std::uint32_t n = U32();
    Need(n);
    std::string_view s(p_, n);
    p_ += n;
    return s;
  }
  void Skip(std::size_t n) {
    Need(n);
    p_ += n;
  }

 private:
  void Need(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) Die("short reply");
  }
  const char* p_;
  const char* end_;
};

struct Copies {
  char text[8192];
  std::size_t count = 0;
  void Take(std::string_view s) {
    std::size_t n = std::min(s.size(), sizeof text - 1);
    std::memcpy(text, s.data(), n);
    text[n] = '\0';
    ++count;
  }
};

// Reads one value; texts are copied out.
void ReadValue(Walker& w, Copies& out, double* number = nullptr) {
  std::uint8_t t = w.U8();
  if (t & 0x80) return;  // NA
  switch (t) {
    case 0: w.Skip(1); break;
    case 1:
    case 4: {
      std::uint32_t v = w.U32();
      if (number) *number = static_cast<std::int32_t>(v);
      break;
    }
    case 5: w.Skip(4); break;
    case 6: w.Skip(8); break;
    case 2:
    case 7: out.Take(w.Str()); break;
    default: Die("bad value type");
  }
}

// The outcome of a reply, and every row of its blocks read in turn: the first edge's value
// at the row and every field. A row without coordinates stands on the edge value of its own
// number, so the edge values are walked beside the rows; only rows with coordinates need
// the values found by number. Returns the rows read.
std::size_t ReadReply(const char* p, std::size_t n, Copies& out, std::int32_t* outcome = nullptr,
                      double* firstNumber = nullptr) {
  Walker w(p, n);
  w.U32();  // code
  for (std::uint32_t a = w.U32(); a > 0; --a) w.Str();
  std::int32_t oc = static_cast<std::int32_t>(w.U32());
  if (outcome) *outcome = oc;
  out.Take(w.Str());  // the log
  std::size_t rows = 0;
  for (std::uint32_t b = w.U32(); b > 0; --b) {
    Walker firstEdge = w;  // at the first edge's values, once past its name and count
    std::uint32_t firstEdgeValues = 0;
    std::uint32_t edges = w.U32();
    for (std::uint32_t e = 0; e < edges; ++e) {
      w.Str();
      std::uint32_t nv = w.U32();
      if (e == 0) {
        firstEdge = w;
        firstEdgeValues = nv;
      }
      for (std::uint32_t k = 0; k < nv; ++k) w.Str();
    }
    std::uint32_t fields = w.U32();
    for (std::uint32_t f = 0; f < fields; ++f) {
      w.Str();
      w.U8();
    }
    std::uint32_t nr = w.U32();
    Walker parallel = firstEdge;
    for (std::uint32_t r = 0; r < nr; ++r, ++rows) {
      std::uint32_t coords = w.U32();
      if (coords == 0) {
        if (r < firstEdgeValues) out.Take(parallel.Str());
      } else {
        std::uint32_t at = w.U32();
        w.Skip(4 * (std::size_t{coords} - 1));
        Walker v = firstEdge;
        if (at < firstEdgeValues) {
          for (std::uint32_t k = 0; k < at; ++k) v.Str();
          out.Take(v.Str());
        }
      }
      for (std::uint32_t f = 0; f < fields; ++f) ReadValue(w, out, firstNumber);
    }
  }
  return rows;
}

// Names and paths go into the command texts as they are: the benchmark's own are plain.
const std::string& Plain(const std::string& s) {
  if (s.find_first_of("'\\") != std::string::npos) Die("not a plain name: " + s);
  return s;
}

// A command as the administrator sends it: through the Director, in the general mode's context.
std::string Director(const std::string& command) {
  std::string escaped;
  for (char c : command) {
    if (c == '\'') escaped += "\\'";
    else escaped += c;
  }
  return "Call VDL.Director('LOCAL', '" + escaped + "')";
}

std::string GetObjText(const std::string& db, const char* folder) {
  return Director("call db.GetObj('" + Plain(db) + "', '" + folder + "','YES')");
}

void RunOrDie(Socket& s, const std::string& command) {
  Copies c;
  std::int32_t outcome = 0;
  ReadReply(s.reply(), s.Execute(command), c, &outcome);
  if (outcome != 0) Die("refused: " + command);
}

int RoundTrip(int n) {
  Socket s;
  Copies c;
  auto once = [&] {
    double value = 0;
    ReadReply(s.reply(), s.Execute("fetch 1"), c, nullptr, &value);
    if (value != 1) Die("fetch 1 did not give 1");
  };
  for (int i = 0; i < 200; ++i) once();
  auto start = bench::Clock::now();
  for (int i = 0; i < n; ++i) once();
  bench::Report("us", bench::MsSince(start) * 1000 / n);
  return 0;
}

int Rows(const std::string& setup, const std::string& command) {
  Socket s;
  RunOrDie(s, setup);
  RunOrDie(s, "fetch 1");
  Copies c;
  bench::ReplySpan span;
  std::size_t rows = ReadReply(s.reply(), s.Execute(command), c);
  s.Release();
  span.Report(rows);
  return 0;
}

int Fill(const std::string& db) {
  Socket s;
  RunOrDie(s, "dtb attach '" + Plain(db) + ".DB' ro");
  Copies c;
  auto start = bench::Clock::now();
  std::size_t rows = 0;
  for (const char* folder : kFolders) rows += ReadReply(s.reply(), s.Execute(GetObjText(db, folder)), c);
  bench::Report("ms", bench::MsSince(start));
  bench::Report("objects", static_cast<double>(rows));
  return 0;
}

int GetObj(const std::string& db, int clients, int ms) {
  std::atomic<bool> go{false}, stop{false};
  std::atomic<long> replies{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&] {
      Socket s;
      RunOrDie(s, "dtb attach '" + Plain(db) + ".DB' ro");
      const std::string text = GetObjText(db, kFolders[0]);
      Copies c;
      ++ready;
      while (!go) std::this_thread::yield();
      while (!stop) {
        ReadReply(s.reply(), s.Execute(text), c);
        ++replies;
      }
    });
  }
  while (ready < clients) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  go = true;
  auto start = bench::Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  const long done = replies;
  const double spent = bench::MsSince(start);
  stop = true;
  for (auto& t : threads) t.join();
  bench::Report("per_s", static_cast<double>(done) * 1000 / spent);
  return 0;
}

// Opens and attaches a database file as the administrator's Attach does; its name.
std::string OpenAndAttach(Socket& s, const std::string& path) {
  Copies c;
  std::int32_t outcome = 0;
  ReadReply(s.reply(), s.Execute(Director("ifcopy=no;call vdl.dbop('db open', '" + Plain(path) + "','')")),
            c, &outcome);
  if (outcome != 0) Die("cannot open " + path);
  std::string base = path.substr(path.rfind('/') + 1);
  std::string name = base.substr(0, base.rfind('.'));
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  RunOrDie(s, Director("CALL VDL.DBATTACH ('" + Plain(name) + "')"));
  return name;
}

// The median of several attaches of PATH in one session, each closed again.
int Attach(const std::string& path, const std::string& other) {
  Socket s;
  if (!other.empty()) OpenAndAttach(s, other);
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) {
    auto start = bench::Clock::now();
    std::string name = OpenAndAttach(s, path);
    times.push_back(bench::MsSince(start));
    RunOrDie(s, Director("Call vdl.dbop('DB CLOSE', '" + Plain(name) + "')"));
  }
  bench::Report("ms", bench::Median(times));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "roundtrip" && argc == 3) return RoundTrip(std::max(1, std::atoi(argv[2])));
  if (mode == "rows" && argc == 4) return Rows(argv[2], argv[3]);
  if (mode == "fill" && argc == 3) return Fill(argv[2]);
  if (mode == "getobj" && argc == 5) return GetObj(argv[2], std::max(1, std::atoi(argv[3])), std::atoi(argv[4]));
  if (mode == "attach" && (argc == 3 || argc == 4)) return Attach(argv[2], argc == 4 ? argv[3] : "");
  Die("usage: roundtrip N | rows SETUP COMMAND | fill DB | getobj DB CLIENTS MS | attach PATH [OTHER]");
}
