#pragma once
// The definition window (offscreen) against a real personal server with the demo database,
// the user played on the window's widgets: the window shown modally with a script run in
// its event loop, and the user's hands (typing, choosing, clicking, switching tabs).
// Skipped while the server programs are not built.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "DefinitionWindows.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnState.h"
#include "DictionaryWindows.h"
#include "IndexTab.h"
#include "RealServerFixture.h"
#include "ShellServices.h"
#include "frmDfn.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace dfnplay {

using namespace connecttest;

// What the user does in one showing of the window.
using Script = std::function<void(frmDfn&, dfn::DfnForm&)>;

// frmDfn shown modally with the script run inside its event loop.
class PlayedWindow : public dfn::IDfnView {
 public:
  PlayedWindow(dfn::DfnForm& form, Script script) : window_(form), form_(form), script_(std::move(script)) {}
  void ShowModal() override {
    QTimer::singleShot(0, &window_, [this] {
      // The user works in the active window: focus moves, and leaves, as they would.
      window_.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
      if (script_) script_(window_, form_);
      if (window_.isVisible()) window_.Unload();  // a script that forgot to close
    });
    window_.ShowModal();
  }
  void Unload() override { window_.Unload(); }
  void SetFocus(dfn::Control& c) override { window_.SetFocus(c); }
  dfn::Control* Focused() override { return window_.Focused(); }

 private:
  frmDfn window_;
  dfn::DfnForm& form_;
  Script script_;
};

// The user's hands on the window's widgets.
inline void Type(frmDfn& w, const char* name, int index, const QString& text) {
  QWidget* box = w.Widget(name, index);
  ASSERT_NE(box, nullptr) << name << index;
  if (auto* combo = qobject_cast<QComboBox*>(box)) box = combo->lineEdit();
  box->setFocus();
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, lines[i]);
  }
}

inline void Choose(frmDfn& w, const char* name, int index, const QString& entry) {
  auto* box = qobject_cast<QComboBox*>(w.Widget(name, index));
  ASSERT_NE(box, nullptr);
  const int at = box->findText(entry);
  ASSERT_GE(at, 0) << entry.toStdString() << " in " << name << index;
  box->setCurrentIndex(at);
  emit box->activated(at);
}

inline void Click(frmDfn& w, const char* name, int index) {
  QWidget* b = w.Widget(name, index);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name << index;
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

inline void ChooseTab(frmDfn& w, int tab) {
  auto* t = qobject_cast<controls::IndexTab*>(w.Widget("tabDfn"));
  ASSERT_NE(t, nullptr);
  t->Bar()->setCurrentIndex(tab);
  ASSERT_EQ(t->Items().Tab(), tab);
}

inline void MoveDimensions(frmDfn& w, const QStringList& dims) {
  auto* available = qobject_cast<QListWidget*>(w.Widget("lstDfn", 0));
  for (const QString& d : dims) {
    const auto found = available->findItems(d, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << d.toStdString();
    available->setCurrentItem(found.front());
    Click(w, "cmdDfn", 3);
  }
}

class DefinitionEndToEnd : public endtoend::RealServerTest {
 protected:
  void SetUp() override {
    RealServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dfn::ResetDfnHooks();
    InstallDefinitionWindows();
    dfn::Hooks().MakeView = [this](dfn::DfnForm& f) { return std::make_unique<PlayedWindow>(f, script_); };
    Shell().GetSelectedDatabase = [] { return GetSelectedDatabase(); };
    MakeDemo();
    ASSERT_TRUE(Connect(kPersonalServer, endtoend::BinDir(), false)) << MessageTexts().join('|').toStdString();
    ASSERT_EQ(items_->List(0), "DEMO");
    items_->SetListIndex(0);
  }

  void TearDown() override {
    dfn::ResetDfnHooks();
    Shell().GetSelectedDatabase = nullptr;
    RealServerTest::TearDown();
  }

  // Opens the window for a new object of the kind (0-6) and plays the script in it.
  void Define(int kind, Script script) {
    script_ = std::move(script);
    DictionaryWindows().OpenNewDefinition(kind);
  }
  // Opens an existing object as the dictionary's edit command does.
  void Edit(const QString& name, const QString& type, Script script) {
    script_ = std::move(script);
    UI().SetBusy(0);
    DictionaryWindows().OpenDefinition(name, type);
  }
  QStringList Folder(const QString& folder) const { return RealServerTest::Folder("DEMO", folder); }
  QStringList Messages() const { return MessageTexts(); }

  Script script_;
};

}  // namespace dfnplay
