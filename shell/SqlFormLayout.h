#pragma once
// The look the relational-connection dialogs share: a fixed, grey dialog without
// minimise and maximise boxes.
#include <QColor>
#include <QDialog>
#include <QPalette>

#include "WindowHelpers.h"

namespace sqlforms {

// A fixed dialog of width by height twips.
inline void SetDialogLook(QDialog* form, int width, int height) {
  form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  form->setFixedSize(TwipsToPixelsSize(width, height));
  QPalette palette = form->palette();
  palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  form->setPalette(palette);
  form->setAutoFillBackground(true);
}

}  // namespace sqlforms
