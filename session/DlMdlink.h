/*
 * Implements the IMdlink interface on top of a shared library chosen at run time, so callers work
 * with the interface and need not link against the library. Objects come only from Load, which
 * yields a fully bound one or nothing. Each owns its library handle and the table of routine
 * addresses taken from it, and the overrides go through that table.
 */
#pragma once
// The client-interface library loaded with dlopen by its full path, each routine bound by
// name with dlsym.
#include <QString>
#include <memory>

#include "IMdlink.h"

class DlMdlink : public IMdlink {
 public:
  // Loads the library at path; nullptr when it does not load or lacks a routine (error,
  // when given, receives the loader's message).
  static std::unique_ptr<DlMdlink> Load(const QString& path, QString* error = nullptr);
  ~DlMdlink() override;
  // A copy would close the same handle a second time on destruction. Deleting the copy operations
  // also leaves the class without a move, so it is passed on through its unique_ptr.
  DlMdlink(const DlMdlink&) = delete;
  DlMdlink& operator=(const DlMdlink&) = delete;

  // The module handle of the loaded library.
  void* Handle() const { return handle_; }

  int MdTaskInit(const char* taskName, intptr_t hwnd, int a, int b, int c) override;
  void MdTaskDestroy() override;
  int MdSetHostIdentity(const char* user, const char* domain, const char* password) override;
  int MdSetDomainIdentity(const char* user, const char* domain, const char* password) override;
  int MdStartServer(const char* serverString, const char* user, const char* password, char* buffer,
                    int bufferLength) override;
  int MdOpen(const char* openText, int reserved, intptr_t hwnd, int loginMode) override;
  int MdGetLastError() override;
  void MdClose(int hSession) override;
  int MdServerExecute(int hSession, const char* command) override;
  int MdResponseLog(int hResponse, char* buffer, int bufferLength) override;
  int MdResponseOutcome(int hResponse) override;
  int MdResponseNumData(int hResponse) override;
  int MdResponseData(int hResponse, int block) override;
  void MdFree(int handle) override;
  int MdDataNumEdges(int hData) override;
  int MdDataEdgeName(int hData, int edge, char* buffer, int bufferLength) override;
  int MdDataEdgeNumValues(int hData, int edge) override;
  int MdDataEdgeValue(int hData, int valueNumber, char* buffer, int bufferLength) override;
  int MdDataNumFields(int hData) override;
  int MdDataFieldTypeAny(int hData, int field) override;
  int MdDataFieldTypeCurrent(int hData, int field) override;
  int MdDataFieldLengthCurrent(int hData, int field) override;
  int MdDataFieldHasValue(int hData, int field) override;
  int16_t MdDataFieldBoolean(int hData, int field) override;
  int32_t MdDataFieldDate(int hData, int field) override;
  int MdDataFieldID(int hData, int field, char* buffer, int bufferLength) override;
  int32_t MdDataFieldLong(int hData, int field) override;
  float MdDataFieldSingle(int hData, int field) override;
  double MdDataFieldDouble(int hData, int field) override;
  int MdDataFieldString(int hData, int field, char* buffer, int bufferLength) override;
  int MdDataReset(int hData, int reserved) override;
  int MdDataNext(int hData, int reserved) override;

 private:
  // Only declared here, which keeps the pointer list in the source file. The destructor is defined
  // there too, because unique_ptr needs the complete type to delete it.
  struct Table;
  // Takes over an open handle and a table whose pointers are all bound; neither is checked again.
  DlMdlink(void* handle, std::unique_ptr<Table> table);
  // Set once by the constructor and closed by the destructor; the addresses in fn_ are valid only
  // while it is open.
  void* handle_;
  std::unique_ptr<Table> fn_;
};
