#pragma once
// The two name prompts: PromptObjectName asks for the name of a new object (or any short
// text), optionally with a list of the attached databases; PromptDimensionValue asks for a
// new value of a dimension. Both can refuse a name the server already knows. They exchange
// their inputs and answers with their windows (frmNewObj, frmDimVal) through g_NameDialog.
//
// The windows are reached through NamePromptHooks(), which the forms install; without them
// a prompt answers as if cancelled. The OK and Cancel steps of the windows are here, so
// that every check works without a window.
//
// The existence checks are value fetches with the typed text quoted as a literal:
// "exists('<name>')" and "isvalue(<dimension>, '<VALUE>')". A check that fails (the fetch
// did not go through) is never taken as "does not exist": the server's message is shown
// and the dialog stays open.
#include <QString>
#include <QStringList>
#include <functional>

struct NameDialogResult {
  QString strName;       // out of frmNewObj: the name entered ("" after Cancel); in to frmDimVal: the dimension
  int bCheckExists = 0;  // in: -1 refuses a name (or value) that exists; only -1 switches the test on
  QString strValue;      // out of frmDimVal: the value entered; "" after Cancel or when the dimension does not exist
  QString strDatabase;   // out of frmNewObj: the database list's text at OK
  QString strValueDatabase;  // in to frmDimVal: the database whose own dimension is checked ("" = search order)
};
extern NameDialogResult g_NameDialog;

// What PromptObjectName hands its window.
struct ObjectNamePrompt {
  QString caption;      // "" keeps the string-table caption
  QString prompt;       // "" keeps the string-table label
  QString defaultName;  // "" empties the box
  int maxLength = 0;    // 0 = no limit
  int allowEmpty = 0;   // -1: OK always enabled; 0: OK only while the box is not empty
  int filterKeys = 0;   // non-zero: typed keys go through ObjectNameKeyFilter
  bool withDatabase = false;
  QStringList databases;  // the list's entries, in order
  int databaseIndex = 0;  // the entry selected at first
  int helpContextId = 0;
};

struct DimensionValuePrompt {
  QString caption;
  QString prompt;
  QString defaultValue;
  int maxLength = 0;
  int helpContextId = 0;
};

struct NamePromptServices {
  // Show the window modally and return when it has closed.
  std::function<void(const ObjectNamePrompt&)> ShowObjectName;
  std::function<void(const DimensionValuePrompt&)> ShowDimensionValue;
  // The names of the attached databases, in their order.
  std::function<QStringList()> AttachedDatabases;
};
NamePromptServices& NamePromptHooks();
void ResetNamePromptHooks();

// Returns the name entered ("" for none). g_bDialogCancelled is true afterwards when the
// user cancelled and false when OK was accepted. With withDatabase, database receives the
// database chosen at OK; Cancel leaves it as it was.
QString PromptObjectName(const QString& caption, const QString& prompt, int checkExists, const QString& defaultName,
                         int maxLength, int allowEmpty, bool withDatabase, QString& database, int filterKeys,
                         int helpContextId = 0);
// Returns the value entered ("" = no value), as typed.
// With database, the value is checked in that database's own dimension.
QString PromptDimensionValue(const QString& caption, const QString& prompt, const QString& dimension,
                             int checkExists, const QString& defaultValue, int maxLength, int helpContextId = 0,
                             const QString& database = QString());

// The windows' buttons. Accept* answers whether the window may close; when it answers
// false it has shown why (the name exists, or the check failed).
bool AcceptObjectName(const QString& name, const QString& databaseText);
void CancelObjectName();
bool AcceptDimensionValue(const QString& value);
void CancelDimensionValue();

// The check texts.
QString ObjectExistsQuery(const QString& name);
QString DimensionValueQuery(const QString& dimension, const QString& value, const QString& database = QString());
// Whether a dimension name can stand unquoted in a command: letters, digits, "_" and ".",
// not starting with a digit or ".".
bool IsPlainName(const QString& name);
