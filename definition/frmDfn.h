#pragma once
// The definition window: a modal dialog that shows the controls of one opening
// (DfnControls.h) at their twip positions and hands the user's actions back to them. It
// holds no rules of its own; after each action (and whenever the rules change a control)
// it shows the controls' state again.
//
// Escape and the close box both run the window's Close step, which decides whether the
// window goes. The window's activation steps run when it is first shown; a dialog the
// window opens runs them again when it closes (dfn::ActivateDfnForm).
#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "DfnHooks.h"

namespace controls {
class IndexTab;
}

namespace dfn {
class DfnForm;
struct Control;
}  // namespace dfn

class frmDfnValuesTab;

class frmDfn : public QDialog, public dfn::IDfnView {
  Q_OBJECT
 public:
  frmDfn(dfn::DfnForm& form, QWidget* parent = nullptr);
  ~frmDfn() override;

  // IDfnView.
  void ShowModal() override;
  void Unload() override;
  void SetFocus(dfn::Control& control) override;
  dfn::Control* Focused() override;

  // The widget that shows a control (tests and the later parts' dialogs reach it here).
  QWidget* Widget(const QString& name, int index = -1) const;
  dfn::DfnForm& Form() { return m_form; }

  // What a part of the window adds to every window once its widgets are made (the
  // signals and event filters of its own controls), under the part's name; an empty
  // extension removes the part's.
  using Extension = std::function<void(frmDfn&)>;
  static void SetExtension(const QString& part, Extension extension);
  // Shows the controls' state now.
  void Refresh();
  // Runs a user action on the controls, then shows their state (nothing while the window
  // itself is showing them).
  void Act(const std::function<void()>& action);

 public slots:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Make(dfn::Control& c, QWidget* parent);
  void Connect(dfn::Control& c, QWidget* w);
  void Show(dfn::Control& c, QWidget* w);
  void ShowTab();
  void RequestClose();

  dfn::DfnForm& m_form;
  QHash<const dfn::Control*, QWidget*> m_widgets;
  controls::IndexTab* m_tab = nullptr;
  std::unique_ptr<frmDfnValuesTab> m_valuesTab;
  bool m_syncing = false;
  bool m_refreshPosted = false;
  bool m_unloading = false;
  bool m_activated = false;
};
