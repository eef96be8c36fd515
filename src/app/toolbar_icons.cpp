/*
 * Draws the tool bar's icons in code rather than loading pictures. toolbarIcon prepares a
 * transparent 64-pixel square with antialiasing and a scale of two. draw then paints the requested
 * icon from plain shapes, in coordinates on a 32-unit grid. A few shared colours and the field
 * helper, a white rounded box with an ink outline, give the input-style icons one look. Each
 * ToolbarIcon value has its own case in draw, and each case sets the pen and brush it needs before
 * drawing.
 */
#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Shared colours for outlines, highlights, page fill and field fill.
const QColor kInk(52, 73, 94);
const QColor kAccent(41, 128, 185);
const QColor kPaper(250, 250, 247);
const QColor kField(255, 255, 255);

void field(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kField);
    p.drawRoundedRect(r, 2, 2);
}

void draw(QPainter& p, ToolbarIcon icon) {
    switch (icon) {
    // A page with its top-right corner cut off. The fold is drawn as a separate polyline, and a
    // plus sign crosses the middle at (17, 19).
    case ToolbarIcon::New: {
        QPainterPath page;
        page.moveTo(8, 3);
        page.lineTo(20, 3);
        page.lineTo(26, 9);
        page.lineTo(26, 29);
        page.lineTo(8, 29);
        page.closeSubpath();
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kPaper);
        p.drawPath(page);
        p.drawPolyline(QPolygonF({{20, 3}, {20, 9}, {26, 9}}));
        p.setPen(QPen(kAccent, 2.5));
        p.drawLine(QPointF(17, 15), QPointF(17, 23));
        p.drawLine(QPointF(13, 19), QPointF(21, 19));
        break;
    }
    // A folder: the back with its tab is drawn first, then a front flap shifted right so it covers
    // the back's lower part.
    case ToolbarIcon::Open:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(241, 196, 15));
        p.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {14, 11}, {27, 11}, {27, 26}, {3, 26}}));
        p.setBrush(QColor(247, 220, 111));
        p.drawPolygon(QPolygonF({{3, 26}, {7, 15}, {30, 15}, {27, 26}}));
        break;
    case ToolbarIcon::Save:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.drawRect(QRectF(8, 18, 16, 10));
        break;
    // A bold letter centred in the whole 32-unit square. If the named font is not installed, Qt
    // substitutes another, so the letter's look can differ between systems.
    case ToolbarIcon::Text: {
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case ToolbarIcon::InputBox:
        field(p, QRectF(2, 10, 28, 12));
        p.setPen(QPen(kAccent, 1.5));
        p.drawLine(QPointF(7, 13), QPointF(7, 19));
        break;
    // Three ruled lines at y 10, 16 and 22 stand for several lines of text.
    case ToolbarIcon::TextField:
        field(p, QRectF(3, 4, 26, 24));
        p.setPen(QPen(kInk.lighter(170), 1.5));
        for (int y = 10; y <= 22; y += 6)
            p.drawLine(QPointF(7, y), QPointF(25, y));
        break;
    case ToolbarIcon::CheckBox:
        field(p, QRectF(5, 5, 22, 22));
        // Round caps and joins keep the ends and the bend of the thick tick soft.
        p.setPen(QPen(QColor(39, 174, 96), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{9, 16}, {14, 21}, {23, 10}}));
        break;
    case ToolbarIcon::DropDown:
        field(p, QRectF(2, 9, 28, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({{19, 14}, {27, 14}, {23, 19}}));
        break;
    case ToolbarIcon::Radio:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kField);
        p.drawEllipse(QPointF(16, 16), 11, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(16, 16), 5, 5);
        break;
    // A filled band from y 12 to 18 stands for the selected row; the ruled lines fall at y 8, 15
    // and 22.
    case ToolbarIcon::List:
        field(p, QRectF(4, 3, 24, 26));
        p.fillRect(QRectF(6, 12, 20, 6), kAccent.lighter(150));
        p.setPen(QPen(kInk, 1.5));
        for (int y = 8; y <= 24; y += 7)
            p.drawLine(QPointF(8, y), QPointF(24, y));
        break;
    case ToolbarIcon::Image:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(174, 214, 241));
        p.drawRect(QRectF(3, 6, 26, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(243, 156, 18));
        p.drawEllipse(QPointF(22, 12), 3, 3);
        p.setBrush(QColor(39, 174, 96));
        p.drawPolygon(QPolygonF({{4, 25}, {12, 14}, {18, 21}, {21, 18}, {28, 25}}));
        break;
    // The gradient runs from y 9 to y 23, the top and bottom of the button's face, so its full
    // range spans exactly that shape.
    case ToolbarIcon::Button: {
        QLinearGradient face(0, 9, 0, 23);
        face.setColorAt(0, QColor(253, 254, 254));
        face.setColorAt(1, QColor(208, 211, 212));
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(face);
        p.drawRoundedRect(QRectF(2, 9, 28, 14), 5, 5);
        p.setPen(QPen(kInk, 2));
        p.drawLine(QPointF(10, 16), QPointF(22, 16));
        break;
    }
    case ToolbarIcon::Preview:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kField);
        p.drawRoundedRect(QRectF(3, 5, 26, 21), 2, 2);
        p.fillRect(QRectF(4, 6, 25, 5), kAccent);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(39, 174, 96));
        p.drawPolygon(QPolygonF({{13, 14}, {13, 23}, {21, 18.5}}));
        break;
    // Three overlapping ellipses form a cloud, and an upward arrow is drawn over them.
    case ToolbarIcon::Upload:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(214, 234, 248));
        p.drawEllipse(QRectF(3, 12, 12, 12));
        p.drawEllipse(QRectF(9, 7, 16, 16));
        p.drawEllipse(QRectF(17, 13, 12, 11));
        p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 28), QPointF(16, 15));
        p.drawPolyline(QPolygonF({{11, 19}, {16, 14}, {21, 19}}));
        break;
    }
}

} // namespace

QIcon toolbarIcon(ToolbarIcon icon) {
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Because of the scale below, a pen 1.5 units wide covers 3 pixels of the pixmap.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2); // drawn on a 32-pixel grid, sharp on high-density screens too
    draw(painter, icon);
    // Painting is finished before the pixmap is handed to the icon.
    painter.end();
    return QIcon(picture);
}
