#pragma once
// The formatting formula dialog's work, without its window (frmDataDFmt shows it): a
// formatting formula is a TEXT formula whose FORMATFOR names the object it formats and
// whose equation yields formatting codes for each of its cells. In DEFINE mode the dialog
// collects everything and Define creates the formula; in EDIT mode each label field is
// written when the user leaves it and the equation when the dialog closes.
//
// The codes, written into the equation with two backslashes in front (the assignment to
// VB.TEXT doubles each backslash again on the way to the server):
//   \\cb(r,g,b) fill colour   \\cf(r,g,b) font colour   \\ffFACE font face
//   \\fsSIZE font size         \\b1 \\b0 bold on, off    \\i1 \\i0 italic on, off
// A code goes in wrapped in single quotes unless the caret stands inside a quoted text.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "DfnProperties.h"

namespace fmt {

// The text fields, by the index of txtLabel.
enum Field { kLd = 0, kShortName = 1, kLongName = 2, kExplanation = 3, kEquation = 4 };

// frmDataDFmt's controls as data.
struct FmtFormulaForm {
  QString caption;
  int helpContextId = 0;
  QString name;               // txtName: at most 16 characters
  bool nameEnabled = true;
  QString database;           // cboDatabase, the one database (disabled)
  QStringList available;      // lstDfn 0, sorted
  QStringList selected;       // lstDfn 1, the formula's dimensions in order
  int availableIndex = -1;
  int selectedIndex = -1;
  bool availableEnabled = true;
  bool selectedEnabled = true;
  bool addEnabled = false;    // cmdDimSel 0 >>
  bool removeEnabled = false; // cmdDimSel 1 <<
  std::array<QString, 5> labels;  // txtLabel 0..4 (Field); lines joined by CR LF
  int selStart = 0;           // the Equation box's selection
  int selLength = 0;
  bool defineVisible = true;
  bool defineEnabled = false;
  bool enabled = true;        // false while a field is being written
  int tab = 0;                // VSIndexTab1: 0 General, 1 Labels, 2 Formula
  bool equationFocus = false; // the Equation box is to take the focus
};

// The program-wide state of the dialog, set again at every opening.
extern bool g_bFmtDefineMode;
extern bool g_bFmtChanged;
extern std::array<bool, 6> g_abFmtFieldChanged;  // txtLabel n changed and not yet written (5 unused)

// ShowFmtFormulaForm's steps: mode "DEFINE" or anything else for EDIT. EDIT fetches the
// formula's properties; false, with the server's message shown, when they cannot be read
// (nothing is then to be shown).
bool LoadFmtFormulaForm(FmtFormulaForm& form, const QString& mode, const QString& name, const QString& database,
                        const QStringList& dimensions);
bool LoadFmtFormulaProperties(FmtFormulaForm& form, const QString& name);
void ApplyFmtFormulaProperty(FmtFormulaForm& form, const QString& key, const QString& value);

class FmtPropertyTarget : public dfn::IPropertyTarget {
 public:
  explicit FmtPropertyTarget(FmtFormulaForm& form) : form_(form) {}
  void ApplyProperty(const QString& key, const QString& value) override { ApplyFmtFormulaProperty(form_, key, value); }

 private:
  FmtFormulaForm& form_;
};

// The parts of a colour 0x00BBGGRR.
int ColorRed(int colour);
int ColorGreen(int colour);
int ColorBlue(int colour);

// The user's typing and the lists of dimensions (DEFINE mode; EDIT ignores the lists).
void NameTyped(FmtFormulaForm& form, const QString& text);
void LabelTyped(FmtFormulaForm& form, int field, const QString& text);
void UpdateDefineButton(FmtFormulaForm& form);
void DimensionClicked(FmtFormulaForm& form, bool availableList, int index);
void MoveDimension(FmtFormulaForm& form, bool toSelected);
void DimensionDoubleClicked(FmtFormulaForm& form, bool availableList, int index);

// Leaving a label field in EDIT mode: writes it when it changed. Writes one property of an
// existing formula (LD, SHORTNAME, LONGNAME, DESCRIPTION, EQ); false when refused (shown
// titled "Error Setting Property") and always in DEFINE mode.
void LabelLeft(FmtFormulaForm& form, int field);
bool WriteProperty(FmtFormulaForm& form, const QString& key);

// Close: true when the dialog is to unload (DEFINE: the user does not want to finish; EDIT:
// the equation, when changed, was written).
bool CloseRequested(FmtFormulaForm& form);
// Define: true when the formula was defined (the dialog then unloads). definitionName is
// the Name box of the definition window, whose object the formula formats.
bool DefineFormula(FmtFormulaForm& form, const QString& definitionName);

// The command texts (every value quoted for the Director).
QString DefineCommand(const FmtFormulaForm& form);
// "SHORTNAME,..>>>LONGNAME,..>>>FORMATFOR,<OBJECT>>>>USERDATA,False>>>DESCRIPTION,..>>>".
QString BuildPropertyList(const FmtFormulaForm& form, const QString& definitionName);
QString EditCommand(const FmtFormulaForm& form, const QString& key);

// Inserting a code.
struct FontChoice {
  QString name;
  double size = 0;
  bool bold = false;
  bool italic = false;
};
// What a selected code presets in the font chooser; the rest stays as the chooser holds it.
struct FontPreset {
  std::optional<QString> name;
  std::optional<double> size;
  std::optional<bool> bold;
  std::optional<bool> italic;
};
// The colour and font choosers: the preset (nothing: the chooser's own) in, the choice out
// (nothing for Cancel, which inserts nothing).
struct CodeChoosers {
  std::function<std::optional<int>(std::optional<int> preset)> colour;
  std::function<std::optional<FontChoice>(const FontPreset& preset)> font;
};
enum class CodeButton { FillColor = 0, FontColor = 1, Font = 2 };

// "'" or "": whether the code goes in quoted at the caret (or over the selection).
QString CodeQuote(const QString& text, int selStart, int selLength);
// The colour a selected code names (r + 256 g + 65536 b), when it is written whole.
std::optional<int> PresetColour(const QString& selected, const QString& code);
// The part of a selected font run that the code names, into preset.
void PresetFont(const QString& selected, const QString& code, FontPreset& preset);
QString ColourCode(const QString& code, int colour);
QString FontCode(const FontChoice& font);
// The button's click: the chooser shown (preset from a selection), the code inserted.
void InsertCode(FmtFormulaForm& form, CodeButton button, const CodeChoosers& choosers);

}  // namespace fmt
