/*
 * Builds a fixed-size modal box in which two labels with the same text, set slightly apart, form a
 * shadowed title. The constructor creates the controls, then loads the captions, the icon and the
 * version text, and places the window last. ShowModal covers the whole life of a box: it
 * constructs one on the stack, runs it until it closes and lets it go.
 */
#include "frmAbout.h"

#include <QLabel>
#include <QPushButton>

#include "Pictures.h"
#include "ResStrings.h"
#include "WindowHelpers.h"

namespace {
QFont TitleFont() {
  QFont f(QStringLiteral("DejaVu Serif"));
  f.setStyleHint(QFont::Serif);
  f.setPixelSize(15);
  f.setBold(true);
  return f;
}
}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);

  // The grey copy first, so that the black title lies above it as its shadow.
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  for (QLabel* l : {Label1, Label4}) {
    l->setFont(TitleFont());
    l->setAlignment(Qt::AlignCenter);
    // The two labels overlap, so the upper one must not paint a background over the grey copy.
    l->setAttribute(Qt::WA_TranslucentBackground);
  }
  QPalette black = Label4->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  Label4->setPalette(black);
  QPalette grey = Label1->palette();
  grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  Label1->setPalette(grey);
  SetTwipGeometry(Label4, 570, 225, 4170, 255);
  // The shadow lies 15 twips to the right of and below the title, which is one pixel at 96 dpi.
  SetTwipGeometry(Label1, 585, 240, 4170, 255);

  lblBuildVersion = new QLabel(this);
  lblBuildVersion->setObjectName(QStringLiteral("lblBuildVersion"));
  lblBuildVersion->setFont(TitleFont());
  lblBuildVersion->setAlignment(Qt::AlignCenter);
  lblBuildVersion->setPalette(black);
  SetTwipGeometry(lblBuildVersion, 585, 600, 4170, 255);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  SetTwipGeometry(Image1, 180, 420, 384, 384);

  Command1 = new QPushButton(this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setDefault(true);
  SetTwipGeometry(Command1, 4815, 120, 1092, 372);
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

  setFixedSize(TwipsToPixelsSize(6096, 1788));
  LoadCaptions();
  // The icon is requested at the label's size, so the geometry of Image1 has to be set before
  // this.
  Image1->setPixmap(WindowIcon().pixmap(Image1->size()));
  lblBuildVersion->setText(QStringLiteral("Version 2.0.4 (4.72)"));
  PlaceForm(this, 2);
}

// Needs the controls to exist. The title and its shadow must get the same string, or the shadow no
// longer matches.
void frmAbout::LoadCaptions() {
  setWindowTitle(GetResString(3901));
  Command1->setText(GetResString(1001));
  Label4->setText(GetResString(3906));
  Label1->setText(GetResString(3906));
}

void frmAbout::ShowModal(QWidget* parent) {
  frmAbout box(parent);
  box.exec();
}
