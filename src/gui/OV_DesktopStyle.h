#pragma once
// The desktop program's look: the product's colours on the platform's
// widgets, drawn by a proxy of the platform style. Qt's style-sheet style
// would draw the same, but it puts every widget of the application under it
// and costs two to four times the painting and building time of a window.

#include <QColor>
#include <QProxyStyle>

class OV_DesktopStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // The product's colours.
    static QColor accent() { return QColor(153, 51, 102); }
    static QColor accentDark() { return QColor(96, 31, 63); }
    static QColor windowColour() { return QColor(250, 248, 249); }
    static QColor headerColour() { return QColor(242, 234, 238); }
    static QColor headerLineColour() { return QColor(220, 205, 213); }
    static QColor buttonColour() { return QColor(245, 240, 243); }
    static QColor buttonHoverColour() { return QColor(250, 236, 243); }
    static QColor buttonPressedColour() { return QColor(236, 214, 225); }
    static QColor buttonLineColour() { return QColor(190, 170, 180); }
    // Room above and below a header section's text.
    static constexpr int headerPadding = 3;

    OV_DesktopStyle();

    void polish(QPalette &palette) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;

private:
    void drawButtonPanel(const QStyleOption *option, QPainter *painter) const;
    void drawHeaderSection(const QStyleOption *option, QPainter *painter) const;
};
