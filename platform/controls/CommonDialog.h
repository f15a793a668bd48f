#pragma once
// The common dialog: the Open dialog and the colour and font choosers, with the properties
// the windows set before showing them. Filter is written as the windows write it, pairs of
// description and patterns separated by "|" ("Text File (*.txt;*.prn)|*.txt;*.prn|All
// Files (*.*)|*.*").
//
// After a file was chosen FileName holds its full path and, unless the flags say
// NoChangeDir, the program's current directory is the file's directory. When the user
// cancels, FileName keeps what it held before.
//
// The colour chooser starts from Color when the flags say RGBInit (else from black) and
// leaves the chosen colour in Color (0x00BBGGRR). The font chooser starts from FontName,
// FontSize (points), FontBold and FontItalic where they are set and leaves the chosen font
// in them; the screen and printer flags do not narrow its list. Each Show answers whether
// the user chose; on Cancel the properties keep what they held.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace controls {

// Flags of the Open dialog, with the values the windows pass.
enum OpenFlags : unsigned {
  cdlOFNReadOnly = 0x1,
  cdlOFNOverwritePrompt = 0x2,
  cdlOFNHideReadOnly = 0x4,
  cdlOFNNoChangeDir = 0x8,
  cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000,
  cdlOFNShareAware = 0x4000,
};

// Flags of the colour chooser.
enum ColorFlags : unsigned {
  cdlCCRGBInit = 0x1,
};

// Flags of the font chooser.
enum FontFlags : unsigned {
  cdlCFScreenFonts = 0x1,
  cdlCFPrinterFonts = 0x2,
  cdlCFBoth = 0x3,
};

class CommonDialog : public QObject {
  Q_OBJECT
 public:
  explicit CommonDialog(QObject* parent = nullptr);

  int MaxFileSize = 260;
  unsigned Flags = 0;
  QString FileName;
  QString DialogTitle;
  QString Filter;
  int FilterIndex = 1;  // 1-based, as the windows count the filter pairs
  QString InitDir;
  int HelpCommand = 0;
  int HelpContext = 0;
  int Color = 0;
  QString FontName;
  double FontSize = 0;
  bool FontBold = false;
  bool FontItalic = false;

  // Shows the Open dialog (Action 1) modally over `parent`. Returns whether a file was chosen.
  bool ShowOpen(QWidget* parent = nullptr);

  // Shows the colour chooser (Action 3) or the font chooser (Action 4) modally over `parent`.
  bool ShowColor(QWidget* parent = nullptr);
  bool ShowFont(QWidget* parent = nullptr);

  // The filter in the form of a Qt name-filter list.
  static QStringList NameFilters(const QString& filter);

  // Tests replace the dialog: the hook gets the dialog's settings and answers the chosen
  // path, or nothing for Cancel. Returns the previous hook.
  using OpenHook = std::function<std::optional<QString>(const CommonDialog&)>;
  static OpenHook SetOpenHook(OpenHook hook);

  // Tests replace the choosers the same way: the hook answers the chosen colour or font, or
  // nothing for Cancel.
  struct FontChoice {
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
  };
  using ColorHook = std::function<std::optional<int>(const CommonDialog&)>;
  using FontHook = std::function<std::optional<FontChoice>(const CommonDialog&)>;
  static ColorHook SetColorHook(ColorHook hook);
  static FontHook SetFontHook(FontHook hook);
};

}  // namespace controls
