#pragma once
// The settings of the relational-access administration tool, read from ZADMIN.INI
// [Quillon Administrator] when the object is created:
//   InUse        numeric value not 0 -> the tool is in use
//   ExePath      the tool's program; a path without "QLATOOL.EXE" (in any case) means
//                the tool is not in use, whatever InUse says
//   CreateNewDB  numeric value not 0 -> the new-database dialog offers the tool's project
// The numeric value of a text is that of its leading number (1 and -1 are true; 0, ""
// and words such as Yes are false).
#include <QString>
#include <memory>

class clsQLA {
 public:
  // Reads the program's ZADMIN.INI.
  clsQLA();
  // Reads the given settings file.
  explicit clsQLA(const QString& iniFile);

  bool m_bInUse = false;
  QString m_strExePath;
  bool m_bCreateNewDB = false;
};

// The one instance, created (and its settings read) on first use and kept for the run.
extern std::unique_ptr<clsQLA> g_objQLA;
clsQLA& QLA();
// Releases it at the end of the program.
void ReleaseQLA();

// The numeric value of a text's leading number, as settings files are read.
double LeadingNumber(const QString& text);

// Tools > Quillon Administrator: starts the tool's program (without a shell); when it
// cannot be started shows 5899 followed by "(" + the path + ")" with the exclamation icon.
// Returns whether it started.
bool StartQlaTool();
