#pragma once
// The conversion window's work without its window: which path boxes each application
// uses, when Convert is enabled, the command text, and the conversion with its question
// about a database of an earlier version.
#include <QString>

// The applications, in the order of the window's options.
enum class ConvertApplication { TolvarDwq = 0, Orvanta = 1, Brantic = 2 };

// 'DWQ', 'ORV' or 'RV'.
QString ApplicationCode(ConvertApplication app);
// Whether the application uses the catalog and the personal database (the data database
// is always used).
bool UsesCatalog(ConvertApplication app);
bool UsesPersonal(ConvertApplication app);
// Tolvar DWQ needs all three paths, the others the data path.
bool ConvertEnabled(ConvertApplication app, const QString& data, const QString& catalog, const QString& personal);

// "CALL VDL.APPCVT('" code "', " YES|NO ",'" data "','" catalog "','" personal "')", every
// backslash of the paths a slash, each path quoted for its level.
QString ConvertCommand(ConvertApplication app, bool check, const QString& data, const QString& catalog,
                       const QString& personal);

// Converts: sends the request with YES; when the server answers exactly FILEVERSION, asks
// whether to convert and upgrade the data database and, on Yes, sends it again with NO (at
// most once per conversion: a second FILEVERSION is shown as the result). Returns the text
// of the results box: the log of the last request, or "" after a No. Redraws the browser
// afterwards unless it shows All Objects.
QString RunConversion(ConvertApplication app, const QString& data, const QString& catalog, const QString& personal);
