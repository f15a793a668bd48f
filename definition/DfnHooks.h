#pragma once
// What the definition window's rules reach outside this module: the window that shows the
// controls, and the steps that later parts of the window bring (immediate edits of an
// existing object, the number-format sends, the values tab, the data table, the
// relational reach-through of a formula and the dialogs behind the other buttons). Each
// hook is empty until its part installs it; an empty hook does nothing (a query answers
// its default), so the window works without it.
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace dfn {

class DfnForm;
struct Control;

// The window over the controls (frmDfn; tests use a scripted one).
class IDfnView {
 public:
  virtual ~IDfnView() = default;
  // Shows the window modally; returns when it has been unloaded.
  virtual void ShowModal() = 0;
  // Closes the window by code (no Close step runs); ShowModal returns.
  virtual void Unload() = 0;
  virtual void SetFocus(Control& control) = 0;
  // The control that has the focus, nullptr for none.
  virtual Control* Focused() = 0;
};

struct DfnHooks {
  std::function<std::unique_ptr<IDfnView>(DfnForm&)> MakeView;

  // Immediate edits of an existing object: one property change, and the leave of a text box.
  std::function<void(DfnForm&, const QString& key)> ApplyPropertyChange;
  std::function<void(DfnForm&, int textBox)> TextBoxLeft;
  // Number format: a key marked changed (and sent at once in edit mode), the send of the
  // marked keys for an object.
  std::function<void(DfnForm&, const QString& key)> MarkNumberFormatChanged;
  std::function<void(DfnForm&, const QString& object)> SendNumberFormat;
  // Values tab: the dimension's values shown, the recalculation offered at unload, a paged
  // value list released.
  std::function<void(DfnForm&)> ShowDimensionValues;
  std::function<void(DfnForm&)> PromptRecalcHierarchy;
  std::function<void(int slot)> KillVList;
  // Data table: loaded for the object, the shown page fetched again.
  std::function<void(DfnForm&, const QString& name, const QString& kind)> OpenDataTable;
  std::function<void(DfnForm&, const QString& slot)> FetchTablePage;
  // Reach-through of a formula: the install after its define (false: its command did not
  // go through; its log is in g_Session), the equation generated for the name, and the
  // unload of its mapping and script dialogs.
  std::function<bool(DfnForm&)> InstallSqlFormula;
  std::function<QString(DfnForm&)> SqlFormulaEquation;
  std::function<void(bool scriptToo)> UnloadSqlDialogs;  // the mapping dialog, and the script dialog too
  // The buttons whose work other parts bring (values, hierarchies, sparsity, format
  // defaults, reach-through), by index of cmdDfn.
  std::array<std::function<void(DfnForm&)>, 18> Buttons;
};

DfnHooks& Hooks();
// Puts the empty hooks back.
void ResetDfnHooks();

// The window open now (nullptr when none is), for the dialogs it opens.
DfnForm* ActiveDfnForm();

}  // namespace dfn
