/*
 * Binds the client interface at run time and forwards calls to it. One macro list of routine names
 * drives both the table of function pointers and the dlsym lookups, so the two cannot drift apart.
 * Load opens the library, fills the table and hands both to a new object only when the whole list
 * was found; from then on each method passes its arguments unchanged through the table and returns
 * the library's answer. The destructor unloads the library, after which the pointers are dead.
 */
#include "DlMdlink.h"

#include <dlfcn.h>

#include <QFile>

#include "Mdlink.h"

// Every routine of the client interface, bound by its exported name.
#define TOLVAR_MDLINK_ROUTINES(X) \
  X(MdTaskInit)                   \
  X(MdTaskDestroy)                \
  X(MdSetHostIdentity)            \
  X(MdSetDomainIdentity)          \
  X(MdStartServer)                \
  X(MdOpen)                       \
  X(MdGetLastError)               \
  X(MdClose)                      \
  X(MdServerExecute)              \
  X(MdResponseLog)                \
  X(MdResponseOutcome)            \
  X(MdResponseNumData)            \
  X(MdResponseData)               \
  X(MdFree)                       \
  X(MdDataNumEdges)               \
  X(MdDataEdgeName)               \
  X(MdDataEdgeNumValues)          \
  X(MdDataEdgeValue)              \
  X(MdDataNumFields)              \
  X(MdDataFieldTypeAny)           \
  X(MdDataFieldTypeCurrent)       \
  X(MdDataFieldLengthCurrent)     \
  X(MdDataFieldHasValue)          \
  X(MdDataFieldBoolean)           \
  X(MdDataFieldDate)              \
  X(MdDataFieldID)                \
  X(MdDataFieldLong)              \
  X(MdDataFieldSingle)            \
  X(MdDataFieldDouble)            \
  X(MdDataFieldString)            \
  X(MdDataReset)                  \
  X(MdDataNext)

// One pointer for each name in the routine list. A routine added to the list gets its field here
// and its lookup in Load without further edits, but it still needs a forwarding method.
struct DlMdlink::Table {
// The pointer type comes from the routine's global declaration, so a changed declaration changes
// the table with it. The leading :: is needed because the plain name would find the member of the
// same name instead.
#define TOLVAR_MDLINK_POINTER(name) decltype(&::name) name = nullptr;
  TOLVAR_MDLINK_ROUTINES(TOLVAR_MDLINK_POINTER)
#undef TOLVAR_MDLINK_POINTER
};

std::unique_ptr<DlMdlink> DlMdlink::Load(const QString& path, QString* error) {
  // Kept in a named variable because constData points into it and must stay valid through dlopen.
  QByteArray file = QFile::encodeName(path);
  // RTLD_NOW resolves the library's undefined functions here, so an unmet dependency fails the
  // load instead of a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded
  // afterwards.
  void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror must be read before another dl call, since it reports the most recent failure and
    // clears it.
    if (error) *error = QString::fromLocal8Bit(dlerror());
    return nullptr;
  }
  auto table = std::make_unique<Table>();
  bool complete = true;
// Expands to one lookup per routine. The first missing name clears complete, which skips the
// remaining lookups, so error names that routine alone: if MdOpen is absent, the text is "missing
// routine MdOpen" and MdGetLastError is not looked up.
#define TOLVAR_MDLINK_BIND(name)                                            \
  if (complete) {                                                           \
    void* sym = dlsym(handle, #name);                                       \
    if (!sym) {                                                             \
      complete = false;                                                     \
      if (error) *error = QStringLiteral("missing routine %1").arg(#name); \
    } else {                                                                \
      table->name = reinterpret_cast<decltype(&::name)>(sym);               \
    }                                                                       \
  }
  TOLVAR_MDLINK_ROUTINES(TOLVAR_MDLINK_BIND)
#undef TOLVAR_MDLINK_BIND
  if (!complete) {
    // The half-filled table is dropped with the handle, so no object with a null or stale pointer
    // leaves Load.
    dlclose(handle);
    return nullptr;
  }
  // The constructor is private, which rules out make_unique here. From this point the object owns
  // the handle.
  return std::unique_ptr<DlMdlink>(new DlMdlink(handle, std::move(table)));
}

DlMdlink::DlMdlink(void* handle, std::unique_ptr<Table> table) : handle_(handle), fn_(std::move(table)) {}

// Runs before fn_ is destroyed, which does no harm because the table holds plain pointers and its
// destruction calls nothing in the library.
DlMdlink::~DlMdlink() { dlclose(handle_); }

int DlMdlink::MdTaskInit(const char* taskName, intptr_t hwnd, int a, int b, int c) {
  return fn_->MdTaskInit(taskName, hwnd, a, b, c);
}
void DlMdlink::MdTaskDestroy() { fn_->MdTaskDestroy(); }
int DlMdlink::MdSetHostIdentity(const char* user, const char* domain, const char* password) {
  return fn_->MdSetHostIdentity(user, domain, password);
}
int DlMdlink::MdSetDomainIdentity(const char* user, const char* domain, const char* password) {
  return fn_->MdSetDomainIdentity(user, domain, password);
}
// The buffer stays the caller's: bufferLength travels with it unchecked, here and in the other
// text routines, so it must give the real size.
int DlMdlink::MdStartServer(const char* serverString, const char* user, const char* password, char* buffer,
                            int bufferLength) {
  return fn_->MdStartServer(serverString, user, password, buffer, bufferLength);
}
int DlMdlink::MdOpen(const char* openText, int reserved, intptr_t hwnd, int loginMode) {
  return fn_->MdOpen(openText, reserved, hwnd, loginMode);
}
int DlMdlink::MdGetLastError() { return fn_->MdGetLastError(); }
void DlMdlink::MdClose(int hSession) { fn_->MdClose(hSession); }
int DlMdlink::MdServerExecute(int hSession, const char* command) { return fn_->MdServerExecute(hSession, command); }
int DlMdlink::MdResponseLog(int hResponse, char* buffer, int bufferLength) {
  return fn_->MdResponseLog(hResponse, buffer, bufferLength);
}
int DlMdlink::MdResponseOutcome(int hResponse) { return fn_->MdResponseOutcome(hResponse); }
int DlMdlink::MdResponseNumData(int hResponse) { return fn_->MdResponseNumData(hResponse); }
int DlMdlink::MdResponseData(int hResponse, int block) { return fn_->MdResponseData(hResponse, block); }
void DlMdlink::MdFree(int handle) { fn_->MdFree(handle); }
int DlMdlink::MdDataNumEdges(int hData) { return fn_->MdDataNumEdges(hData); }
int DlMdlink::MdDataEdgeName(int hData, int edge, char* buffer, int bufferLength) {
  return fn_->MdDataEdgeName(hData, edge, buffer, bufferLength);
}
int DlMdlink::MdDataEdgeNumValues(int hData, int edge) { return fn_->MdDataEdgeNumValues(hData, edge); }
int DlMdlink::MdDataEdgeValue(int hData, int valueNumber, char* buffer, int bufferLength) {
  return fn_->MdDataEdgeValue(hData, valueNumber, buffer, bufferLength);
}
int DlMdlink::MdDataNumFields(int hData) { return fn_->MdDataNumFields(hData); }
int DlMdlink::MdDataFieldTypeAny(int hData, int field) { return fn_->MdDataFieldTypeAny(hData, field); }
int DlMdlink::MdDataFieldTypeCurrent(int hData, int field) { return fn_->MdDataFieldTypeCurrent(hData, field); }
int DlMdlink::MdDataFieldLengthCurrent(int hData, int field) { return fn_->MdDataFieldLengthCurrent(hData, field); }
int DlMdlink::MdDataFieldHasValue(int hData, int field) { return fn_->MdDataFieldHasValue(hData, field); }
int16_t DlMdlink::MdDataFieldBoolean(int hData, int field) { return fn_->MdDataFieldBoolean(hData, field); }
int32_t DlMdlink::MdDataFieldDate(int hData, int field) { return fn_->MdDataFieldDate(hData, field); }
int DlMdlink::MdDataFieldID(int hData, int field, char* buffer, int bufferLength) {
  return fn_->MdDataFieldID(hData, field, buffer, bufferLength);
}
int32_t DlMdlink::MdDataFieldLong(int hData, int field) { return fn_->MdDataFieldLong(hData, field); }
float DlMdlink::MdDataFieldSingle(int hData, int field) { return fn_->MdDataFieldSingle(hData, field); }
double DlMdlink::MdDataFieldDouble(int hData, int field) { return fn_->MdDataFieldDouble(hData, field); }
int DlMdlink::MdDataFieldString(int hData, int field, char* buffer, int bufferLength) {
  return fn_->MdDataFieldString(hData, field, buffer, bufferLength);
}
int DlMdlink::MdDataReset(int hData, int reserved) { return fn_->MdDataReset(hData, reserved); }
int DlMdlink::MdDataNext(int hData, int reserved) { return fn_->MdDataNext(hData, reserved); }
