/*
 * Wraps one client interface in another of the same type: calls pass straight through, and the
 * text of each command is also kept in order. OpenRecordedSession puts the wrapper between the
 * application and the loaded library, then opens the session through it. From then on a benchmark
 * can run a user action and read the sent list to see which commands it caused. The wrapper does
 * not own the interface beneath it, which has to outlive it.
 */
#pragma once
// A client interface that hands every call to another and keeps the command texts sent,
// so that a benchmark can check what a user action sent.
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "BenchSupport.h"
#include "CommandChannel.h"
#include "IMdlink.h"
#include "SessionState.h"

namespace bench {

// Handles, buffers and return codes pass through unchanged, so a handle obtained here is the inner
// interface's own and means the same to both.
class RecordingMdlink : public IMdlink {
 public:
  explicit RecordingMdlink(IMdlink* inner) : inner_(inner) {}
  // Lets the holder install the wrapped interface again with SetMdlink before destroying the
  // recorder, since the destructor does not do so.
  IMdlink* Inner() const { return inner_; }

  // Grows by one entry per MdServerExecute and is not emptied here; to look at one action alone,
  // clear it or note its size beforehand.
  std::vector<std::string> sent;

  int MdTaskInit(const char* taskName, intptr_t hwnd, int a, int b, int c) override {
    return inner_->MdTaskInit(taskName, hwnd, a, b, c);
  }
  void MdTaskDestroy() override { inner_->MdTaskDestroy(); }
  int MdSetHostIdentity(const char* user, const char* domain, const char* password) override {
    return inner_->MdSetHostIdentity(user, domain, password);
  }
  int MdSetDomainIdentity(const char* user, const char* domain, const char* password) override {
    return inner_->MdSetDomainIdentity(user, domain, password);
  }
  int MdStartServer(const char* serverString, const char* user, const char* password, char* buffer,
                    int bufferLength) override {
    return inner_->MdStartServer(serverString, user, password, buffer, bufferLength);
  }
  int MdOpen(const char* openText, int reserved, intptr_t hwnd, int loginMode) override {
    return inner_->MdOpen(openText, reserved, hwnd, loginMode);
  }
  int MdGetLastError() override { return inner_->MdGetLastError(); }
  void MdClose(int hSession) override { inner_->MdClose(hSession); }
  int MdServerExecute(int hSession, const char* command) override {
    // The text is copied before the call is passed on, so a refused command is recorded too, and
    // the caller may reuse its buffer afterwards. Sending "fetch 1" twice leaves two equal
    // entries. The command must not be null, as a std::string is built from it.
    sent.emplace_back(command);
    return inner_->MdServerExecute(hSession, command);
  }
  int MdResponseLog(int hResponse, char* buffer, int bufferLength) override {
    return inner_->MdResponseLog(hResponse, buffer, bufferLength);
  }
  int MdResponseOutcome(int hResponse) override { return inner_->MdResponseOutcome(hResponse); }
  int MdResponseNumData(int hResponse) override { return inner_->MdResponseNumData(hResponse); }
  int MdResponseData(int hResponse, int block) override { return inner_->MdResponseData(hResponse, block); }
  void MdFree(int handle) override { inner_->MdFree(handle); }
  int MdDataNumEdges(int hData) override { return inner_->MdDataNumEdges(hData); }
  int MdDataEdgeName(int hData, int edge, char* buffer, int bufferLength) override {
    return inner_->MdDataEdgeName(hData, edge, buffer, bufferLength);
  }
  int MdDataEdgeNumValues(int hData, int edge) override { return inner_->MdDataEdgeNumValues(hData, edge); }
  int MdDataEdgeValue(int hData, int valueNumber, char* buffer, int bufferLength) override {
    return inner_->MdDataEdgeValue(hData, valueNumber, buffer, bufferLength);
  }
  int MdDataNumFields(int hData) override { return inner_->MdDataNumFields(hData); }
  int MdDataFieldTypeAny(int hData, int field) override { return inner_->MdDataFieldTypeAny(hData, field); }
  int MdDataFieldTypeCurrent(int hData, int field) override { return inner_->MdDataFieldTypeCurrent(hData, field); }
  int MdDataFieldLengthCurrent(int hData, int field) override { return inner_->MdDataFieldLengthCurrent(hData, field); }
  int MdDataFieldHasValue(int hData, int field) override { return inner_->MdDataFieldHasValue(hData, field); }
  int16_t MdDataFieldBoolean(int hData, int field) override { return inner_->MdDataFieldBoolean(hData, field); }
  int32_t MdDataFieldDate(int hData, int field) override { return inner_->MdDataFieldDate(hData, field); }
  int MdDataFieldID(int hData, int field, char* buffer, int bufferLength) override {
    return inner_->MdDataFieldID(hData, field, buffer, bufferLength);
  }
  int32_t MdDataFieldLong(int hData, int field) override { return inner_->MdDataFieldLong(hData, field); }
  float MdDataFieldSingle(int hData, int field) override { return inner_->MdDataFieldSingle(hData, field); }
  double MdDataFieldDouble(int hData, int field) override { return inner_->MdDataFieldDouble(hData, field); }
  int MdDataFieldString(int hData, int field, char* buffer, int bufferLength) override {
    return inner_->MdDataFieldString(hData, field, buffer, bufferLength);
  }
  int MdDataReset(int hData, int reserved) override { return inner_->MdDataReset(hData, reserved); }
  int MdDataNext(int hData, int reserved) override { return inner_->MdDataNext(hData, reserved); }

 private:
  IMdlink* inner_;
};

// Loads the client library, records every call over it and opens the administrator's
// session in the general mode, as a window benchmark needs; dies when either fails. The
// recorder stays installed as long as it lives.
inline std::unique_ptr<RecordingMdlink> OpenRecordedSession(const char* program) {
  // Success is -1 here, not 0 or 1.
  if (LoadMdlinkLibrary() != -1) Die(program, "cannot load the client interface");
  // SetMdlink gives back the interface installed until now, which becomes the inner one. None is
  // installed until the next line, so no call may go through the application's interface in
  // between.
  auto md = std::make_unique<RecordingMdlink>(SetMdlink(nullptr));
  SetMdlink(md.get());
  // Opened only after the recorder is in place, so commands sent through it while the session
  // opens would already be in the list.
  if (!OpenSession(QString())) Die(program, "cannot open a session");
  g_bGeneralMode = true;
  g_Session.strServerSystem = QStringLiteral("UNIX");
  // Returning the pointer moves ownership but not the object, so the address given to SetMdlink
  // stays valid for as long as the caller keeps the result.
  return md;
}

}  // namespace bench
