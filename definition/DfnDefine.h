#pragma once
// The Define action of the definition window: the definition command for VDL.DfnObj, the
// label properties sent after it, the rule that keeps Define enabled only when a definition
// can be sent, and the reset for the next object of the same kind.
#include <QString>
#include <QStringList>

namespace dfn {

class DfnForm;

// What the definition command is made of, as the window holds it.
struct DefinitionInputs {
  QString database;
  QString name;              // as typed
  QString kind;              // upper case
  QString dataType;          // as the list shows it ("Decimal", "NONE", "Conjoint", a dimension)
  QString ld;
  bool userVisible = false;
  bool install = false;
  bool hierarchical = false;
  bool inPlace = false;
  bool temporary = false;
  QString width;             // digits, or empty
  QStringList dimensions;    // the Selected list, in order
  QString sparsity;          // the sparse-dimensions text; "None" (string 3465) for none
  int serverVersion = 0;
};

DefinitionInputs ReadDefinitionInputs(DfnForm& form);
// The dimensions argument of VDL.DfnObj: "<A B > ", each name quoted for a Director command,
// a "--" CR LF after every twelfth; "" for none.
QString DimensionList(const QStringList& dims);
// "Call VDL.DfnObj('DB','NAME','KIND','TYPE','LD',-1,-1,'<A B > ','',' ',0,' ',WIDTH)".
// Database, name and LD are quoted for a Director command (QuoteNestedString); the
// dimension list breaks with "--" CR LF after every twelfth name.
QString DefinitionCommand(const DefinitionInputs& in);

struct LabelInputs {
  QString shortName, shortPlural, longName, longPlural;
  bool packagedDatabase = false;
  bool generalMode = true;
  QString kind;
  bool userVisible = false;
};

// The labels and flags as the window holds them (packagedDatabase is not asked here).
LabelInputs ReadLabelInputs(DfnForm& form);
// "KEY,value>>>" for each non-empty label in order, REFRESH,Yes in the packaged database,
// USERDATA,True|False in the general mode for dimensions, variables, formulas and
// relations; each value quoted for a Director command.
QString LabelPropertyList(const LabelInputs& in);
// "Call vdl.SetProperty('DB','NAME','LIST')" with the name in upper case.
QString LabelPropertyCommand(const QString& database, const QString& name, const QString& list);

// Why the window's input cannot be sent as it stands ("" when it can): a width that is not
// a whole number, a label that holds ">>>".
QString DefinitionInputProblem(const DefinitionInputs& in, const LabelInputs& labels);

// Pressing Define: the busy state, the action and what follows it. Returns whether the
// object was defined (the window is then reset).
bool DefineButtonPressed(DfnForm& form);
// The action itself.
bool DefineObject(DfnForm& form);
void ResetAfterDefine(DfnForm& form);
void EnableDefineButton(DfnForm& form);

// The Change of a text box txtDfn(index).
void TextBoxChanged(DfnForm& form, int index);

}  // namespace dfn
