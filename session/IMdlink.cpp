/*
 * Keeps the current client interface behind one pointer, which Mdlink() dereferences for its
 * callers. Until SetMdlink installs another, a built-in object answers with failures and empty
 * text, so the pointer is never null and calls made without a loaded library still return.
 */
#include "IMdlink.h"

namespace {

// Answers as a client interface that reaches no server: no handles, failure codes.
class NoMdlink : public IMdlink {
 public:
  int MdTaskInit(const char*, intptr_t, int, int, int) override { return 0; }
  void MdTaskDestroy() override {}
  int MdSetHostIdentity(const char*, const char*, const char*) override { return 3; }
  int MdSetDomainIdentity(const char*, const char*, const char*) override { return 3; }
  int MdStartServer(const char*, const char*, const char*, char* buffer, int bufferLength) override {
    // Leaves an empty string behind, so a caller that reads the buffer despite the failure code
    // finds terminated text.
    if (buffer && bufferLength > 0) buffer[0] = '\0';
    return 5;
  }
  int MdOpen(const char*, int, intptr_t, int) override { return 0; }
  // Reports no error even after a failed MdOpen, so the failure has to be read from the 0 that
  // MdOpen returns.
  int MdGetLastError() override { return 0; }
  void MdClose(int) override {}
  int MdServerExecute(int, const char*) override { return 0; }
  int MdResponseLog(int, char* buffer, int bufferLength) override { return Empty(buffer, bufferLength); }
  int MdResponseOutcome(int) override { return -1; }
  int MdResponseNumData(int) override { return 0; }
  int MdResponseData(int, int) override { return 0; }
  void MdFree(int) override {}
  int MdDataNumEdges(int) override { return -1; }
  int MdDataEdgeName(int, int, char* buffer, int bufferLength) override { return Empty(buffer, bufferLength); }
  int MdDataEdgeNumValues(int, int) override { return -1; }
  int MdDataEdgeValue(int, int, char* buffer, int bufferLength) override { return Empty(buffer, bufferLength); }
  int MdDataNumFields(int) override { return -1; }
  int MdDataFieldTypeAny(int, int) override { return -1; }
  int MdDataFieldTypeCurrent(int, int) override { return -1; }
  int MdDataFieldLengthCurrent(int, int) override { return -1; }
  int MdDataFieldHasValue(int, int) override { return 0; }
  int16_t MdDataFieldBoolean(int, int) override { return 0; }
  int32_t MdDataFieldDate(int, int) override { return 0; }
  int MdDataFieldID(int, int, char* buffer, int bufferLength) override { return Empty(buffer, bufferLength); }
  int32_t MdDataFieldLong(int, int) override { return 0; }
  float MdDataFieldSingle(int, int) override { return 0.0f; }
  double MdDataFieldDouble(int, int) override { return 0.0; }
  int MdDataFieldString(int, int, char* buffer, int bufferLength) override { return Empty(buffer, bufferLength); }
  int MdDataReset(int, int) override { return 1; }
  int MdDataNext(int, int) override { return 1; }

 private:
  // Shared by the text routines: writes the terminator only when there is room for it, so a null
  // buffer or a length of 0 is left alone, and returns 1 either way.
  static int Empty(char* buffer, int bufferLength) {
    if (buffer && bufferLength > 0) buffer[0] = '\0';
    return 1;
  }
};

NoMdlink g_none;
IMdlink* g_installed = &g_none;

}  // namespace

IMdlink& Mdlink() { return *g_installed; }

// Installs md without taking ownership: the caller must keep it alive until another is installed.
// Null brings the built-in object back. The previous interface is returned, with the built-in one
// reported as null, so the result can be passed in again later to restore the earlier state.
IMdlink* SetMdlink(IMdlink* md) {
  IMdlink* old = g_installed == &g_none ? nullptr : g_installed;
  g_installed = md ? md : &g_none;
  return old;
}
