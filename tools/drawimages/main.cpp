// Draws the product's splash screens, backgrounds and icons.
// Usage: drawimages <output folder> <name>...   (names as under ":/images/"
// or ":/files/")
// Every name must be known here; an unknown name fails the build.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// The translucent strokes in dialogBackground() and networkTeams() repeat these RGB numbers with
// an alpha value, so a change of colour has to be made there too.
const QColor kBrand(153, 51, 102);
const QColor kBrandDark(96, 31, 63);
const QColor kLight(250, 244, 247);
const QColor kGreen(46, 139, 87);
const QColor kRed(192, 57, 43);
const QColor kGrey(92, 102, 112);

using Glyph = std::function<void(QPainter &, const QRectF &)>;

// Round caps extend a line by half the pen width past each end point, so glyphs keep their end
// points away from the edge of the box.
QPen pen(const QColor &c, qreal w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The product mark: a vault door (ring with three bolts) in a rounded square.
void drawMark(QPainter &p, const QRectF &r, const QColor &fg, const QColor &bg)
{
    // Every measure is a fraction of the width, so the caller should pass a square. At 160 pixels
    // the ring has a radius of 48 and a stroke of 11.2.
    const qreal s = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(r, s * 0.18, s * 0.18);
    p.setPen(pen(fg, s * 0.07));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    p.drawEllipse(c, s * 0.3, s * 0.3);
    for (int i = 0; i < 3; ++i) {
        // Saving and restoring for each bolt keeps the rotations from adding up. The bolts point
        // to 90, 210 and 330 degrees, clockwise from the right: down, upper left and upper right.
        p.save();
        p.translate(c);
        p.rotate(90 + i * 120);
        p.drawLine(QPointF(0, 0), QPointF(s * 0.18, 0));
        p.restore();
    }
    // The ring's pen is still set, so the hub grows by half a stroke, to a radius of about 0.085
    // of the width. The painter is left with this brush, which later drawing must replace.
    p.setBrush(fg);
    p.drawEllipse(c, s * 0.05, s * 0.05);
}

void drawTitle(QPainter &p, const QRectF &r, const QString &text, int pixelSize, const QColor &c,
               bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text in proportion to the picture whatever the screen resolution.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    // The pen stays set on return, so a caller must choose its own pen again before drawing
    // further outlines.
    p.setPen(c);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Start-up picture; the progress bar of the splash sits at (167, 630), 555 x 11.
QImage splash()
{
    QImage img(890, 660, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A new QImage holds undefined pixels; this gradient covers the whole area, so no separate
    // fill is needed.
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, kBrand);
    g.setColorAt(1, kBrandDark);
    p.fillRect(img.rect(), g);
    // soft rings behind the mark
    p.setPen(QPen(QColor(255, 255, 255, 28), 26));
    // Radii are 90, 160, 230 and 300. With a stroke of 26 this leaves 44 pixels between rings. No
    // brush has been set yet, so only outlines appear; after drawMark() they would be filled.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(700, 230), 90.0 + i * 70, 90.0 + i * 70);
    drawMark(p, QRectF(90, 150, 160, 160), kBrand, QColor(255, 255, 255));
    drawTitle(p, QRectF(290, 160, 580, 90), QStringLiteral("Orvelo\u00AE Itemvault"), 50, Qt::white);
    drawTitle(p, QRectF(292, 245, 580, 50), QStringLiteral("Product master data"), 28,
              QColor(255, 255, 255, 210), false);
    // white band for the progress bar
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    // Covers the lowest 60 rows, from y = 600 to 660, over the gradient.
    p.drawRect(QRectF(0, 600, img.width(), 60));
    drawTitle(p, QRectF(167, 604, 555, 22), QStringLiteral("Loading ..."), 15, kBrandDark, false);
    p.setBrush(QColor(234, 237, 240));
    // Has to follow drawTitle(), which sets the pen to the text colour.
    p.setPen(QColor(213, 217, 222));
    // The half-pixel offset centres the one-pixel outline on whole pixels. The stroke covers x 166
    // to 167 and 722 to 723, and y 629 to 630 and 641 to 642, leaving exactly the 555 x 11 area of
    // the progress bar free at (167, 630).
    p.drawRoundedRect(QRectF(166.5, 629.5, 556, 12), 5, 5);
    return img;
}

// Background of the about and support dialogs, 500 x 500.
QImage dialogBackground(const QString &heading)
{
    // A format without alpha suits the JPEG names this picture is stored under.
    QImage img(500, 500, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), kLight);
    QLinearGradient g(0, 0, img.width(), 0);
    g.setColorAt(0, kBrand);
    g.setColorAt(1, kBrandDark);
    p.fillRect(QRect(0, 0, 500, 110), g);
    drawMark(p, QRectF(24, 23, 64, 64), kBrand, Qt::white);
    drawTitle(p, QRectF(106, 20, 380, 70), heading, 30, Qt::white);
    p.setPen(QPen(QColor(153, 51, 102, 40), 18));
    // drawMark() leaves a solid white brush behind; without this reset the rings would become
    // white discs.
    p.setBrush(Qt::NoBrush);
    // Radii of 80, 140 and 200 around a point near the lower right corner, so the image edge cuts
    // the rings to arcs.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(470, 470), 80.0 + i * 60, 80.0 + i * 60);
    return img;
}

// The migration start page's picture, 420 x 170: teams (rings of people)
// joined into a network, on a transparent ground.
QImage networkTeams()
{
    QImage img(420, 170, QImage::Format_ARGB32_Premultiplied);
    // Needed because nothing else covers the whole image, and untouched pixels would be undefined.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF hubs[] = {{70, 90}, {210, 55}, {350, 95}, {170, 135}, {290, 138}};
    p.setPen(pen(QColor(153, 51, 102, 120), 4));
    // Pairs of indexes into hubs: {0, 1} joins (70, 90) to (210, 55). Adding or reordering hubs
    // means revising these pairs and the loop below.
    const int links[][2] = {{0, 1}, {1, 2}, {0, 3}, {3, 4}, {4, 2}, {1, 3}, {1, 4}};
    // Lines run from centre to centre and come first, so the filled discs drawn later hide their
    // ends.
    for (const auto &l : links)
        p.drawLine(hubs[l[0]], hubs[l[1]]);
    const auto person = [&p](const QPointF &at, qreal size, const QColor &c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(at + QPointF(0, -size * 0.55), size * 0.28, size * 0.28);
        // Angles are in sixteenths of a degree, so this is the upper half of the ellipse:
        // shoulders with a flat lower edge. They start 0.12 of the size below the head.
        p.drawPie(QRectF(at.x() - size * 0.5, at.y() - size * 0.15, size, size * 0.9), 0, 180 * 16);
    };
    for (int i = 0; i < 5; ++i) {
        const QPointF c = hubs[i];
        // Hub 1 is the emphasised one, with a larger disc and the darker colour.
        const qreal r = i == 1 ? 34 : 26;
        p.setPen(pen(i == 1 ? kBrandDark : kBrand, 3));
        p.setBrush(kLight);
        p.drawEllipse(c, r, r);
        person(c + QPointF(-r * 0.38, r * 0.1), r * 0.55, kGrey);
        person(c + QPointF(r * 0.38, r * 0.1), r * 0.55, kGrey);
        // Drawn last and larger than the two grey figures, so it stands in front of them.
        person(c + QPointF(0, r * 0.02), r * 0.7, i == 1 ? kBrandDark : kBrand);
    }
    return img;
}

QImage transparentBackground()
{
    // The result is opaque white, as RGB32 carries no transparency.
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// --- icon glyphs, drawn into a square box ---

void plus(QPainter &p, const QRectF &b, const QColor &c)
{
    // In a 32-pixel box the bars run from 6.4 to 25.6 with a pen of 5.12, and the round caps carry
    // them out to 3.84 and 28.16.
    const qreal s = b.width();
    p.setPen(pen(c, s * 0.16));
    p.drawLine(QPointF(b.center().x(), b.top() + s * 0.2), QPointF(b.center().x(), b.bottom() - s * 0.2));
    p.drawLine(QPointF(b.left() + s * 0.2, b.center().y()), QPointF(b.right() - s * 0.2, b.center().y()));
}

void minus(QPainter &p, const QRectF &b, const QColor &c)
{
    // Uses the same measures as the horizontal bar of plus(), so the two icons match side by side.
    const qreal s = b.width();
    p.setPen(pen(c, s * 0.16));
    p.drawLine(QPointF(b.left() + s * 0.2, b.center().y()), QPointF(b.right() - s * 0.2, b.center().y()));
}

void cross(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    // The corners of the inner half of the box, 8 to 24 in a 32-pixel icon, serve as the end
    // points.
    const QRectF r = b.adjusted(s * 0.25, s * 0.25, -s * 0.25, -s * 0.25);
    p.setPen(pen(c, s * 0.14));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void check(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    p.setPen(pen(c, s * 0.14));
    p.setBrush(Qt::NoBrush);
    QPolygonF poly;
    // In a 32-pixel box the stroke runs from (6.4, 17.6) down to (13.44, 24) and up to (25.6,
    // 8.96).
    poly << QPointF(b.left() + s * 0.2, b.top() + s * 0.55) << QPointF(b.left() + s * 0.42, b.top() + s * 0.75)
         << QPointF(b.left() + s * 0.8, b.top() + s * 0.28);
    p.drawPolyline(poly);
}

void save(QPainter &p, const QRectF &b)
{
    const qreal s = b.width();
    const QRectF r = b.adjusted(s * 0.15, s * 0.15, -s * 0.15, -s * 0.15);
    p.setPen(pen(kBrandDark, s * 0.06));
    p.setBrush(kBrand);
    p.drawRoundedRect(r, s * 0.06, s * 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Both white areas are placed relative to the inset square and drawn over it, so they must
    // come after it.
    p.drawRect(QRectF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.06, r.width() * 0.5, r.height() * 0.3));
    p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.55, r.width() * 0.7, r.height() * 0.38));
}

void trash(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    p.setPen(pen(c, s * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(b.left() + s * 0.2, b.top() + s * 0.25), QPointF(b.right() - s * 0.2, b.top() + s * 0.25));
    p.drawLine(QPointF(b.left() + s * 0.4, b.top() + s * 0.15), QPointF(b.right() - s * 0.4, b.top() + s * 0.15));
    QPolygonF can;
    // The points go down the left side, across the bottom and up the right. As a polyline it stays
    // open at the top, below the lid.
    can << QPointF(b.left() + s * 0.27, b.top() + s * 0.3) << QPointF(b.left() + s * 0.32, b.bottom() - s * 0.12)
        << QPointF(b.right() - s * 0.32, b.bottom() - s * 0.12) << QPointF(b.right() - s * 0.27, b.top() + s * 0.3);
    p.drawPolyline(can);
    p.drawLine(QPointF(b.center().x(), b.top() + s * 0.4), QPointF(b.center().x(), b.bottom() - s * 0.25));
}

void pencil(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    p.save();
    p.translate(b.center());
    // The shape is built upright with its tip downwards; turning it 45 degrees clockwise brings
    // the tip to the lower left.
    p.rotate(45);
    p.setPen(pen(c, s * 0.06));
    p.setBrush(c.lighter(160));
    p.drawRect(QRectF(-s * 0.1, -s * 0.38, s * 0.2, s * 0.55));
    QPolygonF tip;
    // The tip's base at 0.17 meets the lower edge of the body, -0.38 + 0.55, so a change to the
    // body's length has to be repeated here.
    tip << QPointF(-s * 0.1, s * 0.17) << QPointF(s * 0.1, s * 0.17) << QPointF(0, s * 0.36);
    p.setBrush(c);
    p.drawPolygon(tip);
    p.restore();
}

void refresh(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    const QRectF r = b.adjusted(s * 0.22, s * 0.22, -s * 0.22, -s * 0.22);
    p.setPen(pen(c, s * 0.11));
    p.setBrush(Qt::NoBrush);
    // Starts at the top and runs 270 degrees anticlockwise to the right-hand side, leaving the
    // upper right quarter open.
    p.drawArc(r, 90 * 16, 270 * 16);
    QPolygonF head;
    // The arrow head sits at the arc's starting point and points right, into the gap.
    head << QPointF(r.center().x() - s * 0.02, r.top() - s * 0.14) << QPointF(r.center().x() + s * 0.18, r.top())
         << QPointF(r.center().x() - s * 0.02, r.top() + s * 0.14);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
}

// The basic shape points right and angle turns it clockwise: 0 is right, 90 down and 180 left.
void chevrons(QPainter &p, const QRectF &b, const QColor &c, qreal angle, int count)
{
    const qreal s = b.width();
    p.save();
    p.translate(b.center());
    p.rotate(angle);
    p.setPen(pen(c, s * 0.12));
    p.setBrush(Qt::NoBrush);
    const qreal step = s * 0.22;
    // Centres the row for any count. With two chevrons in a 32-pixel box the step is 7.04 and they
    // sit at -3.52 and 3.52; a single one sits at 0.
    const qreal first = -step * (count - 1) / 2.0;
    for (int i = 0; i < count; ++i) {
        const qreal x = first + i * step;
        QPolygonF v;
        v << QPointF(x - s * 0.1, -s * 0.22) << QPointF(x + s * 0.1, 0) << QPointF(x - s * 0.1, s * 0.22);
        p.drawPolyline(v);
    }
    p.restore();
}

void bars(QPainter &p, const QRectF &b)
{
    const qreal s = b.width();
    const QColor cs[] = { kGreen, QColor(230, 160, 30), kRed };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(cs[i]);
        // Draws dots, with centres at 0.22, 0.50 and 0.78 of the width and 0.06 of the width
        // between them.
        p.drawEllipse(QPointF(b.left() + s * (0.22 + i * 0.28), b.center().y()), s * 0.11, s * 0.11);
    }
}

void plug(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    p.setPen(pen(c, s * 0.09));
    p.setBrush(Qt::NoBrush);
    // two chain links
    p.save();
    p.translate(b.center());
    p.rotate(-45);
    // The corner radius is half the height, which makes the ends fully round. The two links
    // overlap by 0.08 of the width around the centre, and the rotation makes them rise to the
    // right.
    p.drawRoundedRect(QRectF(-s * 0.42, -s * 0.13, s * 0.46, s * 0.26), s * 0.13, s * 0.13);
    p.drawRoundedRect(QRectF(-s * 0.04, -s * 0.13, s * 0.46, s * 0.26), s * 0.13, s * 0.13);
    p.restore();
}

void magnifier(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    p.setPen(pen(c, s * 0.1));
    p.setBrush(Qt::NoBrush);
    const QPointF centre(b.left() + s * 0.42, b.top() + s * 0.42);
    p.drawEllipse(centre, s * 0.22, s * 0.22);
    // The handle gets a thicker pen than the lens and starts just outside the circle, where the
    // strokes meet.
    p.setPen(pen(c, s * 0.14));
    p.drawLine(QPointF(b.left() + s * 0.6, b.top() + s * 0.6), QPointF(b.right() - s * 0.14, b.bottom() - s * 0.14));
}

void document(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    p.setPen(pen(c, s * 0.06));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(b.left() + s * 0.2, b.top() + s * 0.1, s * 0.6, s * 0.8), s * 0.05, s * 0.05);
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(b.left() + s * 0.3, b.top() + s * (0.3 + i * 0.14)),
                   QPointF(b.right() - s * 0.3, b.top() + s * (0.3 + i * 0.14)));
}

void copy(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    p.setPen(pen(c, s * 0.07));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(b.left() + s * 0.14, b.top() + s * 0.14, s * 0.46, s * 0.56), s * 0.05, s * 0.05);
    // The second sheet's white fill hides the part of the first that lies behind it, so the order
    // decides which sheet is in front.
    p.drawRoundedRect(QRectF(b.left() + s * 0.4, b.top() + s * 0.3, s * 0.46, s * 0.56), s * 0.05, s * 0.05);
}

void picture(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    p.setPen(pen(c, s * 0.06));
    p.setBrush(Qt::white);
    const QRectF r(b.left() + s * 0.1, b.top() + s * 0.18, s * 0.8, s * 0.64);
    p.drawRoundedRect(r, s * 0.05, s * 0.05);
    QPolygonF hill;
    hill << QPointF(r.left() + s * 0.05, r.bottom() - s * 0.05) << QPointF(r.left() + s * 0.3, r.top() + s * 0.3)
         << QPointF(r.left() + s * 0.48, r.bottom() - s * 0.2) << QPointF(r.left() + s * 0.58, r.top() + s * 0.38)
         << QPointF(r.right() - s * 0.05, r.bottom() - s * 0.05);
    p.setBrush(c.lighter(140));
    // drawPolygon() joins the last point to the first, which closes the shape along the bottom.
    p.drawPolygon(hill);
}

void tray(QPainter &p, const QRectF &b, const QColor &c, bool in)
{
    const qreal s = b.width();
    p.setPen(pen(kGrey, s * 0.09));
    p.setBrush(Qt::NoBrush);
    QPolygonF t;
    t << QPointF(b.left() + s * 0.12, b.top() + s * 0.6) << QPointF(b.left() + s * 0.12, b.bottom() - s * 0.12)
      << QPointF(b.right() - s * 0.12, b.bottom() - s * 0.12) << QPointF(b.right() - s * 0.12, b.top() + s * 0.6);
    p.drawPolyline(t);
    p.setPen(pen(c, s * 0.11));
    const qreal x = b.center().x();
    const qreal top = b.top() + s * 0.1, bottom = b.top() + s * 0.62;
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    // The arrow's tip is at the lower end for in and at the upper end otherwise. The sign of dir
    // turns the barbs back along the shaft: in a 32-pixel box, in gives a tip at y = 19.84 with
    // barbs ending at 14.72.
    const qreal tipY = in ? bottom : top;
    const qreal dir = in ? -1 : 1;
    p.drawLine(QPointF(x, tipY), QPointF(x - s * 0.16, tipY + dir * s * 0.16));
    p.drawLine(QPointF(x, tipY), QPointF(x + s * 0.16, tipY + dir * s * 0.16));
}

void cloud(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    QPainterPath path;
    path.addEllipse(QPointF(b.left() + s * 0.33, b.top() + s * 0.6), s * 0.18, s * 0.18);
    path.addEllipse(QPointF(b.left() + s * 0.55, b.top() + s * 0.45), s * 0.24, s * 0.24);
    path.addEllipse(QPointF(b.left() + s * 0.72, b.top() + s * 0.62), s * 0.16, s * 0.16);
    // Fills the space between the outer circles. Its lower edge at 0.78 equals the lowest point of
    // both (0.6 + 0.18 and 0.62 + 0.16), which gives the cloud a flat base.
    path.addRect(QRectF(b.left() + s * 0.33, b.top() + s * 0.55, s * 0.39, s * 0.23));
    // The default odd-even rule would leave holes where two parts overlap. It has to be set before
    // simplified(), which merges the parts by this rule.
    path.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path.simplified());
    p.setPen(pen(Qt::white, s * 0.08));
    const qreal x = b.left() + s * 0.53;
    p.drawLine(QPointF(x, b.top() + s * 0.72), QPointF(x, b.top() + s * 0.45));
    p.drawLine(QPointF(x, b.top() + s * 0.45), QPointF(x - s * 0.1, b.top() + s * 0.55));
    p.drawLine(QPointF(x, b.top() + s * 0.45), QPointF(x + s * 0.1, b.top() + s * 0.55));
}

void stack(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal s = b.width();
    p.setPen(pen(Qt::white, s * 0.04));
    // Goes from the lowest layer to the top one so that each overlaps the one beneath. The lower
    // layers are paler, with factors of 145 and 170.
    for (int i = 2; i >= 0; --i) {
        p.setBrush(i == 0 ? c : c.lighter(120 + i * 25));
        QPolygonF layer;
        const qreal y = b.top() + s * (0.3 + i * 0.17);
        layer << QPointF(b.center().x(), y - s * 0.16) << QPointF(b.right() - s * 0.1, y)
              << QPointF(b.center().x(), y + s * 0.16) << QPointF(b.left() + s * 0.1, y);
        p.drawPolygon(layer);
    }
}

// An icon: a square glyph box of 32 pixels, optionally with empty room on the
// right (the "rightspacer" icons are shown at 24 x 16).
QImage icon(const Glyph &g, bool rightSpacer)
{
    // The glyph box stays 32 x 32 in both cases; the spacer only adds 16 empty columns on the
    // right. At 24 x 16 the icon is shown at half size.
    QImage img(rightSpacer ? 48 : 32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    g(p, QRectF(0, 0, 32, 32));
    return img;
}

using Maker = std::function<QImage()>;

// Maps each name to a function rather than to a finished picture, so only requested images are
// drawn. A key is matched exactly, including case, and also serves as the path below the output
// folder.
std::map<QString, Maker> makers()
{
    using namespace std::placeholders;
    // Captures by value because the returned function outlives this call.
    auto glyph = [](Glyph g, bool spacer) { return Maker([g, spacer] { return icon(g, spacer); }); };
    // Fits glyph functions that take just a painter, a box and a colour, and fixes the colour.
    // Functions with further parameters, such as chevrons() and tray(), are wrapped in their own
    // lambdas below.
    auto col = [](void (*f)(QPainter &, const QRectF &, const QColor &), QColor c) {
        return Glyph([f, c](QPainter &p, const QRectF &b) { f(p, b, c); });
    };
    // Shared by the plain and the spacer variants, so both show the same drawing.
    const Glyph pl = col(plus, kGreen), mi = col(minus, kRed), de = col(trash, kRed), ed = col(pencil, kBrand),
                re = col(refresh, kBrand);
    std::map<QString, Maker> m;
    m["Splashscreens/startup_PROD.png"] = splash;
    m["Splashscreens/about.jpg"] = [] { return dialogBackground(QStringLiteral("About")); };
    m["Splashscreens/support.jpg"] = [] { return dialogBackground(QStringLiteral("Support")); };
    m["Transparent_Hintergrund.jpg"] = transparentBackground;
    m["ORVNetwork_Teams.png"] = networkTeams;
    m["Icons/other/plus_1.png"] = glyph(pl, false);
    m["Icons/other/minus_1.png"] = glyph(mi, false);
    m["Icons/other/delete.png"] = glyph(de, false);
    m["Icons/other/edit.png"] = glyph(ed, false);
    m["Icons/other/refresh.png"] = glyph(re, false);
    m["Icons/other/copy.png"] = glyph(col(copy, kBrand), false);
    m["Icons/other/data_status.png"] = glyph(bars, false);
    m["Icons/other/arrow_down.png"] = glyph(
        [](QPainter &p, const QRectF &b) { chevrons(p, b, kBrand, 90, 1); }, false);
    m["Icons/other/arrow_double_left.png"] = glyph(
        [](QPainter &p, const QRectF &b) { chevrons(p, b, kBrand, 180, 2); }, false);
    m["Icons/other/arrow_double_right.png"] = glyph(
        [](QPainter &p, const QRectF &b) { chevrons(p, b, kBrand, 0, 2); }, false);
    m["Icons/other_rightspacer/cancel.png"] = glyph(col(cross, kRed), true);
    m["Icons/other_rightspacer/save.png"] = glyph(save, true);
    m["Icons/other_rightspacer/plus.png"] = glyph(pl, true);
    m["Icons/other_rightspacer/minus.png"] = glyph(mi, true);
    m["Icons/other_rightspacer/connect.png"] = glyph(col(plug, kGreen), true);
    m["Icons/other_rightspacer/delete.png"] = glyph(de, true);
    m["Icons/other_rightspacer/edit.png"] = glyph(ed, true);
    m["Icons/other_rightspacer/refresh.png"] = glyph(re, true);
    m["Icons/toolbar/search.png"] = glyph(col(magnifier, kBrandDark), false);
    m["Icons/toolbar/validations.png"] = glyph(
        [](QPainter &p, const QRectF &b) {
            document(p, b, kGrey);
            // The box is moved to the lower right and shrunk to 28 pixels, from 8 to 36. It passes
            // the canvas edge, but the tick's points reach only x = 30.4 and y = 29.
            check(p, b.adjusted(8, 8, 4, 4), kGreen);
        },
        false);
    m["Icons/toolbar/publish.png"] = glyph(col(cloud, kBrand), false);
    m["Icons/toolbar/complex_publish.png"] = glyph(
        [](QPainter &p, const QRectF &b) {
            // Equal shifts on opposite edges move the cloud without resizing it. The darker one is
            // drawn first and so shows behind, up and to the left.
            cloud(p, b.adjusted(-2, -6, -2, -6), kBrandDark);
            cloud(p, b.adjusted(2, 2, 2, 2), kBrand);
        },
        false);
    m["Icons/toolbar/mediavalidation.png"] = glyph(
        [](QPainter &p, const QRectF &b) {
            picture(p, b, kBrand);
            check(p, b.adjusted(10, 10, 4, 4), kGreen);
        },
        false);
    m["Icons/toolbar/massdatachange.png"] = glyph(col(stack, kBrand), false);
    m["Icons/toolbar/import.png"] = glyph(
        [](QPainter &p, const QRectF &b) { tray(p, b, kGreen, true); }, false);
    m["Icons/toolbar/export.png"] = glyph(
        [](QPainter &p, const QRectF &b) { tray(p, b, kBrand, false); }, false);
    return m;
}

bool write(const QImage &img, const QString &path)
{
    // Names contain subfolders, which the image writer does not create itself.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray suffix = QFileInfo(path).suffix().toLatin1();
    // Without a JPEG writer the picture is stored as PNG under its name; Qt
    // reads images by their content.
    const bool canWrite = QImageWriter::supportedImageFormats().contains(suffix);
    // The format is given explicitly, so the file's content follows this choice even where the
    // suffix says otherwise.
    QImageWriter w(path, canWrite ? suffix : QByteArray("png"));
    if (suffix == "jpg")
        w.setQuality(92);
    if (!w.write(img)) {
        std::fprintf(stderr, "drawimages: cannot write %s: %s\n", qPrintable(path), qPrintable(w.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QGuiApplication, which picks its platform plugin on construction. The
    // offscreen plugin lets the tool run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed even though nothing is shown, because drawing text uses Qt's font system.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name, the folder and at least one image name are required. Wrong usage exits
    // with 2, a failed image with 1.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: drawimages <output folder> <name>...\n");
        return 2;
    }
    const auto all = makers();
    const QDir out(args.at(1));
    int failed = 0;
    for (const QString &name : args.mid(2)) {
        const auto it = all.find(name);
        if (it == all.end()) {
            std::fprintf(stderr, "drawimages: no drawing for %s\n", qPrintable(name));
            // Counts the failure and goes on, so one run reports every bad name.
            ++failed;
            continue;
        }
        // The picture is drawn here, when the stored function is called, and written under the
        // same relative name.
        if (!write(it->second(), out.filePath(name)))
            ++failed;
    }
    return failed ? 1 : 0;
}
