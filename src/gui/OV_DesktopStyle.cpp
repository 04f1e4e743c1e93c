/*
 * Recolours the platform's style through QProxyStyle. The palette set in polish covers whatever
 * the base style paints from palette colours; the drawing overrides paint button panels, tool-tip
 * frames and header sections directly, alter the option for a selected tab's label, and pass the
 * rest to the base class. sizeFromContents is the counterpart of the drawing: the bold tab label
 * fits only because room for it was reserved there, so the font used in both places must stay the
 * same.
 */
#include "gui/OV_DesktopStyle.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>

namespace {

// The Disabled group is left as the platform style filled it, so disabled widgets keep their own
// colour for this role.
void setAllGroups(QPalette &palette, QPalette::ColorRole role, const QColor &colour)
{
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
}

QFont boldOf(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// The widest item of a combo box that sizes itself to its items, as drawn:
// the text's advance and the icon's room; 0 for any other combo box.
int widestComboItem(const QComboBox &combo)
{
    // Under this policy the width follows a minimum content length and not the items; with 0 the
    // caller adds nothing.
    if (combo.sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon)
        return 0;
    const QFontMetrics metrics = combo.fontMetrics();
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i) {
        int width = metrics.horizontalAdvance(combo.itemText(i));
        if (!combo.itemIcon(i).isNull())
            width += combo.iconSize().width() + 4;
        widest = std::max(widest, width);
    }
    return widest;
}

} // namespace

OV_DesktopStyle::OV_DesktopStyle() = default;

void OV_DesktopStyle::polish(QPalette &palette)
{
    // The base class fills the palette first, so that the colours set below replace its values and
    // are not overwritten by them.
    QProxyStyle::polish(palette);
    // In the application's palette, which every widget shares: a palette of
    // its own would be a copy per child widget, and the platform style's
    // cached drawings (keyed by palette) would no longer be shared.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, windowColour());
    // Selections in menus, lists and views; tool tips.
    setAllGroups(palette, QPalette::Highlight, accent());
    setAllGroups(palette, QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, accentDark());
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(160, 160, 160));
}

void OV_DesktopStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    // A flat button gets the panel only while it is pressed or checked. At rest it falls through
    // to the platform style, as does an option that cannot be cast to a button but reports no flat
    // feature only after its panel is drawn here.
    if (element == PE_PanelButtonCommand) {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        const bool flat = button && (button->features & QStyleOptionButton::Flat);
        if (!flat || (option->state & (State_Sunken | State_On))) {
            drawButtonPanel(option, painter);
            return;
        }
    }
    if (element == PE_PanelTipLabel) {
        painter->save();
        painter->fillRect(option->rect, option->palette.toolTipBase());
        painter->setPen(accent());
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height;
        // taking one off each keeps the right and bottom edges inside the tip.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void OV_DesktopStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    if (element == CE_HeaderSection) {
        drawHeaderSection(option, painter);
        return;
    }
    if (element == CE_TabBarTabLabel && (option->state & State_Selected)) {
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            // The option is const, so a copy carries the changes. Its font metrics must match the
            // bold painter font, because the base style may use them to lay out the text. The text
            // colour is set for both roles, whichever of the two the platform style reads.
            QStyleOptionTab selected = *tab;
            const QFont bold = boldOf(painter->font());
            selected.fontMetrics = QFontMetrics(bold);
            selected.palette.setColor(QPalette::WindowText, accentDark());
            selected.palette.setColor(QPalette::ButtonText, accentDark());
            painter->save();
            painter->setFont(bold);
            QProxyStyle::drawControl(element, &selected, painter, widget);
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize OV_DesktopStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                        const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // With a widest item of 120 pixels and a measured content of 112, the result grows by 8; with
    // a content of 130 the difference is negative and max turns it into 0.
    if (type == CT_ComboBox) {
        // QComboBox measures its items by their ink, which can be narrower
        // than the text's advance (an emoji, a trailing space): room for the
        // widest item as it is drawn.
        if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            result.rwidth() += std::max(0, widestComboItem(*combo) - size.width());
    }
    if (type == CT_HeaderSection)
        result.rheight() += 2 * headerPadding;
    if (type == CT_TabBarTab) {
        // Room for the bold text of the selected tab, whichever it is.
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            // Without a widget the application's default font stands in for the measurement.
            const QFont font = widget ? widget->font() : QFont();
            // A label 50 pixels wide in the normal font and 56 in bold gives 6. Each tab reserves
            // this, selected or not, so the tabs do not shift when the selection changes.
            const int extra = QFontMetrics(boldOf(font)).horizontalAdvance(tab->text)
                            - QFontMetrics(font).horizontalAdvance(tab->text);
            // Tabs on the west or east side run their text from top to bottom or back, so the
            // extra text length belongs to the height there.
            const bool vertical = tab->shape == QTabBar::RoundedWest || tab->shape == QTabBar::RoundedEast
                               || tab->shape == QTabBar::TriangularWest || tab->shape == QTabBar::TriangularEast;
            if (extra > 0) {
                if (vertical)
                    result.rheight() += extra;
                else
                    result.rwidth() += extra;
            }
        }
    }
    return result;
}

// Pressed or checked wins over hover for the fill. Hover and focus count only on an enabled
// button, while a checked button keeps the pressed fill even when disabled. For the outline,
// disabled comes first, then the accent for hover, default or focus.
void OV_DesktopStyle::drawButtonPanel(const QStyleOption *option, QPainter *painter) const
{
    const bool enabled = option->state & State_Enabled;
    const bool pressed = option->state & (State_Sunken | State_On);
    const bool hover = enabled && (option->state & State_MouseOver);
    const bool focus = enabled && (option->state & State_HasFocus);
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton);
    const QColor fill = pressed ? buttonPressedColour() : hover ? buttonHoverColour() : buttonColour();
    const QColor line = !enabled ? QColor(215, 215, 215)
                      : (hover || isDefault || focus) ? accent()
                                                      : buttonLineColour();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(line);
    painter->setBrush(fill);
    // The one-pixel pen is centred on the path. Moving the path in by half a pixel makes the line
    // cover whole pixels, so antialiasing does not blur the straight edges or push them outside
    // the rectangle.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->restore();
}

void OV_DesktopStyle::drawHeaderSection(const QStyleOption *option, QPainter *painter) const
{
    const QRect r = option->rect;
    painter->save();
    painter->fillRect(r, headerColour());
    painter->setPen(headerLineColour());
    // Only the right and bottom edges are drawn, so neighbouring sections are parted by a single
    // line and not a double one.
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}
