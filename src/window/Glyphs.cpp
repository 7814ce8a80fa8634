#include "Glyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace kalvero {

namespace {

// Glyphs are drawn on a grid of 16 x 16 units, one unit a pixel at the
// smallest size. Outlines are one unit wide and run along half units, so that
// at 16 and at 32 device pixels they cover whole pixels and stay sharp.
constexpr int kGlyphGrid = 16;
// The application icon is drawn on a grid of 32 units.
constexpr int kIconGrid = 32;

using DrawFn = void (*)(QPainter&);

QPen outlinePen(const QColor& color, qreal width = 1.0) {
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void fillAndOutline(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& line) {
    p.setPen(outlinePen(line));
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Shared colours.
const QColor kArrowFill(0x2a, 0x6c, 0xd8);
const QColor kArrowLine(0x0c, 0x2c, 0x78);

void drawHouse(QPainter& p) {
    // Chimney, behind the roof.
    p.fillRect(QRectF(11, 2, 2, 4), QColor(0x70, 0x10, 0x08));
    // Walls.
    p.setPen(outlinePen(QColor(0x60, 0x40, 0x20)));
    p.setBrush(QColor(0xf6, 0xe8, 0xc0));
    p.drawRect(QRectF(3.5, 7.5, 9, 7));
    // Door and window.
    p.fillRect(QRectF(8, 10, 3, 4), QColor(0x8a, 0x4a, 0x1a));
    p.fillRect(QRectF(5, 9, 2, 2), QColor(0x40, 0x90, 0xe0));
    // Roof.
    fillAndOutline(p, polygonPath({{8, 1}, {15, 8}, {1, 8}}), QColor(0xd8, 0x28, 0x20),
                   QColor(0x70, 0x10, 0x08));
}

// A right-pointing arrow: the shaft from `tailX` to `baseX`, the head from
// `baseX` to its tip at `tipX`, with sides at 45 degrees.
QPainterPath rightArrow(qreal tailX, qreal baseX, qreal tipX) {
    const qreal c = 8.0;             // the glyph's middle, between rows 7 and 8
    const qreal shaft = 2.5;         // half the shaft's height
    const qreal head = tipX - baseX; // half the head's height
    return polygonPath({{tailX, c - shaft},
                        {baseX, c - shaft},
                        {baseX, c - head},
                        {tipX, c},
                        {baseX, c + head},
                        {baseX, c + shaft},
                        {tailX, c + shaft}});
}

void mirror(QPainter& p) {
    p.translate(kGlyphGrid, 0);
    p.scale(-1, 1);
}

void drawNextMonth(QPainter& p) {
    fillAndOutline(p, rightArrow(1.5, 8.5, 15), kArrowFill, kArrowLine);
}

void drawPreviousMonth(QPainter& p) {
    mirror(p);
    drawNextMonth(p);
}

void drawNextYear(QPainter& p) {
    fillAndOutline(p, rightArrow(1.5, 6.5, 12), kArrowFill, kArrowLine);
    p.fillRect(QRectF(13, 1, 2, 14), kArrowLine);
}

void drawPreviousYear(QPainter& p) {
    mirror(p);
    drawNextYear(p);
}

void drawDiskette(QPainter& p) {
    const QColor dark(0x10, 0x18, 0x40);
    fillAndOutline(p,
                   polygonPath({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}),
                   QColor(0x28, 0x50, 0xb0), dark);
    // Metal shutter with its slot.
    p.setPen(outlinePen(dark));
    p.setBrush(QColor(0xd0, 0xd4, 0xdc));
    p.drawRect(QRectF(4.5, 1.5, 7, 4));
    p.fillRect(QRectF(9, 2, 1.5, 3), QColor(0x30, 0x34, 0x40));
    // Paper label with two ruled lines.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    p.fillRect(QRectF(5, 10, 6, 1), QColor(0x80, 0x80, 0x90));
    p.fillRect(QRectF(5, 12, 6, 1), QColor(0x80, 0x80, 0x90));
}

void drawSwitch(QPainter& p) {
    const QColor red(0xd8, 0x10, 0x10);
    const QPointF centre(8, 8);
    const qreal radius = 5.75;
    // The ring runs clockwise from the upper left round to the lower left,
    // where its head points up into the gap.
    const qreal startDeg = 125.0;
    const qreal sweepDeg = -285.0;
    QPainterPath ring;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    ring.arcMoveTo(box, startDeg);
    ring.arcTo(box, startDeg, sweepDeg);
    QPen pen(red, 2.0);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(ring);

    const qreal end = (startDeg + sweepDeg) * std::numbers::pi / 180.0;
    const QPointF at(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    const QPointF outward(std::cos(end), -std::sin(end));
    const QPointF along(std::sin(end), std::cos(end)); // clockwise on screen
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPolygon(QPolygonF(
        {at + along * 3.5, at + outward * 3.0 - along * 0.25, at - outward * 3.0 - along * 0.25}));

    // The exclamation mark.
    const QColor mark(0x90, 0x00, 0x00);
    p.fillRect(QRectF(7, 4, 2, 5), mark);
    p.fillRect(QRectF(7, 10, 2, 2), mark);
}

void drawHelpBook(QPainter& p) {
    const QColor line(0x0c, 0x40, 0x1a);
    // The pages, seen at the foot of the book.
    p.setPen(outlinePen(line));
    p.setBrush(QColor(0xfa, 0xfa, 0xf0));
    p.drawRect(QRectF(2.5, 10.5, 11, 4));
    // Cover and spine.
    fillAndOutline(p, polygonPath({{2.5, 1.5}, {13.5, 1.5}, {13.5, 11.5}, {2.5, 11.5}}),
                   QColor(0x20, 0x90, 0x40), line);
    p.fillRect(QRectF(3, 2, 2, 12), QColor(0x14, 0x64, 0x2c));
    // The question mark on the cover.
    const QColor mark(0xff, 0xe8, 0x40);
    QPainterPath hook;
    hook.moveTo(7, 4.75);
    hook.cubicTo(7, 2.5, 11, 2.5, 11, 4.75);
    hook.cubicTo(11, 6.25, 9, 6.25, 9, 7.5);
    hook.lineTo(9, 8);
    QPen pen(mark, 1.75);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.fillRect(QRectF(8, 9, 2, 2), mark);
}

void drawKey(QPainter& p) {
    QPainterPath key;
    key.addEllipse(QPointF(4.5, 8), 3.5, 3.5);
    // Shaft and bit, on whole and half units so that their edges stay sharp.
    key = key.united(polygonPath({{7.5, 6.5},
                                  {14.5, 6.5},
                                  {14.5, 11.5},
                                  {12.5, 11.5},
                                  {12.5, 9.5},
                                  {11.5, 9.5},
                                  {11.5, 12.5},
                                  {9.5, 12.5},
                                  {9.5, 9.5},
                                  {7.5, 9.5}}));
    QPainterPath hole;
    hole.addEllipse(QPointF(4.5, 8), 1.5, 1.5);
    key = key.subtracted(hole);
    fillAndOutline(p, key, QColor(0xf0, 0xc0, 0x28), QColor(0x70, 0x50, 0x00));
}

void drawStopButton(QPainter& p) {
    p.setPen(outlinePen(QColor(0x80, 0x60, 0x00)));
    p.setBrush(QColor(0xff, 0xd8, 0x10));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    // A lighter rim along the top and left edges gives the button its lift.
    p.setPen(outlinePen(QColor(0xff, 0xf4, 0xa8)));
    p.drawLine(QPointF(3.5, 2.5), QPointF(12.5, 2.5));
    p.drawLine(QPointF(2.5, 3.5), QPointF(2.5, 12.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawEllipse(QPointF(8, 8), 3.0, 3.0);
}

// The clock face of the application icon, on the 32-unit grid.
void drawClock(QPainter& p) {
    const QColor navy(0x00, 0x00, 0x80);
    const QColor black(0x00, 0x00, 0x00);
    const QColor red(0xff, 0x00, 0x00);
    const QPointF c(16, 16);

    p.setPen(QPen(navy, 3.0));
    p.setBrush(QColor(0xff, 0xff, 0x00));
    p.drawEllipse(c, 14.0, 14.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 11.0, 11.0);

    for (int hour = 0; hour < 12; ++hour) {
        const bool quarter = hour % 3 == 0;
        const qreal a = hour * std::numbers::pi / 6.0;
        const QPointF dir(std::sin(a), -std::cos(a));
        p.setPen(QPen(quarter ? navy : QColor(0x80, 0x80, 0x80), quarter ? 2.5 : 1.5));
        p.drawLine(c + dir * (quarter ? 7.5 : 8.5), c + dir * 10.5);
    }

    // Hour hand at ten, the red minute hand at two.
    QPen hourPen(black, 3.0);
    hourPen.setCapStyle(Qt::RoundCap);
    p.setPen(hourPen);
    const qreal ten = 10 * std::numbers::pi / 6.0;
    p.drawLine(c, c + QPointF(std::sin(ten), -std::cos(ten)) * 6.5);
    QPen minutePen(red, 2.5);
    minutePen.setCapStyle(Qt::RoundCap);
    p.setPen(minutePen);
    const qreal two = 2 * std::numbers::pi / 6.0 - 0.1;
    p.drawLine(c, c + QPointF(std::sin(two), -std::cos(two)) * 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(black);
    p.drawEllipse(c, 2.0, 2.0);
}

// The 16 pixel icon has a face of its own: hands along the pixel rows and
// columns (the red one at twelve, the black one at nine) read where the
// slanted hands of the larger face would blur.
void drawClockSmall(QPainter& p) {
    // Drawn on the 32-unit grid like the others: two units to a pixel.
    const QPointF c(16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x00, 0x80));
    p.drawEllipse(c, 15.0, 15.0);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 12.0, 12.0);
    const QColor navy(0x00, 0x00, 0x80);
    p.fillRect(QRectF(14, 4, 4, 2), navy);  // twelve
    p.fillRect(QRectF(26, 14, 2, 4), navy); // three
    p.fillRect(QRectF(14, 26, 4, 2), navy); // six
    p.fillRect(QRectF(4, 14, 2, 4), navy);  // nine
    p.fillRect(QRectF(8, 14, 10, 4), Qt::black);
    p.fillRect(QRectF(14, 8, 4, 10), QColor(0xff, 0x00, 0x00));
}

QPixmap render(DrawFn draw, int grid, int logicalSize, int devicePixelRatio) {
    const int side = logicalSize * devicePixelRatio;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(qreal(side) / grid, qreal(side) / grid);
        draw(p);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

DrawFn glyphPainter(int imageIndex) {
    switch (imageIndex) {
    case 0:
        return drawHouse;
    case 1:
        return drawPreviousMonth;
    case 2:
        return drawNextMonth;
    case 3:
        return drawDiskette;
    case 4:
        return drawSwitch;
    case 6:
        return drawNextYear;
    case 7:
        return drawPreviousYear;
    case 8:
        return drawHelpBook;
    case 10:
        return drawKey;
    case 14:
        return drawStopButton;
    default:
        return nullptr;
    }
}

} // namespace

QIcon toolbarGlyph(int imageIndex) {
    const DrawFn draw = glyphPainter(imageIndex);
    if (!draw)
        return {};
    QIcon icon;
    icon.addPixmap(render(draw, kGlyphGrid, 16, 1));
    icon.addPixmap(render(draw, kGlyphGrid, 16, 2));
    icon.addPixmap(render(draw, kGlyphGrid, 24, 1));
    return icon;
}

QIcon applicationIcon() {
    QIcon icon;
    icon.addPixmap(render(drawClockSmall, kIconGrid, 16, 1));
    icon.addPixmap(render(drawClock, kIconGrid, 32, 1));
    icon.addPixmap(render(drawClock, kIconGrid, 48, 1));
    return icon;
}

} // namespace kalvero
