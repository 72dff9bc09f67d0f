// The about box. Its picture (bitmap 210) is drawn in code: two states and a transition.
#include "lumbrix/shell/about_box_view.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "lumbrix/shell/shell_ui.h"

namespace velmora::lumbrix {
namespace {

// A string_view need not end in a null, so its length goes along; the bytes are read as UTF-8.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Outline and title line take the painter's current pen, so the caller sets that first. The line
// lies 9 below the top edge: a box whose top is at 4 gets it at y = 13.
void DrawState(QPainter &painter, const QRectF &box, const QColor &fill) {
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 6, 6);
    painter.drawLine(QPointF(box.left(), box.top() + 9), QPointF(box.right(), box.top() + 9));
}

} // namespace

QPixmap AboutPicture() {
    QPixmap picture(64, 64);
    // A new QPixmap holds undefined pixels, so it is cleared before painting; transparency lets
    // the dialog's background show around the shapes.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.6));
    DrawState(painter, QRectF(3, 4, 34, 24), QColor(0xCF, 0xE0, 0xF7));
    DrawState(painter, QRectF(27, 36, 34, 24), QColor(0xF7, 0xE3, 0xC4));
    // The transition from the first state to the second, with its arrow head.
    QPainterPath arc(QPointF(20, 28));
    // The curve leaves the first box at its bottom edge (4 + 24 = 28) and meets the left edge of
    // the second at mid height (36 + 24 / 2 = 48). Moving a box means moving these points and the
    // arrow head.
    arc.cubicTo(QPointF(20, 42), QPointF(22, 48), QPointF(27, 48));
    // DrawState leaves its fill as the brush, and drawPath would fill the open curve with it.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
    painter.setBrush(QColor(0x20, 0x30, 0x60));
    painter.drawPolygon(QPolygonF({QPointF(27, 48), QPointF(21, 44.5), QPointF(21.5, 51.5)}));
    painter.drawEllipse(QPointF(8, 16), 2.2, 2.2);
    return picture;
}

AboutBoxView::AboutBoxView(QWidget *parent) : QDialog(parent) {
    setWindowTitle(ToQString(AboutBox::kCaption));
    setModal(true);
    auto *picture = new QLabel(this);
    picture->setPixmap(AboutPicture());
    picture->setAlignment(Qt::AlignTop);
    auto *version = new QLabel(ToQString(AboutBox::kVersionLine), this);
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    auto *description = new QLabel(ToQString(AboutBox::kDescription), this);
    description->setWordWrap(true);
    description->setMinimumWidth(260);

    // The inner layouts start without a parent; adding them to the outer layout below hands over
    // their ownership.
    auto *texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(description);
    texts->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(8);
    row->addLayout(texts, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The size is fixed at the layout's hint, widened to 380 if narrower; the 0 leaves the height
    // as hinted.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

} // namespace velmora::lumbrix
