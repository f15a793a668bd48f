// The client interface routines over the wire protocol. All state lives in one table of
// handles guarded by one mutex; a command's wait for its server happens outside that
// mutex, under the session's own lock, so one session's long command never blocks the
// routines of another session or the reading of replies already received.
#include "Mdlink.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Connection.h"
#include "DataCursor.h"
#include "HandleTable.h"
#include "ServerAddress.h"
#include "TableLock.h"
#include "Wire.h"

namespace mdlink {
namespace {

struct SessionObj {
  std::mutex io;  // one command at a time on the connection
  std::unique_ptr<Connection> conn;
  bool dead = false;
};

struct ResponseObj {
  std::shared_ptr<const wire::ResponseView> reply;
  std::int32_t outcome = 0;
  std::vector<int> data;  // data handle per block, 0 = not handed out
};

struct DataObj {
  int response = 0;
  std::size_t block = 0;
  DataCursor cursor;  // keeps the response it reads alive
};

using Object = std::variant<std::shared_ptr<SessionObj>, ResponseObj, DataObj>;

struct Identity {
  std::string user, domain, password;
  void Forget() {
    Wipe(user);
    Wipe(domain);
    Wipe(password);
  }
};

struct State {
  TableLock mutex;
  HandleTable<Object> handles;
  Identity identity;
  int lastError = 0;
  // The start ticket a server answered with the id of a server it started, until that id
  // is opened: the open hands it over in place of a second login.
  std::map<std::string, std::string> startTickets;
};

// Made when the library is loaded: every routine reaches it without a first-use check.
State g_state;
inline State& S() { return g_state; }

template <class T>
T* Find(int handle) {
  Object* o = S().handles.Find(handle);
  return o ? std::get_if<T>(o) : nullptr;
}

std::shared_ptr<SessionObj> FindSession(int handle) {
  auto* s = Find<std::shared_ptr<SessionObj>>(handle);
  return s ? *s : nullptr;
}

// Every routine keeps exceptions (an allocation failure) on this side of the C interface.
template <class R, class F>
R Guarded(R failure, F&& f) noexcept {
  try {
    return f();
  } catch (...) {
    return failure;
  }
}

// Copies text into a caller's buffer of len characters, NUL-terminated: 0 when it fits,
// MD_ERR_TRUNCATED when only the first len - 1 characters did.
int CopyText(std::string_view text, char* buffer, int len) {
  if (!buffer || len <= 0) return MD_ERR_FAILED;
  std::size_t room = static_cast<std::size_t>(len) - 1;
  std::size_t n = std::min(text.size(), room);
  if (n > 0) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return text.size() > room ? MD_ERR_TRUNCATED : MD_OK;
}

int Clamp(std::size_t n) { return n > 0x7fffffffu ? 0x7fffffff : static_cast<int>(n); }

void SetIdentity(const char* user, const char* domain, const char* password) {
  std::lock_guard lock(S().mutex);
  Identity& id = S().identity;
  id.Forget();
  id.user = user ? user : "";
  id.domain = domain ? domain : "";
  id.password = password ? password : "";
}

// Takes the stored identity for one open; the store keeps nothing afterwards.
Identity TakeIdentity() {
  std::lock_guard lock(S().mutex);
  Identity id = S().identity;
  S().identity.Forget();
  return id;
}

void CloseSessionObj(const std::shared_ptr<SessionObj>& s) {
  std::lock_guard io(s->io);
  if (s->conn && !s->conn->Broken()) s->conn->Post(wire::Request{wire::RequestKind::Close, {}});
  s->conn.reset();
  s->dead = true;
}

// The cell of field f at the data handle's current row, with the handle's validity.
struct CellAt {
  bool handleOk = false;
  const wire::CellView* cell = nullptr;
};

CellAt FindCell(int hData, int field) {
  CellAt at;
  if (DataObj* d = Find<DataObj>(hData)) {
    at.handleOk = true;
    at.cell = d->cursor.Cell(field);
  }
  return at;
}

int CopyCellText(int hData, int field, char* buffer, int len, std::size_t maxChars) {
  std::lock_guard lock(S().mutex);
  CellAt at = FindCell(hData, field);
  if (!at.handleOk) return MD_ERR_HANDLE;
  if (!buffer || len <= 0 || !at.cell) return MD_ERR_FAILED;
  const wire::CellView& v = *at.cell;
  if (v.type != wire::FieldType::String && v.type != wire::FieldType::ID) return MD_ERR_FAILED;
  if (v.na) return CopyText("", buffer, len);
  return CopyText(v.text.substr(0, maxChars), buffer, len);
}

// Dates travel as 32-bit integers, so Date and Long read alike.
int32_t ReadInteger(int hData, int field) {
  std::lock_guard lock(S().mutex);
  const wire::CellView* v = FindCell(hData, field).cell;
  if (!v || v->na || (v->type != wire::FieldType::Date && v->type != wire::FieldType::Long)) return 0;
  return v->integer;
}

}  // namespace
}  // namespace mdlink

using namespace mdlink;

extern "C" {

int MdTaskInit(const char* taskName, intptr_t /*hwnd*/, int /*a*/, int /*b*/, int /*c*/) {
  return taskName ? 1 : 0;
}

void MdTaskDestroy(void) {
  Guarded(0, [] {
    std::vector<std::shared_ptr<SessionObj>> sessions;
    {
      std::lock_guard lock(S().mutex);
      S().handles.ForEach([&](int, Object& o) {
        if (auto* s = std::get_if<std::shared_ptr<SessionObj>>(&o)) sessions.push_back(*s);
      });
      S().handles.Clear();
      S().identity.Forget();
      S().startTickets.clear();
      S().lastError = 0;
    }
    for (auto& s : sessions) CloseSessionObj(s);
    return 0;
  });
}

int MdSetHostIdentity(const char* user, const char* domain, const char* password) {
  return Guarded<int>(MD_ERR_FAILED, [&] {
    SetIdentity(user, domain, password);
    return MD_OK;
  });
}

int MdSetDomainIdentity(const char* user, const char* domain, const char* password) {
  return Guarded<int>(MD_ERR_FAILED, [&] {
    SetIdentity(user, domain, password);
    return MD_OK;
  });
}

int MdStartServer(const char* serverString, const char* user, const char* password, char* buffer,
                  int bufferLength) {
  return Guarded<int>(MD_ERR_FAILED, [&]() -> int {
    if (!buffer || bufferLength <= 0 || !serverString) return MD_ERR_FAILED;
    buffer[0] = '\0';
    // A server string names a network server; "" would mean the personal one, which is not started so.
    if (std::string_view(serverString).find_first_not_of(" \t") == std::string_view::npos) return MD_ERR_NOSERVER;
    auto endpoint = ResolveServer(serverString);
    if (!endpoint) return MD_ERR_NOSERVER;
    auto conn = Connection::Connect(*endpoint);
    if (!conn) return MD_ERR_NOSERVER;
    wire::Request req{wire::RequestKind::StartServer, {serverString, user ? user : "", password ? password : ""}};
    auto resp = conn->Exchange(req, HandshakeWaitMs());
    Wipe(req.args[2]);
    if (!resp) return MD_ERR_FAILED;
    if (resp->code() != 0) return resp->code();
    // Started, but without an id nothing could open it: never report that as started.
    const std::vector<std::string>& args = resp->args();
    if (args.empty() || args[0].empty()) return MD_ERR_FAILED;
    if (CopyText(args[0], buffer, bufferLength) != MD_OK) {
      buffer[0] = '\0';
      return MD_ERR_TRUNCATED;
    }
    if (args.size() > 1 && !args[1].empty()) {
      std::lock_guard lock(S().mutex);
      S().startTickets[args[0]] = args[1];
    }
    return MD_OK;
  });
}

int MdOpen(const char* openText, int /*reserved*/, intptr_t /*hwnd*/, int loginMode) {
  return Guarded<int>(0, [&]() -> int {
    Identity id = TakeIdentity();
    auto fail = [&](int code) {
      id.Forget();
      std::lock_guard lock(S().mutex);
      S().lastError = code;
      return 0;
    };
    if (!openText) return fail(MD_ERR_FAILED);
    auto endpoint = ResolveServer(openText);
    if (!endpoint) return fail(MD_ERR_NOSERVER);
    auto conn = Connection::Connect(*endpoint);
    if (!conn) return fail(MD_ERR_NOSERVER);
    std::string ticket;
    {
      std::lock_guard lock(S().mutex);
      if (auto it = S().startTickets.find(openText); it != S().startTickets.end()) {
        ticket = std::move(it->second);
        S().startTickets.erase(it);
      }
    }
    wire::Request req{wire::RequestKind::Open, {std::to_string(loginMode), id.user, id.domain, id.password}};
    if (!ticket.empty()) req.args.push_back(std::move(ticket));
    id.Forget();
    auto resp = conn->Exchange(req, HandshakeWaitMs());
    Wipe(req.args[3]);
    if (!resp) return fail(MD_ERR_FAILED);
    if (resp->code() != 0) return fail(resp->code());

    auto session = std::make_shared<SessionObj>();
    session->conn = std::move(conn);
    int h = 0;
    {
      std::lock_guard lock(S().mutex);
      h = S().handles.Add(session);
      S().lastError = h ? MD_OK : MD_ERR_FAILED;
    }
    if (!h) CloseSessionObj(session);
    return h;
  });
}

int MdGetLastError(void) {
  std::lock_guard lock(S().mutex);
  return S().lastError;
}

void MdClose(int hSession) {
  Guarded(0, [&] {
    std::shared_ptr<SessionObj> s;
    {
      std::lock_guard lock(S().mutex);
      s = FindSession(hSession);
      if (s) S().handles.Remove(hSession);
    }
    if (s) CloseSessionObj(s);
    return 0;
  });
}

int MdServerExecute(int hSession, const char* command) {
  return Guarded<int>(0, [&]() -> int {
    if (!command) return 0;
    std::shared_ptr<SessionObj> s;
    {
      std::lock_guard lock(S().mutex);
      s = FindSession(hSession);
    }
    if (!s) return 0;
    std::shared_ptr<const wire::ResponseView> resp;
    {
      std::lock_guard io(s->io);
      if (s->dead || !s->conn || s->conn->Broken()) return 0;
      resp = s->conn->Exchange(wire::Request{wire::RequestKind::Execute, {command}}, s->conn->CommandWaitMs());
      if (s->conn->Broken()) {
        // The server went away (or never answered in time): the session is over.
        s->dead = true;
        s->conn.reset();
      }
    }
    if (!resp) return 0;
    // A request the server refused as a whole never reads as a command that succeeded.
    std::int32_t outcome = resp->code() != 0 && resp->outcome() == 0 ? resp->code() : resp->outcome();
    ResponseObj r{resp, outcome, std::vector<int>(resp->blocks().size(), 0)};
    std::lock_guard lock(S().mutex);
    return S().handles.Add(std::move(r));
  });
}

int MdResponseLog(int hResponse, char* buffer, int bufferLength) {
  return Guarded<int>(MD_ERR_FAILED, [&]() -> int {
    std::lock_guard lock(S().mutex);
    ResponseObj* r = Find<ResponseObj>(hResponse);
    if (!r) return MD_ERR_HANDLE;
    return CopyText(r->reply->log(), buffer, bufferLength);
  });
}

int MdResponseOutcome(int hResponse) {
  std::lock_guard lock(S().mutex);
  ResponseObj* r = Find<ResponseObj>(hResponse);
  return r ? r->outcome : -1;
}

int MdResponseNumData(int hResponse) {
  std::lock_guard lock(S().mutex);
  ResponseObj* r = Find<ResponseObj>(hResponse);
  return r ? Clamp(r->reply->blocks().size()) : -1;
}

int MdResponseData(int hResponse, int block) {
  return Guarded<int>(0, [&]() -> int {
    std::lock_guard lock(S().mutex);
    ResponseObj* r = Find<ResponseObj>(hResponse);
    if (!r || block < 1 || static_cast<std::size_t>(block) > r->reply->blocks().size()) return 0;
    std::size_t b = static_cast<std::size_t>(block) - 1;
    if (int existing = r->data[b]) {
      if (DataObj* d = Find<DataObj>(existing)) {
        d->cursor.Restart();
        return existing;
      }
    }
    DataObj d{hResponse, b, DataCursor(r->reply, b)};
    int h = S().handles.Add(std::move(d));
    r->data[b] = h;  // elements of the table stay where they are when it grows
    return h;
  });
}

void MdFree(int handle) {
  Guarded(0, [&] {
    std::lock_guard lock(S().mutex);
    if (ResponseObj* r = Find<ResponseObj>(handle)) {
      std::vector<int> data = r->data;
      for (int d : data)
        if (d && Find<DataObj>(d)) S().handles.Remove(d);
      S().handles.Remove(handle);
    } else if (DataObj* d = Find<DataObj>(handle)) {
      if (ResponseObj* owner = Find<ResponseObj>(d->response)) {
        if (d->block < owner->data.size() && owner->data[d->block] == handle) owner->data[d->block] = 0;
      }
      S().handles.Remove(handle);
    }
    // Session handles are closed with MdClose; anything else is not ours to free.
    return 0;
  });
}

int MdDataNumEdges(int hData) {
  std::lock_guard lock(S().mutex);
  DataObj* d = Find<DataObj>(hData);
  return d ? d->cursor.NumEdges() : -1;
}

int MdDataEdgeName(int hData, int edge, char* buffer, int bufferLength) {
  return Guarded<int>(MD_ERR_FAILED, [&]() -> int {
    std::lock_guard lock(S().mutex);
    DataObj* d = Find<DataObj>(hData);
    if (!d) return MD_ERR_HANDLE;
    if (!buffer || bufferLength <= 0 || !d->cursor.SelectEdge(edge)) return MD_ERR_FAILED;
    return CopyText(d->cursor.CurrentEdge()->name, buffer, bufferLength);
  });
}

int MdDataEdgeNumValues(int hData, int edge) {
  std::lock_guard lock(S().mutex);
  DataObj* d = Find<DataObj>(hData);
  if (!d || !d->cursor.SelectEdge(edge)) return -1;
  return d->cursor.NumCurrentEdgeValues();
}

int MdDataEdgeValue(int hData, int valueNumber, char* buffer, int bufferLength) {
  return Guarded<int>(MD_ERR_FAILED, [&]() -> int {
    std::lock_guard lock(S().mutex);
    DataObj* d = Find<DataObj>(hData);
    // 1 means "answered without a text" here, so a bad handle is a plain failure.
    if (!d || !buffer || bufferLength <= 0) return MD_ERR_FAILED;
    if (valueNumber == 0) {
      buffer[0] = '\0';
      return 1;
    }
    if (valueNumber < 0 || valueNumber > d->cursor.NumCurrentEdgeValues()) return MD_ERR_FAILED;
    // Whatever number is asked, the answer is the edge's value at the current row.
    std::string_view text;
    d->cursor.EdgeValueAtRow(text);
    return CopyText(text, buffer, bufferLength);
  });
}

int MdDataNumFields(int hData) {
  std::lock_guard lock(S().mutex);
  DataObj* d = Find<DataObj>(hData);
  return d ? d->cursor.NumFields() : -1;
}

int MdDataFieldTypeAny(int hData, int field) {
  std::lock_guard lock(S().mutex);
  DataObj* d = Find<DataObj>(hData);
  const wire::FieldView* f = d ? d->cursor.FieldDecl(field) : nullptr;
  return f ? static_cast<int>(f->type) : -1;
}

int MdDataFieldTypeCurrent(int hData, int field) {
  std::lock_guard lock(S().mutex);
  const wire::CellView* v = FindCell(hData, field).cell;
  return v ? static_cast<int>(v->type) : -1;
}

int MdDataFieldLengthCurrent(int hData, int field) {
  std::lock_guard lock(S().mutex);
  const wire::CellView* v = FindCell(hData, field).cell;
  if (!v) return -1;
  if (v->na) return 0;
  switch (v->type) {
    case wire::FieldType::Boolean: return static_cast<int>(sizeof(int16_t));
    case wire::FieldType::Date:
    case wire::FieldType::Long: return static_cast<int>(sizeof(int32_t));
    case wire::FieldType::Single: return static_cast<int>(sizeof(float));
    case wire::FieldType::Double: return static_cast<int>(sizeof(double));
    case wire::FieldType::ID:
    case wire::FieldType::String: return Clamp(v->text.size());
  }
  return -1;
}

int MdDataFieldHasValue(int hData, int field) {
  std::lock_guard lock(S().mutex);
  const wire::CellView* v = FindCell(hData, field).cell;
  return v && !v->na ? 1 : 0;
}

int16_t MdDataFieldBoolean(int hData, int field) {
  std::lock_guard lock(S().mutex);
  const wire::CellView* v = FindCell(hData, field).cell;
  return v && !v->na && v->type == wire::FieldType::Boolean && v->boolean ? 1 : 0;
}

int32_t MdDataFieldDate(int hData, int field) { return ReadInteger(hData, field); }
int32_t MdDataFieldLong(int hData, int field) { return ReadInteger(hData, field); }

float MdDataFieldSingle(int hData, int field) {
  std::lock_guard lock(S().mutex);
  const wire::CellView* v = FindCell(hData, field).cell;
  return v && !v->na && v->type == wire::FieldType::Single ? v->single : 0.0f;
}

double MdDataFieldDouble(int hData, int field) {
  std::lock_guard lock(S().mutex);
  const wire::CellView* v = FindCell(hData, field).cell;
  return v && !v->na && v->type == wire::FieldType::Double ? v->dbl : 0.0;
}

int MdDataFieldID(int hData, int field, char* buffer, int bufferLength) {
  // An id has at most 8 characters.
  return Guarded<int>(MD_ERR_FAILED, [&] { return CopyCellText(hData, field, buffer, bufferLength, 8); });
}

int MdDataFieldString(int hData, int field, char* buffer, int bufferLength) {
  return Guarded<int>(MD_ERR_FAILED,
                      [&] { return CopyCellText(hData, field, buffer, bufferLength, std::string_view::npos); });
}

int MdDataReset(int hData, int /*reserved*/) {
  std::lock_guard lock(S().mutex);
  DataObj* d = Find<DataObj>(hData);
  if (!d) return MD_ERR_HANDLE;
  d->cursor.Rewind();
  return MD_OK;
}

int MdDataNext(int hData, int /*reserved*/) {
  std::lock_guard lock(S().mutex);
  DataObj* d = Find<DataObj>(hData);
  if (!d) return MD_ERR_HANDLE;
  return d->cursor.Next() ? MD_OK : MD_ERR_NOMORE;
}

}  // extern "C"
