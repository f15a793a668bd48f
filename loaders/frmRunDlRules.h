#pragma once
// The run dialog's work without the window: the loader's saved settings read into the
// dialog's values, the run call composed from them, the checks before it is sent, the
// rules of the record boxes, and the results kept to the newest 30,000 characters.
#include <QString>
#include <QStringList>
#include <optional>

// What the dialog's controls hold.
struct RunDialogValues {
  QString file;                  // txtMore(1)
  bool logOn = true;             // Check1(0)
  QString logFile;               // txtMore(2)
  bool rejectOn = true;          // Check1(1)
  QString rejectFile;            // txtMore(3)
  bool saveSettings = true;      // Check1(2)
  QString start = QStringLiteral("1");  // cboMore(0)
  QString end;                   // cboMore(1): "Last record" at first
  QString every = QStringLiteral("1000");  // cboMore(2)
  QString errors = QStringLiteral("1");    // cboMore(3)
};

// The layout defaults (the end box reads "Last record").
RunDialogValues DefaultRunValues();
// The four lists of the record boxes, by box.
QStringList RecordBoxItems(int box);
// What an emptied record box is filled with again.
QString RefilledRecordBox(int box);
// Applies one setting the loader keeps (DL.GETPROPS: key and value); other keys are ignored.
void ApplyRunSetting(RunDialogValues& values, const QString& key, const QString& value);
// Sends DL.GETPROPS for the loader and applies every row of its reply.
void LoadRunSettings(const QString& loader, RunDialogValues& values);

// Execute is enabled: a data file, and a file name for each ticked log option.
bool ExecuteEnabled(const RunDialogValues& values);
// Whether a key typed into a record box is taken: while the box reads "Last record" or
// "No limit" only when that whole text is selected (and then as in any box), otherwise the
// digits and Backspace; beep tells whether a refused key beeps.
bool RecordBoxTakesKey(const QString& text, bool wholeTextSelected, int key, bool& beep);

// Refused before anything is sent: the starting record after the ending one (message 8216).
std::optional<QString> RunRangeRefusal(const RunDialogValues& values);
// The run call: call LOADER('file',start,end,errors,'log','reject',every,save).
QString RunCall(const QString& loader, const RunDialogValues& values);
// Sends the run call (kept in g_strCommand) and gives the run's log as the results box
// takes it: CR LF line ends, none after the last line.
QString RunLoader(const QString& loader, const RunDialogValues& values);
