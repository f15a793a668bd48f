/*
 * Start values: not connected, idle, with type text and flag agreeing on general mode.
 */
#include "AppState.h"

QString g_strAppType = QStringLiteral("GENERAL");
bool g_bGeneralMode = true;
bool g_bConnected = false;
bool g_bBusy = false;
bool g_bDialogCancelled = false;
QString g_strCurrentDir;
QString g_strCommand;
QString g_strLoadSpecName;
