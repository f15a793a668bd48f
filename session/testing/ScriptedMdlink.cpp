/*
 * Stands in for the client library in tests: it writes each call down as text and answers from
 * prepared replies. MdServerExecute takes the next reply from the queue and files it under a new
 * handle, MdResponseData opens a cursor on one of its blocks, and the field and edge calls read at
 * that cursor's row. Cursors point into the stored reply, so MdFree on a response drops them too.
 * Handles, blocks, rows, fields and edges count from 1, and unknown handles give an error code or
 * a neutral value instead of a crash.
 */
#include "ScriptedMdlink.h"

#include <algorithm>
#include <cstring>

namespace {

// A null pointer is recorded as '', the same as an empty text.
std::string Quoted(const char* text) { return "'" + std::string(text ? text : "") + "'"; }

// Copies text into buffer as the library does: at most bufferLength - 1 characters and a
// NUL; 4 when the text did not fit.
int CopyText(const std::string& text, char* buffer, int bufferLength) {
  // Code 2 means there was nowhere to write, not even a NUL.
  if (!buffer || bufferLength <= 0) return 2;
  std::size_t room = static_cast<std::size_t>(bufferLength) - 1;
  std::size_t n = std::min(text.size(), room);
  if (n > 0) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  // "abcd" in a buffer of 5 gives 0; in a buffer of 4 it leaves "abc" and gives 4.
  return text.size() > room ? 4 : 0;
}

// Replaces just the returned number. The automatic value is computed before the call, so a copy
// into the caller's buffer has taken place even when the code is forced.
int Forced(int forced, int automatic) { return forced == kScriptedAuto ? automatic : forced; }

}  // namespace

// The factories set the type code together with the one member that the matching getter reads; a
// cell put together by hand must keep the two in step.
ScriptedCell ScriptedCell::Str(std::string s) {
  ScriptedCell c;
  c.type = 7;
  c.text = std::move(s);
  return c;
}
ScriptedCell ScriptedCell::Id(std::string s) {
  ScriptedCell c;
  c.type = 2;
  c.text = std::move(s);
  return c;
}
ScriptedCell ScriptedCell::Long(int32_t v) {
  ScriptedCell c;
  c.type = 4;
  c.integer = v;
  return c;
}
// Shares the integer member with Long; the type code alone tells the two apart.
ScriptedCell ScriptedCell::Date(int32_t v) {
  ScriptedCell c;
  c.type = 1;
  c.integer = v;
  return c;
}
ScriptedCell ScriptedCell::Single(float v) {
  ScriptedCell c;
  c.type = 5;
  c.single = v;
  return c;
}
ScriptedCell ScriptedCell::Double(double v) {
  ScriptedCell c;
  c.type = 6;
  c.dbl = v;
  return c;
}
ScriptedCell ScriptedCell::Bool(bool v) {
  ScriptedCell c;
  c.type = 0;
  c.boolean = v ? 1 : 0;
  return c;
}
// Keeps its type code, so the type can still be asked, while MdDataFieldHasValue gives 0 and the
// automatic length is 0.
ScriptedCell ScriptedCell::NA(int type) {
  ScriptedCell c;
  c.type = type;
  c.na = true;
  return c;
}

// Builds rows and edge values in parallel, one of each per name. MdDataEdgeValue picks the value
// by the current row, so the two must stay in the same order.
ScriptedBlock ScriptedBlock::List(const std::string& edgeName, const std::vector<std::string>& names) {
  ScriptedBlock b;
  b.edges.push_back(ScriptedEdge{edgeName, names});
  b.fieldTypes = {7};
  for (const std::string& n : names) b.rows.push_back({ScriptedCell::Str(n)});
  return b;
}

// One row without edges; the column's type is taken from the cell, also for an NA cell.
ScriptedBlock ScriptedBlock::Scalar(const ScriptedCell& cell) {
  ScriptedBlock b;
  b.fieldTypes = {cell.type};
  b.rows.push_back({cell});
  return b;
}

ScriptedReply ScriptedReply::Log(std::string text, int outcome) {
  ScriptedReply r;
  r.log = std::move(text);
  r.outcome = outcome;
  return r;
}

ScriptedReply ScriptedReply::Data(ScriptedBlock block) {
  ScriptedReply r;
  r.blocks.push_back(std::move(block));
  return r;
}

// Gives texts such as "MdFree(3)" or "MdTaskDestroy()", with ", " between arguments; tests compare
// against this exact form.
void ScriptedMdlink::Record(const std::string& routine, const std::vector<std::string>& args) {
  std::string call = routine + "(";
  for (std::size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i];
  calls.push_back(call + ")");
}

std::vector<std::string> ScriptedMdlink::CallsOf(const std::string& routine) const {
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    // The opening parenthesis is part of the comparison, so asking for "MdData" does not return
    // calls of "MdDataNext".
    if (c.compare(0, routine.size() + 1, routine + "(") == 0) out.push_back(c);
  }
  return out;
}

ScriptedMdlink::Cursor* ScriptedMdlink::Data(int hData) {
  auto it = data_.find(hData);
  return it == data_.end() ? nullptr : &it->second;
}

const ScriptedCell* ScriptedMdlink::Cell(int hData, int field) {
  Cursor* d = Data(hData);
  // A new cursor stands on row 1 even when the block has no rows; this test then gives null, and
  // the getters return their neutral values.
  if (!d || field < 1 || d->row < 1 || static_cast<std::size_t>(d->row) > d->block->rows.size()) return nullptr;
  const auto& row = d->block->rows[static_cast<std::size_t>(d->row) - 1];
  // Checked against this row's own length, since a row may hold fewer cells than the block has
  // field types.
  return static_cast<std::size_t>(field) <= row.size() ? &row[static_cast<std::size_t>(field) - 1] : nullptr;
}

const ScriptedReply* ScriptedMdlink::Response(int hResponse) const {
  auto it = responses_.find(hResponse);
  return it == responses_.end() ? nullptr : &it->second;
}

int ScriptedMdlink::MdTaskInit(const char* taskName, intptr_t hwnd, int a, int b, int c) {
  Record("MdTaskInit", {Quoted(taskName), std::to_string(hwnd), std::to_string(a), std::to_string(b),
                        std::to_string(c)});
  return taskInitResult;
}

void ScriptedMdlink::MdTaskDestroy() { Record("MdTaskDestroy", {}); }

int ScriptedMdlink::MdSetHostIdentity(const char* user, const char* domain, const char* password) {
  Record("MdSetHostIdentity", {Quoted(user), Quoted(domain), Quoted(password)});
  return identityResult;
}

int ScriptedMdlink::MdSetDomainIdentity(const char* user, const char* domain, const char* password) {
  Record("MdSetDomainIdentity", {Quoted(user), Quoted(domain), Quoted(password)});
  return identityResult;
}

int ScriptedMdlink::MdStartServer(const char* serverString, const char* user, const char* password, char* buffer,
                                  int bufferLength) {
  Record("MdStartServer", {Quoted(serverString), Quoted(user), Quoted(password), std::to_string(bufferLength)});
  // The buffer is written on success alone; after a failed start it keeps what the caller had in
  // it.
  if (startResult == 0) CopyText(startServerId, buffer, bufferLength);
  return startResult;
}

int ScriptedMdlink::MdOpen(const char* openText, int reserved, intptr_t hwnd, int loginMode) {
  Record("MdOpen", {Quoted(openText), std::to_string(reserved), std::to_string(hwnd), std::to_string(loginMode)});
  return openHandle;
}

int ScriptedMdlink::MdGetLastError() {
  Record("MdGetLastError", {});
  return lastError;
}

void ScriptedMdlink::MdClose(int hSession) { Record("MdClose", {std::to_string(hSession)}); }

int ScriptedMdlink::MdServerExecute(int hSession, const char* command) {
  Record("MdServerExecute", {std::to_string(hSession), Quoted(command)});
  sent.emplace_back(command ? command : "");
  // Runs before the reply is taken, so the callback can still queue the answer to this very
  // command.
  if (onExecute) onExecute(sent.back());
  ScriptedReply reply;
  // With nothing queued, a default-constructed reply is used.
  if (!replies.empty()) {
    reply = std::move(replies.front());
    replies.pop_front();
  }
  // The reply has already left the queue here, so a call without a session uses one up as well.
  if (reply.noResponse || hSession == 0) return 0;
  // Responses and data cursors draw from one counter, so a number belongs to one of them at most
  // and MdFree can take either kind.
  int h = nextHandle_++;
  responses_[h] = std::move(reply);
  return h;
}

int ScriptedMdlink::MdResponseLog(int hResponse, char* buffer, int bufferLength) {
  Record("MdResponseLog", {std::to_string(hResponse), std::to_string(bufferLength)});
  const ScriptedReply* r = Response(hResponse);
  if (!r) return 1;
  // Copied first, so a test can pair a forced code with a filled buffer.
  int rc = CopyText(r->log, buffer, bufferLength);
  return Forced(r->logRc, rc);
}

int ScriptedMdlink::MdResponseOutcome(int hResponse) {
  Record("MdResponseOutcome", {std::to_string(hResponse)});
  const ScriptedReply* r = Response(hResponse);
  return r ? r->outcome : -1;
}

int ScriptedMdlink::MdResponseNumData(int hResponse) {
  Record("MdResponseNumData", {std::to_string(hResponse)});
  const ScriptedReply* r = Response(hResponse);
  // A forced count may differ from the blocks really there; MdResponseData still checks against
  // the real number.
  return r ? Forced(r->numData, static_cast<int>(r->blocks.size())) : 0;
}

int ScriptedMdlink::MdResponseData(int hResponse, int block) {
  Record("MdResponseData", {std::to_string(hResponse), std::to_string(block)});
  const ScriptedReply* r = Response(hResponse);
  if (!r || block < 1 || static_cast<std::size_t>(block) > r->blocks.size()) return 0;
  const ScriptedBlock& b = r->blocks[static_cast<std::size_t>(block) - 1];
  if (b.noHandle) return 0;
  int h = nextHandle_++;
  // The cursor keeps the block's address, not a copy, and starts at the first row and first edge.
  // Opening the same block twice gives two independent positions.
  data_[h] = Cursor{&b, 1, 1};
  return h;
}

void ScriptedMdlink::MdFree(int handle) {
  Record("MdFree", {std::to_string(handle)});
  if (auto it = responses_.find(handle); it != responses_.end()) {
    // The data handles of a response end with it.
    for (auto d = data_.begin(); d != data_.end();) {
      bool ofThis = false;
      // Ownership is found by comparing block addresses, which has to happen before the response,
      // and the blocks with it, is erased.
      for (const ScriptedBlock& b : it->second.blocks) ofThis = ofThis || d->second.block == &b;
      d = ofThis ? data_.erase(d) : std::next(d);
    }
    responses_.erase(it);
  }
  // Ends a single data handle and leaves its response alone; an unknown number does nothing.
  data_.erase(handle);
}

int ScriptedMdlink::MdDataNumEdges(int hData) {
  Record("MdDataNumEdges", {std::to_string(hData)});
  Cursor* d = Data(hData);
  return d ? Forced(d->block->numEdges, static_cast<int>(d->block->edges.size())) : -1;
}

int ScriptedMdlink::MdDataEdgeName(int hData, int edge, char* buffer, int bufferLength) {
  Record("MdDataEdgeName", {std::to_string(hData), std::to_string(edge), std::to_string(bufferLength)});
  Cursor* d = Data(hData);
  if (!d) return 1;
  // An unknown handle gives 1 and an edge out of range gives 2.
  if (edge < 1 || static_cast<std::size_t>(edge) > d->block->edges.size()) return 2;
  // Asking for a name or a value count also selects the edge that MdDataEdgeValue reads, as that
  // call takes no edge of its own.
  d->edge = edge;
  const ScriptedEdge& e = d->block->edges[static_cast<std::size_t>(edge) - 1];
  return Forced(e.nameRc, CopyText(e.name, buffer, bufferLength));
}

int ScriptedMdlink::MdDataEdgeNumValues(int hData, int edge) {
  Record("MdDataEdgeNumValues", {std::to_string(hData), std::to_string(edge)});
  Cursor* d = Data(hData);
  if (!d || edge < 1 || static_cast<std::size_t>(edge) > d->block->edges.size()) return -1;
  d->edge = edge;
  const ScriptedEdge& e = d->block->edges[static_cast<std::size_t>(edge) - 1];
  return Forced(e.numValues, static_cast<int>(e.values.size()));
}

int ScriptedMdlink::MdDataEdgeValue(int hData, int valueNumber, char* buffer, int bufferLength) {
  Record("MdDataEdgeValue", {std::to_string(hData), std::to_string(valueNumber), std::to_string(bufferLength)});
  Cursor* d = Data(hData);
  if (!d || !buffer || bufferLength <= 0) return 2;
  // Number 0 empties the buffer and returns 1, whatever edge is selected.
  if (valueNumber == 0) {
    buffer[0] = '\0';
    return 1;
  }
  if (d->edge < 1 || static_cast<std::size_t>(d->edge) > d->block->edges.size()) return 2;
  const ScriptedEdge& e = d->block->edges[static_cast<std::size_t>(d->edge) - 1];
  // The number is checked against the edge but not used to choose the value.
  if (valueNumber < 0 || static_cast<std::size_t>(valueNumber) > e.values.size()) return 2;
  // Whatever number is asked, the answer is the edge's value at the current row.
  std::size_t at = static_cast<std::size_t>(d->row) - 1;
  // On row 3, asking for value 1 copies values[2]. A row past the edge's last value gives an empty
  // text.
  int rc = CopyText(at < e.values.size() ? e.values[at] : std::string(), buffer, bufferLength);
  return Forced(e.valueRc, rc);
}

int ScriptedMdlink::MdDataNumFields(int hData) {
  Record("MdDataNumFields", {std::to_string(hData)});
  Cursor* d = Data(hData);
  return d ? Forced(d->block->numFields, static_cast<int>(d->block->fieldTypes.size())) : -1;
}

int ScriptedMdlink::MdDataFieldTypeAny(int hData, int field) {
  Record("MdDataFieldTypeAny", {std::to_string(hData), std::to_string(field)});
  Cursor* d = Data(hData);
  if (!d || field < 1 || static_cast<std::size_t>(field) > d->block->fieldTypes.size()) return -1;
  // The type declared for the column; MdDataFieldTypeCurrent reports the type of the cell in the
  // current row, which may differ.
  return d->block->fieldTypes[static_cast<std::size_t>(field) - 1];
}

int ScriptedMdlink::MdDataFieldTypeCurrent(int hData, int field) {
  Record("MdDataFieldTypeCurrent", {std::to_string(hData), std::to_string(field)});
  const ScriptedCell* c = Cell(hData, field);
  return c ? Forced(c->typeCode, c->type) : -1;
}

int ScriptedMdlink::MdDataFieldLengthCurrent(int hData, int field) {
  Record("MdDataFieldLengthCurrent", {std::to_string(hData), std::to_string(field)});
  const ScriptedCell* c = Cell(hData, field);
  if (!c) return -1;
  int automatic;
  // Lengths are in bytes: 2 for a Boolean, 8 for a double, the text's size without NUL for ids and
  // strings, and 4 for the rest.
  switch (c->type) {
    case 0: automatic = 2; break;
    case 2:
    case 7: automatic = static_cast<int>(c->text.size()); break;
    case 6: automatic = 8; break;
    default: automatic = 4; break;
  }
  return Forced(c->length, c->na ? 0 : automatic);
}

int ScriptedMdlink::MdDataFieldHasValue(int hData, int field) {
  Record("MdDataFieldHasValue", {std::to_string(hData), std::to_string(field)});
  const ScriptedCell* c = Cell(hData, field);
  return c && !c->na ? 1 : 0;
}

int16_t ScriptedMdlink::MdDataFieldBoolean(int hData, int field) {
  Record("MdDataFieldBoolean", {std::to_string(hData), std::to_string(field)});
  const ScriptedCell* c = Cell(hData, field);
  // Like the other numeric getters, this reads its member without checking the cell's type or its
  // NA mark; callers ask for those separately.
  return c ? c->boolean : 0;
}

int32_t ScriptedMdlink::MdDataFieldDate(int hData, int field) {
  Record("MdDataFieldDate", {std::to_string(hData), std::to_string(field)});
  const ScriptedCell* c = Cell(hData, field);
  return c ? c->integer : 0;
}

int ScriptedMdlink::MdDataFieldID(int hData, int field, char* buffer, int bufferLength) {
  Record("MdDataFieldID", {std::to_string(hData), std::to_string(field), std::to_string(bufferLength)});
  const ScriptedCell* c = Cell(hData, field);
  if (!c || !buffer || bufferLength <= 0) return 2;
  // An id that fills the buffer is handed over without its NUL.
  if (c->text.size() >= static_cast<std::size_t>(bufferLength)) {
    // With a buffer of 4, the id "ABCD" fills all four bytes and the automatic code is 0;
    // MdDataFieldString would leave "ABC" and give 4. Readers must therefore bound the id by the
    // buffer length.
    std::memcpy(buffer, c->text.data(), static_cast<std::size_t>(bufferLength));
    return Forced(c->textRc, 0);
  }
  return Forced(c->textRc, CopyText(c->text, buffer, bufferLength));
}

int32_t ScriptedMdlink::MdDataFieldLong(int hData, int field) {
  Record("MdDataFieldLong", {std::to_string(hData), std::to_string(field)});
  const ScriptedCell* c = Cell(hData, field);
  return c ? c->integer : 0;
}

float ScriptedMdlink::MdDataFieldSingle(int hData, int field) {
  Record("MdDataFieldSingle", {std::to_string(hData), std::to_string(field)});
  const ScriptedCell* c = Cell(hData, field);
  return c ? c->single : 0.0f;
}

double ScriptedMdlink::MdDataFieldDouble(int hData, int field) {
  Record("MdDataFieldDouble", {std::to_string(hData), std::to_string(field)});
  const ScriptedCell* c = Cell(hData, field);
  return c ? c->dbl : 0.0;
}

int ScriptedMdlink::MdDataFieldString(int hData, int field, char* buffer, int bufferLength) {
  Record("MdDataFieldString", {std::to_string(hData), std::to_string(field), std::to_string(bufferLength)});
  const ScriptedCell* c = Cell(hData, field);
  if (!c) return 2;
  return Forced(c->textRc, CopyText(c->text, buffer, bufferLength));
}

int ScriptedMdlink::MdDataReset(int hData, int reserved) {
  Record("MdDataReset", {std::to_string(hData), std::to_string(reserved)});
  Cursor* d = Data(hData);
  if (!d) return 1;
  // Moves back to the first row but keeps the selected edge, and does so even when the returned
  // code is forced.
  d->row = 1;
  return Forced(d->block->resetRc, 0);
}

int ScriptedMdlink::MdDataNext(int hData, int reserved) {
  Record("MdDataNext", {std::to_string(hData), std::to_string(reserved)});
  Cursor* d = Data(hData);
  if (!d) return 1;
  // A forced code returns before the move, so the cursor stays on its row.
  if (d->block->nextRc != kScriptedAuto) return d->block->nextRc;
  // Code 6 marks the end. With three rows, two calls return 0 and the third returns 6, with the
  // cursor still on row 3; an empty block gives 6 at once.
  if (static_cast<std::size_t>(d->row) >= d->block->rows.size()) return 6;
  ++d->row;
  return 0;
}
