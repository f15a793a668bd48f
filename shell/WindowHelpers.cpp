/*
 * Gives the windows their common services: busy locking, the status line, placement, twip
 * geometry, text-box helpers and key filtering. The status label and the main window are
 * registered through their setters; ShowStatus then writes to the first and PlaceForm measures
 * against the second. SetBusy and PlaceForm gather widgets and measurements and leave the decision
 * to ApplyBusyMode and PlaceFormPosition. In a filtered box, a key press goes through TypedKeyCode
 * and the filter of its kind before the box sees it.
 */
#include "WindowHelpers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

#include "BusyControl.h"
#include "BusyState.h"
#include "FormPlacement.h"
#include "KeyFilters.h"
#include "MainWindowRules.h"
#include "ResStrings.h"
#include "frmControls.h"

namespace {
// A QPointer turns null when its widget is destroyed, so a status text that comes after the window
// has gone finds null, not a dangling pointer.
QPointer<QLabel>& Label() {
  static QPointer<QLabel> label;
  return label;
}
QPointer<QWidget>& Main() {
  static QPointer<QWidget> main;
  return main;
}
}  // namespace

QString ProgramTitle() {
  const QString title = GetResString(5801);
  return title.isEmpty() ? QStringLiteral("Quorvex Tolvar Administrator") : title;
}

void ApplyProgramFont(QApplication& app) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  // A pixel size keeps the text in step with the twip layout, which has a fixed scale to pixels; a
  // point size would change with the screen's resolution.
  font.setPixelSize(11);
  app.setFont(font);
}

void SetBusy(int mode) {
  BusySteps steps;
  steps.lock = [] {
    controls::BusyControl& busy = *frmControls::Instance().appBusy;
    // The window list is rebuilt at each lock while the control is off, so it holds the windows
    // that exist now; one created later is not added until the next lock.
    busy.SetEnabled(false);
    busy.Clear();
    for (QWidget* w : QApplication::topLevelWidgets()) busy.AddWindow(w);
    busy.SetEnabled(true);
  };
  steps.unlock = [] {
    controls::BusyControl& busy = *frmControls::Instance().appBusy;
    busy.SetEnabled(false);
    busy.Clear();
  };
  ApplyBusyMode(mode, steps);
}

void ShowStatus(const QString& text) {
  if (Label()) Label()->setText(StatusLineText(text));
}

void SetStatusLabel(QLabel* label) { Label() = label; }
QLabel* StatusLabel() { return Label().data(); }

void SetMainWindow(QWidget* mainWindow) { Main() = mainWindow; }
QWidget* MainWindow() { return Main().data(); }

void PlaceForm(QWidget* form, int mode) {
  if (!form) return;
  // A child window of the main window moves as its MDI frame.
  QWidget* moved = form;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) moved = sub;
  QWidget* main = MainWindow();
  PlacementInput in;
  in.mode = mode;
  in.formWidth = PixelsToTwips(moved->frameGeometry().width());
  in.formHeight = PixelsToTwips(moved->frameGeometry().height());
  in.formInnerWidth = PixelsToTwips(form->width());
  if (main) {
    in.mainHeight = PixelsToTwips(main->frameGeometry().height());
    // The viewport is the room child windows have, without the scroll bars; a main window with no
    // MDI area counts with its own width.
    const QMdiArea* area = main->findChild<QMdiArea*>();
    in.mainInnerWidth = PixelsToTwips(area ? area->viewport()->width() : main->width());
  }
  const QScreen* screen = moved->screen() ? moved->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    in.screenWidth = PixelsToTwips(screen->geometry().width());
    in.screenHeight = PixelsToTwips(screen->geometry().height());
  }
  in.formInNormalState = !(moved->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  // Modes 0 and 1 are measured against the main window, so without one the form stays where it is.
  if ((mode == 0 || mode == 1) && !main) return;
  if (const std::optional<TwipPoint> at = PlaceFormPosition(in)) {
    QPoint p(TwipsToPixels(at->left), TwipsToPixels(at->top));
    // The position was worked out from the screen's size alone, as if its corner were 0, 0. On a
    // second screen that starts at x = 1920, a left of 1500 twips is 100 pixels and becomes 2020.
    if (mode == 2 && screen) p += screen->geometry().topLeft();
    moved->move(p);
  }
}

QSize TwipsToPixelsSize(int width, int height) { return QSize(TwipsToPixels(width), TwipsToPixels(height)); }

void SetTwipGeometry(QWidget* control, int left, int top, int width, int height) {
  // At 15 twips to a pixel, 1095 by 375 twips makes 73 by 25 pixels.
  if (control) control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void SelectAllText(QWidget* textBox) {
  if (auto* line = qobject_cast<QLineEdit*>(textBox)) {
    line->setSelection(0, static_cast<int>(line->text().size()));
  } else if (auto* edit = qobject_cast<QTextEdit*>(textBox)) {
    edit->selectAll();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox)) {
    plain->selectAll();
  }
}

void SetFixedFont(QWidget* control) {
  if (control) control->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

namespace {
// The style of a password box: the application's, with "*" for each hidden character.
class StarPasswordStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == QStyle::SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};
}  // namespace

void SetPasswordBox(QLineEdit* box) {
  auto* style = new StarPasswordStyle;
  // setStyle does not take ownership; as a child of the box the style is deleted with it.
  style->setParent(box);
  box->setStyle(style);
  box->setEchoMode(QLineEdit::Password);
}

void ScrollToEnd(QWidget* textBox) {
  QScrollBar* bar = nullptr;
  if (auto* edit = qobject_cast<QTextEdit*>(textBox)) bar = edit->verticalScrollBar();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox)) bar = plain->verticalScrollBar();
  if (bar) bar->setValue(bar->maximum());
}

namespace {

class KeyFilterObject : public QObject {
 public:
  KeyFilterObject(QObject* parent, KeyFilterKind kind) : QObject(parent), m_kind(kind) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int code = TypedKeyCode(*static_cast<QKeyEvent*>(event));
    if (code == 0) return QObject::eventFilter(watched, event);  // not a typed character
    KeyFilterResult r;
    switch (m_kind) {
      case KeyFilterKind::Digit: r = DigitKeyFilter(code); break;
      case KeyFilterKind::FileName: r = FileNameKeyFilter(code); break;
      case KeyFilterKind::ObjectName: {
        // The filter runs before the box takes the key, so empty means that this would be the
        // first character.
        bool empty = false;
        if (auto* line = qobject_cast<QLineEdit*>(watched)) empty = line->text().isEmpty();
        else if (auto* edit = qobject_cast<QTextEdit*>(watched)) empty = edit->toPlainText().isEmpty();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched)) empty = plain->toPlainText().isEmpty();
        r = ObjectNameKeyFilter(code, empty);
        break;
      }
    }
    if (r.beep) QApplication::beep();
    return r.key == 0;  // swallowed; an accepted key passes unchanged
  }

 private:
  KeyFilterKind m_kind;
};

}  // namespace

int TypedKeyCode(const QKeyEvent& key) {
  // Tested first, because Backspace types character 8, which the check for codes below 32 would
  // turn into 0.
  if (key.key() == Qt::Key_Backspace) return kBackspace;
  const QString text = key.text();
  if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127 ||
      (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
    return 0;
  return text[0].unicode();
}

// The box owns its filter. A second call adds another filter beside the first, and a key must then
// pass both.
void InstallKeyFilter(QWidget* textBox, KeyFilterKind kind) {
  if (textBox) textBox->installEventFilter(new KeyFilterObject(textBox, kind));
}

void ShowHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void RestorePointer() {
  // An unmatched call finds no override cursor and does nothing.
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
