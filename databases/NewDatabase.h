#pragma once
// File > New Database: the dialog frmNewDB names a database and its directory, and OK has
// the server create and attach it (vdl.DBOp 'db new'), or, when the relational-access build
// is offered and chosen, shows the wait window frmWait, which has the server build a
// database from a relational-access project (vdl.dosqlbld). The new database joins the
// browser under the name the server gives it.
//
// The dialog's state and answers are here, without the window. The build's password lives
// only in the dialog's box and the one command that carries it; it is cleared once sent.
#include <QString>
#include <QStringList>
#include <functional>

#include "KeyFilters.h"

struct NewDatabaseDialogState {
  QString tag;           // "LOCAL" or "REMOTE": the context of the create command
  QString name;          // txtDBName
  QString directory;     // lblNew(1)
  bool buildOffered = false;  // the project rows are in the window
  int heightTwips = 1740;
  bool odbcVisible = false;   // the ODBC source row (personal server only)
  bool useProject = false;    // ChkUseQLA
  QString project, rdbms, source, user, password;
  QStringList rdbmsNames, sources;
  bool okEnabled = false;
  bool buildRan = false;      // the last build went through
  QString buildLog;           // and its reply log
  std::function<void()> onChanged;
};
NewDatabaseDialogState& NewDatabaseDialog();

inline constexpr int kMaxDatabaseNameLength = 8;

// location "LOCAL" or "REMOTE" (any case).
void NewDatabase(const QString& location);

// The dialog's answers.
void NewDbFormLoad();
void NewDbNameChanged(const QString& name);
// txtDBName: letters, digits, "_" and Backspace, no digit or "." first.
KeyFilterResult NewDbNameKey(int key, bool emptyBox);
void NewDbProjectChanged(const QString& project);
void NewDbRdbmsClick(const QString& rdbms);
void NewDbSourceClick(const QString& source);
void NewDbUseProjectClick(bool ticked);
void NewDbBrowse();
// OK: true when the dialog is to close.
bool NewDbOk();
void NewDbCancel();
// frmWait's activation: sends the build (once per OK).
void RunRelationalBuild();

// Command texts, each value quoted for a Director command.
QString NewDatabaseCommand(const QString& path);
QString RelationalBuildCommand(const QString& project, const QString& rdbms, const QString& source, const QString& user,
                               const QString& password, const QString& directory);
inline constexpr const char* kDatabaseNameQuestion = "show VDL.DBGETNAME (extlines (dtb (pathname), 1, 1))";
// Where the build's log file is, as the message after a build names it.
QString BuildLogPath(const QString& directory, bool unixServer);
