#pragma once
// A client interface for tests: records every call and every command text, and answers each
// MdServerExecute from a script of replies (front first; an empty script answers outcome 0,
// an empty log and no data). Cursor answers follow the library's rules (the edge value at
// the current row for any number up to the count, 1 for number 0; MdDataNext 6 past the
// last row), and each detail can be forced: a length of -1, a reset answering 1, a log or
// text code of 4, a count of -1, ...
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "IMdlink.h"

inline constexpr int kScriptedAuto = -100;  // "as the data say" for the forcing fields below

struct ScriptedCell {
  int type = 7;                  // interface code: 0 Boolean, 1 Date, 2 ID, 4 Long, 5 Single, 6 Double, 7 String
  bool na = false;
  int16_t boolean = 0;
  int32_t integer = 0;           // Long and Date
  float single = 0.0f;
  double dbl = 0.0;
  std::string text;              // String and ID, as the interface hands it over
  int length = kScriptedAuto;    // MdDataFieldLengthCurrent (auto: 0 for NA, the text or number size)
  int typeCode = kScriptedAuto;  // MdDataFieldTypeCurrent (auto: type)
  int textRc = kScriptedAuto;    // MdDataFieldString / MdDataFieldID code (auto: 0, or 4 when cut)

  static ScriptedCell Str(std::string s);
  static ScriptedCell Id(std::string s);
  static ScriptedCell Long(int32_t v);
  static ScriptedCell Date(int32_t v);
  static ScriptedCell Single(float v);
  static ScriptedCell Double(double v);
  static ScriptedCell Bool(bool v);
  static ScriptedCell NA(int type);
};

struct ScriptedEdge {
  std::string name;
  std::vector<std::string> values;
  int nameRc = kScriptedAuto;     // MdDataEdgeName code
  int numValues = kScriptedAuto;  // MdDataEdgeNumValues (e.g. -1)
  int valueRc = kScriptedAuto;    // MdDataEdgeValue code for numbers above 0
};

struct ScriptedBlock {
  std::vector<ScriptedEdge> edges;
  std::vector<int> fieldTypes;                 // MdDataFieldTypeAny per field
  std::vector<std::vector<ScriptedCell>> rows;  // rows[r][f]
  int numEdges = kScriptedAuto;                // MdDataNumEdges (e.g. -1)
  int numFields = kScriptedAuto;               // MdDataNumFields (e.g. -1)
  int resetRc = kScriptedAuto;                 // MdDataReset
  int nextRc = kScriptedAuto;                  // MdDataNext (auto: 0, or 6 past the last row)
  bool noHandle = false;                       // MdResponseData answers 0

  // A list: one edge whose values are also field 1, row by row.
  static ScriptedBlock List(const std::string& edgeName, const std::vector<std::string>& names);
  // One value: one row, one field, no edge.
  static ScriptedBlock Scalar(const ScriptedCell& cell);
};

struct ScriptedReply {
  int outcome = 0;
  std::string log;
  int logRc = kScriptedAuto;  // MdResponseLog code (auto: 0, or 4 when the buffer is too small)
  bool noResponse = false;    // MdServerExecute answers 0
  std::vector<ScriptedBlock> blocks;
  int numData = kScriptedAuto;

  static ScriptedReply Log(std::string text, int outcome = 0);
  static ScriptedReply Data(ScriptedBlock block);
};

class ScriptedMdlink : public IMdlink {
 public:
  // Script and answers.
  std::deque<ScriptedReply> replies;
  std::function<void(const std::string& command)> onExecute;  // runs inside MdServerExecute
  int taskInitResult = 1;
  int identityResult = 0;
  int startResult = 0;
  std::string startServerId = "SRV-1";
  int openHandle = 1;  // MdOpen's answer (0 = failure)
  int lastError = 0;

  // What happened.
  std::vector<std::string> calls;  // "MdOpen('', 0, 0, 2)", "MdFree(3)", ...
  std::vector<std::string> sent;   // command texts, as handed over
  // The calls of one routine, as recorded.
  std::vector<std::string> CallsOf(const std::string& routine) const;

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
  struct Cursor {
    const ScriptedBlock* block = nullptr;
    int row = 1;
    int edge = 1;
  };
  void Record(const std::string& routine, const std::vector<std::string>& args);
  Cursor* Data(int hData);
  const ScriptedCell* Cell(int hData, int field);
  const ScriptedReply* Response(int hResponse) const;

  int nextHandle_ = 100;
  std::map<int, ScriptedReply> responses_;
  std::map<int, Cursor> data_;
};
