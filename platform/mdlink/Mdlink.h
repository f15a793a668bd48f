#pragma once
/* The client interface of the Tolvar server: task, session, execute, response and
 * data-cursor routines. libzwmdlr32.so exports these with C linkage; the administrator
 * binds them by name after loading the library by its full path.
 *
 * Handles are small positive numbers (they fit 16 bits); 0 means none. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MD_API __attribute__((visibility("default")))

/* Result codes shared by several routines. */
enum {
  MD_OK = 0,
  MD_ERR_HANDLE = 1,     /* invalid handle */
  MD_ERR_FAILED = 2,     /* other failure */
  MD_ERR_REFUSED = 3,    /* identity refused / unable to start */
  MD_ERR_TRUNCATED = 4,  /* text truncated, but in the buffer */
  MD_ERR_NOSERVER = 5,   /* no server found */
  MD_ERR_NOMORE = 6,     /* no more data */
  MD_ERR_AUTH = 7        /* the server wants an authorised user */
};

MD_API int MdTaskInit(const char* taskName, intptr_t hwnd, int a, int b, int c);
MD_API void MdTaskDestroy(void);
MD_API int MdSetHostIdentity(const char* user, const char* domain, const char* password);
MD_API int MdSetDomainIdentity(const char* user, const char* domain, const char* password);
MD_API int MdStartServer(const char* serverString, const char* user, const char* password, char* buffer,
                         int bufferLength);
MD_API int MdOpen(const char* openText, int reserved, intptr_t hwnd, int loginMode);
MD_API int MdGetLastError(void);
MD_API void MdClose(int hSession);

MD_API int MdServerExecute(int hSession, const char* command);
MD_API int MdResponseLog(int hResponse, char* buffer, int bufferLength);
MD_API int MdResponseOutcome(int hResponse);
MD_API int MdResponseNumData(int hResponse);
MD_API int MdResponseData(int hResponse, int block);
MD_API void MdFree(int handle);

MD_API int MdDataNumEdges(int hData);
MD_API int MdDataEdgeName(int hData, int edge, char* buffer, int bufferLength);
MD_API int MdDataEdgeNumValues(int hData, int edge);
MD_API int MdDataEdgeValue(int hData, int valueNumber, char* buffer, int bufferLength);
MD_API int MdDataNumFields(int hData);
MD_API int MdDataFieldTypeAny(int hData, int field);
MD_API int MdDataFieldTypeCurrent(int hData, int field);
MD_API int MdDataFieldLengthCurrent(int hData, int field);
MD_API int MdDataFieldHasValue(int hData, int field);
MD_API int16_t MdDataFieldBoolean(int hData, int field);
MD_API int32_t MdDataFieldDate(int hData, int field);
MD_API int MdDataFieldID(int hData, int field, char* buffer, int bufferLength);
MD_API int32_t MdDataFieldLong(int hData, int field);
MD_API float MdDataFieldSingle(int hData, int field);
MD_API double MdDataFieldDouble(int hData, int field);
MD_API int MdDataFieldString(int hData, int field, char* buffer, int bufferLength);
MD_API int MdDataReset(int hData, int reserved);
MD_API int MdDataNext(int hData, int reserved);

#ifdef __cplusplus
}
#endif
