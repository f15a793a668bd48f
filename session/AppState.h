#pragma once
// Program-wide flags and values shared by every area.
#include <QString>

extern QString g_strAppType;       // "ORV" or "GENERAL"
extern bool g_bGeneralMode;        // the general mode: every command is sent with the context "LOCAL"
extern bool g_bConnected;          // a connection is established
extern bool g_bBusy;               // the program is in its busy state
extern bool g_bDialogCancelled;    // the last modal dialog was cancelled
extern QString g_strCurrentDir;    // start directory of the file and directory choosers
extern QString g_strCommand;       // the command last composed for the server
extern QString g_strLoadSpecName;  // the saved text-loader design being reopened; "" when none
