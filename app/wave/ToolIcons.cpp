/*
 * Paints a small picture for a command number and returns it as an icon. PwCommandIcon picks a
 * painting function by number and passes it to draw, which sets up a transparent canvas, runs the
 * function at once and wraps the result. The helpers for waveforms, buses, letters and the
 * magnifier share one coordinate system of 20 by 20 pixels and leave their pen set on the painter,
 * so a case sets its own pen after calling them. Nothing is cached: each call paints anew.
 */
#include "wave/ToolIcons.h"

#include "wave/ShellCommands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {
// The coordinates in the cases below are written for this size and do not scale with it; a larger
// value would only add empty space to the right and below.
constexpr int kSize = 20;
const QColor kInk(30, 30, 30);
const QColor kWave(0, 120, 0);
const QColor kAccent(200, 30, 30);
const QColor kBlue(30, 80, 200);

// QPixmap needs a running QGuiApplication, so icons can be made only after the application object
// exists. The painting function is called before draw returns and is not kept.
QIcon draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pm(kSize, kSize);
    // A new pixmap has undefined contents; without the fill, stray pixels could show around the
    // drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    paint(p);
    // Painting has to be finished before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}

// The square cap lengthens a line by half the pen width at both ends, and the miter join keeps the
// corners of the waveforms sharp.
QPen pen(const QColor& c, qreal w = 1.6)
{
    return QPen(c, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// A small waveform through the given x positions, alternating low and high.
void square(QPainter& p, std::initializer_list<int> xs, int low = 15, int high = 5)
{
    // The trace runs from x 2 to x 18, so positions should rise within that range. {8, 12} stays
    // low to 8, is high to 12 and low again to the end: one pulse. An odd number of positions ends
    // high, as {9} does.
    QPainterPath path;
    bool up = false;
    int prev = 2;
    path.moveTo(prev, low);
    for (int x : xs) {
        // First along the old level to x, then, after the flip, straight up or down at the same x;
        // this order makes the edge vertical.
        path.lineTo(x, up ? high : low);
        up = !up;
        path.lineTo(x, up ? high : low);
        prev = x;
    }
    path.lineTo(18, up ? high : low);
    p.setPen(pen(kWave));
    // drawPath also fills with the current brush, so a brush set by the caller shows beneath the
    // trace.
    p.drawPath(path);
}

// Draws two rails at y 6 and 14 that cross at each given x. For {7, 13} the rails run from 2 to 6,
// cross between 6 and 8, run on to 12, cross up to 14 and end at 19. An empty list gives plain
// rails, a value that does not change.
void bus(QPainter& p, std::initializer_list<int> xs)
{
    p.setPen(pen(kWave, 1.3));
    int prev = 1;
    for (int x : xs) {
        p.drawLine(prev + 1, 6, x - 1, 6);
        p.drawLine(prev + 1, 14, x - 1, 14);
        p.drawLine(x - 1, 6, x + 1, 14);
        p.drawLine(x - 1, 14, x + 1, 6);
        prev = x;
    }
    p.drawLine(prev + 1, 6, 19, 6);
    p.drawLine(prev + 1, 14, 19, 14);
}

void letter(QPainter& p, const QString& text, const QColor& c = kInk, int px = 11)
{
    QFont f("Liberation Sans");
    // A size in pixels, not points, keeps the text in proportion to the canvas whatever the screen
    // resolution. Longer texts need a smaller size to fit: "A" uses 15, "f(x)" 9.
    f.setPixelSize(px);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// The lens is centred on (8, 8), and the signs are placed around that point.
void magnifier(QPainter& p, const QString& sign)
{
    p.setPen(pen(kInk, 1.8));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
    p.setPen(pen(kBlue, 1.6));
    // The plus shares its horizontal stroke with the minus; the next test adds the vertical one.
    if (sign == "+" || sign == "-")
        p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    if (sign == "+")
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
    if (sign == "fit") {
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        p.drawLine(QPointF(5, 6), QPointF(5, 10));
        p.drawLine(QPointF(11, 6), QPointF(11, 10));
    }
}
} // namespace

QIcon PwCommandIcon(UINT id)
{
    using namespace PwCmd;
    // Each case stands alone, and within one the order of drawing counts: later shapes cover
    // earlier ones, as the lower sheet of FilePrint covers part of the printer body.
    switch (id) {
    case FileNew:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.2));
            p.setBrush(Qt::white);
            p.drawPolygon(
                QPolygonF({QPointF(4, 2), QPointF(12, 2), QPointF(16, 6), QPointF(16, 18), QPointF(4, 18)}));
            p.drawLine(QPointF(12, 2), QPointF(12, 6));
            p.drawLine(QPointF(12, 6), QPointF(16, 6));
        });
    case FileOpen:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.2));
            p.setBrush(QColor(240, 200, 80));
            p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(7, 5), QPointF(9, 7), QPointF(17, 7),
                                     QPointF(17, 16), QPointF(2, 16)}));
        });
    case FileSave:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.2));
            p.setBrush(QColor(70, 110, 190));
            p.drawRect(QRectF(3, 3, 14, 14));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6, 3, 8, 5));
            p.drawRect(QRectF(5, 11, 10, 6));
        });
    case FilePrint:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6, 2, 8, 6));
            p.setBrush(QColor(180, 180, 180));
            p.drawRect(QRectF(2, 8, 16, 7));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6, 13, 8, 5));
        });
    case SelectObjects:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.0));
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(5, 16), QPointF(8.5, 12.5), QPointF(11, 18),
                                     QPointF(13, 17), QPointF(10.5, 11.5), QPointF(15, 11.5)}));
        });
    case AddEdge:
        return draw([](QPainter& p) {
            square(p, {9});
            p.setPen(pen(kAccent, 1.4));
            p.drawLine(QPointF(9, 2), QPointF(9, 18));
        });
    case AddText:
        return draw([](QPainter& p) { letter(p, "A", kInk, 15); });
    case AddDelay:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.2));
            p.drawLine(3, 3, 3, 17);
            p.drawLine(17, 3, 17, 17);
            p.setPen(pen(kAccent, 1.4));
            p.drawLine(QPointF(4, 10), QPointF(16, 10));
            p.setBrush(kAccent);
            p.drawPolygon(QPolygonF({QPointF(16, 10), QPointF(12, 7.5), QPointF(12, 12.5)}));
        });
    case TimeMeasure:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.2));
            p.drawRect(QRectF(1.5, 7, 17, 7));
            // The marks fall on x 4, 7, 10, 13 and 16; even positions reach down to 11 and odd
            // ones to 10, so long and short marks alternate as on a ruler.
            for (int x = 4; x < 18; x += 3)
                p.drawLine(x, 7, x, x % 2 ? 10 : 11);
        });
    case AddTimeMarker:
        return draw([](QPainter& p) {
            p.setPen(pen(kBlue, 1.4));
            p.drawLine(8, 3, 8, 18);
            p.setBrush(kBlue);
            p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(16, 6), QPointF(8, 9)}));
        });
    case AddSignal:
        return draw([](QPainter& p) {
            square(p, {7, 13});
            p.setPen(pen(kAccent, 1.8));
            p.drawLine(15, 1, 15, 7);
            p.drawLine(12, 4, 18, 4);
        });
    case AddExpression:
        return draw([](QPainter& p) { letter(p, "f(x)", kInk, 9); });
    case BrowseSignal:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.2));
            p.drawLine(4, 3, 4, 17);
            p.drawLine(4, 7, 9, 7);
            p.drawLine(4, 12, 9, 12);
            p.drawLine(4, 17, 9, 17);
            p.setBrush(kWave);
            p.drawRect(10, 5, 7, 3);
            p.drawRect(10, 10, 7, 3);
            p.drawRect(10, 15, 7, 3);
        });
    case CopyToClipboard:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(2, 2, 10, 12));
            p.drawRect(QRectF(7, 6, 11, 12));
            square(p, {12, 15}, 16, 10);
        });
    case GeneratorsClock:
        return draw([](QPainter& p) { square(p, {5, 8, 11, 14, 17}); });
    case GeneratorsCompoundClock:
        // Uneven spacing sets this apart from the plain clock: high for 2 pixels, low for 4, where
        // the plain clock changes every 3.
        return draw([](QPainter& p) { square(p, {4, 6, 10, 12, 16}); });
    case GeneratorsPulse:
        return draw([](QPainter& p) { square(p, {8, 12}); });
    case GeneratorsRange:
        return draw([](QPainter& p) {
            bus(p, {7, 13});
            letter(p, "+", kInk, 8);
        });
    case GeneratorsFixed:
        return draw([](QPainter& p) {
            bus(p, {});
            letter(p, "=", kInk, 9);
        });
    case GeneratorsRandom:
        return draw([](QPainter& p) {
            bus(p, {7, 13});
            letter(p, "?", kInk, 8);
        });
    case GeneratorsOneHot:
        return draw([](QPainter& p) { letter(p, "1H", kWave, 10); });
    case GeneratorsZeroHot:
        return draw([](QPainter& p) { letter(p, "0H", kWave, 10); });
    case GeneratorsJohnson:
        return draw([](QPainter& p) { letter(p, "J", kWave, 13); });
    case GeneratorsGrayCount:
        return draw([](QPainter& p) { letter(p, "G", kWave, 13); });
    case GeneratorsBinCount:
        return draw([](QPainter& p) { letter(p, "B", kWave, 13); });
    case GeneratorsTrigger:
        return draw([](QPainter& p) {
            square(p, {10});
            p.setPen(pen(kAccent, 1.2));
            p.drawLine(QPointF(10, 8), QPointF(7, 11));
            p.drawLine(QPointF(10, 8), QPointF(13, 11));
        });
    case GeneratorsCustom:
        return draw([](QPainter& p) { letter(p, "Tcl", kBlue, 9); });
    case ToolsSimcomp:
        return draw([](QPainter& p) {
            // Levels 9 and 3 leave room for two traces. The second is drawn after a shift of 8
            // down, so it lies between 11 and 17, and it falls at 14 where the first falls at 12.
            square(p, {6, 12}, 9, 3);
            p.translate(0, 8);
            square(p, {6, 14}, 9, 3);
            p.setPen(pen(kAccent, 1.2));
            // The shift still applies, so y -7 is 1 on the canvas: the box spans both traces and
            // frames the stretch from 12 to 14 where they differ.
            p.drawRect(QRectF(12, -7, 3, 15));
        });
    case ToolsTraceback:
        return draw([](QPainter& p) {
            p.setPen(pen(kInk, 1.4));
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. This one starts at the top and runs 270 degrees to three o'clock; the
            // arrowhead sits at its start.
            p.drawArc(QRectF(4, 4, 12, 12), 90 * 16, 270 * 16);
            p.setBrush(kInk);
            p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(10, 7), QPointF(6, 4)}));
        });
    case ViewRedrawAll:
        return draw([](QPainter& p) {
            p.setPen(pen(kWave, 1.6));
            // From 30 degrees over 300 to 330, which leaves a gap of 60 degrees at the right; the
            // arrowhead sits at its upper end.
            p.drawArc(QRectF(4, 4, 12, 12), 30 * 16, 300 * 16);
            p.setBrush(kWave);
            p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(16, 9), QPointF(11, 6)}));
        });
    case ZoomIn:
        return draw([](QPainter& p) { magnifier(p, "+"); });
    case ZoomOut:
        return draw([](QPainter& p) { magnifier(p, "-"); });
    case ZoomToFit:
        return draw([](QPainter& p) { magnifier(p, "fit"); });
    case ZoomSelection:
        return draw([](QPainter& p) { magnifier(p, "[ ]"); });
    case ZoomPrevious:
        return draw([](QPainter& p) {
            magnifier(p, "");
            p.setPen(pen(kBlue, 1.4));
            p.drawLine(QPointF(5, 8), QPointF(11, 8));
            p.setBrush(kBlue);
            p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(6, 5), QPointF(6, 11)}));
        });
    case PreviousChange:
    case NextChange: {
        // The braces around this case are needed: without them the jump to default would cross the
        // initialisation of next, which does not compile.
        const bool next = id == NextChange;
        return draw([next](QPainter& p) {
            // An edge with an arrow pointing to it.
            if (!next) {
                // Mirrors the picture: the two calls together map x to 20 - x, so the arrow tip at
                // 12 lands on 8. Scaling before translating would give -(x + 20) and put
                // everything off the canvas.
                p.translate(kSize, 0);
                p.scale(-1, 1);
            }
            p.setPen(pen(kWave));
            p.drawPolyline(QPolygonF({QPointF(2, 15), QPointF(14, 15), QPointF(14, 4), QPointF(18, 4)}));
            p.setPen(pen(kInk, 1.4));
            p.drawLine(QPointF(3, 8), QPointF(10, 8));
            p.setBrush(kInk);
            p.drawPolygon(QPolygonF({QPointF(12, 8), QPointF(8, 5), QPointF(8, 11)}));
        });
    }
    default:
        // Commands without a picture, such as EditUndo, end here; a caller can detect this with
        // isNull().
        return QIcon();
    }
}
