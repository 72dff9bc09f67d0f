// The about box "About UML Velmora" on screen: the product's picture, the line "UML Velmora
// V7.2", one sentence on what it does, and OK. It does nothing but close.
#pragma once

#include <QDialog>
#include <QPixmap>

class QPushButton;

namespace velmora::lumbrix {

class AboutBoxView final : public QDialog {
  public:
    explicit AboutBoxView(QWidget *parent = nullptr);
    QPushButton *OkButton() const { return ok_; }

  private:
    QPushButton *ok_ = nullptr;
};

// The about box's picture: two states and the transition between them, drawn in code.
QPixmap AboutPicture();

} // namespace velmora::lumbrix
