#pragma once
// The client interface as the session sees it: one virtual per Md* routine of the C ABI,
// with the same argument lists. The loaded library (DlMdlink) and a scripted stand-in for
// tests (ScriptedMdlink) implement it; the session calls whichever is installed.
#include <cstdint>
#include <memory>

class IMdlink {
 public:
  virtual ~IMdlink() = default;

  virtual int MdTaskInit(const char* taskName, intptr_t hwnd, int a, int b, int c) = 0;
  virtual void MdTaskDestroy() = 0;
  virtual int MdSetHostIdentity(const char* user, const char* domain, const char* password) = 0;
  virtual int MdSetDomainIdentity(const char* user, const char* domain, const char* password) = 0;
  virtual int MdStartServer(const char* serverString, const char* user, const char* password, char* buffer,
                            int bufferLength) = 0;
  virtual int MdOpen(const char* openText, int reserved, intptr_t hwnd, int loginMode) = 0;
  virtual int MdGetLastError() = 0;
  virtual void MdClose(int hSession) = 0;

  virtual int MdServerExecute(int hSession, const char* command) = 0;
  virtual int MdResponseLog(int hResponse, char* buffer, int bufferLength) = 0;
  virtual int MdResponseOutcome(int hResponse) = 0;
  virtual int MdResponseNumData(int hResponse) = 0;
  virtual int MdResponseData(int hResponse, int block) = 0;
  virtual void MdFree(int handle) = 0;

  virtual int MdDataNumEdges(int hData) = 0;
  virtual int MdDataEdgeName(int hData, int edge, char* buffer, int bufferLength) = 0;
  virtual int MdDataEdgeNumValues(int hData, int edge) = 0;
  virtual int MdDataEdgeValue(int hData, int valueNumber, char* buffer, int bufferLength) = 0;
  virtual int MdDataNumFields(int hData) = 0;
  virtual int MdDataFieldTypeAny(int hData, int field) = 0;
  virtual int MdDataFieldTypeCurrent(int hData, int field) = 0;
  virtual int MdDataFieldLengthCurrent(int hData, int field) = 0;
  virtual int MdDataFieldHasValue(int hData, int field) = 0;
  virtual int16_t MdDataFieldBoolean(int hData, int field) = 0;
  virtual int32_t MdDataFieldDate(int hData, int field) = 0;
  virtual int MdDataFieldID(int hData, int field, char* buffer, int bufferLength) = 0;
  virtual int32_t MdDataFieldLong(int hData, int field) = 0;
  virtual float MdDataFieldSingle(int hData, int field) = 0;
  virtual double MdDataFieldDouble(int hData, int field) = 0;
  virtual int MdDataFieldString(int hData, int field, char* buffer, int bufferLength) = 0;
  virtual int MdDataReset(int hData, int reserved) = 0;
  virtual int MdDataNext(int hData, int reserved) = 0;
};

// The installed client interface. Before one is installed, every routine answers as a
// library without a server would (no handles, failure codes), so nothing crashes.
IMdlink& Mdlink();
// Installs md (not owned; nullptr puts the answer-nothing one back); returns the previous
// one (nullptr when it was the answer-nothing one). LoadMdlinkLibrary installs the loaded
// library this way.
IMdlink* SetMdlink(IMdlink* md);
