#pragma once
// The command window's work without the window: the typed text cut into commands at every
// CR LF (empty pieces included), each sent through the Director with the context "LOCAL"
// and its reply log appended to the results, which keep at most 30,000 characters plus a
// final line end (the oldest characters go first).
//
// The window is also a link source under the topic "CMD_RESULT": while it is open, its
// items can be read ("txtLTVResult", the results) and written ("txtZOutput", text added to
// the results on a new line, marked as not coming from the server). The link is a stand-in
// inside the program: only this program's own code reaches it.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

inline constexpr int kMaxCommandResultChars = 30000;
inline constexpr int kMaxCommandTextChars = 450;

// Whether an edit that takes the command text from `before` to `after` characters (line
// breaks as CR LF) is refused: only growth past the limit is; deleting is always allowed,
// also in a longer text the program put in.
bool CommandTextGrowsPastLimit(qsizetype before, qsizetype after);
// The pieces of the command text between CR LF pairs.
QStringList CommandPieces(const QString& text);
// The results after appending one text: the newest characters of results that leave room
// for it, the last 30,000 characters of text, then CR LF.
QString AppendedResults(const QString& results, const QString& text);
// Sends every piece of the text and hands each reply log (with its line ends as CR LF) to
// append, in order, whether the piece ran or not. Each piece is left in g_strCommand, with
// its backslashes doubled, as it went to the Director.
void ExecuteCommandText(const QString& text, const std::function<void(const QString& log)>& append);

// The link of the topic "CMD_RESULT".
inline constexpr const char* kCommandResultTopic = "CMD_RESULT";
inline constexpr const char* kPokedTextMarker = "[CMD_RESULT] ";
struct CommandResultItems {
  std::function<void(const QString& text)> poke;  // txtZOutput
  std::function<QString()> request;               // txtLTVResult
};
// The open window offers its items (nothing = it closed).
void OfferCommandResultItems(std::optional<CommandResultItems> items);
// A write to an item of the topic; false when the window is not open, the topic or the
// item is another, or the item cannot be written.
bool PokeCommandResult(const QString& topic, const QString& item, const QString& text);
// A read of an item; nothing when the window is not open or there is no such item.
std::optional<QString> RequestCommandResult(const QString& topic, const QString& item);
