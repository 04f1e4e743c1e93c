#include "gui/widgets/OV_CachedTextDelegate.h"

#include "gui/OV_DesktopStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Lays out every line at the width, one below the other, as the style does.
// The glyphs stay with the layout for the draws to come.
void cachedTextLayoutLines(QTextLayout &layout, int width)
{
    layout.setCacheEnabled(true);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
}

// Styles whose item view cells are QCommonStyle's.
bool cachedTextCommonStyle(const QStyle *style)
{
    // The desktop style leaves the cells to the style it stands in for.
    if (const auto *desktop = qobject_cast<const OV_DesktopStyle *>(style))
        return cachedTextCommonStyle(desktop->baseStyle());
    const QLatin1String name(style->metaObject()->className());
    return name == QLatin1String("QFusionStyle") || name == QLatin1String("QWindowsStyle")
           || name == QLatin1String("QCommonStyle");
}

// The style's rects of the cell's text and check box. Beside no icon, a
// text shown across the whole cell (as selected) takes the rest of the cell
// whatever the text, and a check box never depends on it: a one-letter text
// stands in for the text there.
void cachedTextRects(const QStyleOptionViewItem &option, const QStyle *style, QRect *text, QRect *check)
{
    const bool besideNothing = option.decorationPosition == QStyleOptionViewItem::Left
                               || option.decorationPosition == QStyleOptionViewItem::Right;
    QStyleOptionViewItem standIn = option;
    standIn.text = QStringLiteral("x");
    const QStyleOptionViewItem &textOption = option.showDecorationSelected && besideNothing ? standIn : option;
    *text = style->subElementRect(QStyle::SE_ItemViewItemText, &textOption, option.widget);
    if (option.features & QStyleOptionViewItem::HasCheckIndicator)
        *check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &standIn, option.widget);
}

} // namespace

size_t qHash(const OV_CachedTextDelegate::Key &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font, key.size.width(), key.size.height(), key.alignment, key.elideMode,
                      key.direction, key.features, key.decorationSelected, key.style);
}

OV_CachedTextDelegate::OV_CachedTextDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_texts(keptTexts)
{
}

OV_CachedTextDelegate::~OV_CachedTextDelegate() = default;

bool OV_CachedTextDelegate::styleDraws(const QStyleOptionViewItem &option, const QStyle *style)
{
    constexpr QStyleOptionViewItem::ViewItemFeatures others =
        QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    return !(option.features & QStyleOptionViewItem::HasDisplay) || (option.features & others) || option.text.isEmpty()
           || (option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) || !cachedTextCommonStyle(style);
}

void OV_CachedTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const Text *text = nullptr;
    if (!styleDraws(opt, style)) {
        const Key key{opt.text,
                      opt.font,
                      opt.rect.size(),
                      int(opt.displayAlignment),
                      int(opt.textElideMode),
                      int(opt.direction),
                      int(opt.features),
                      opt.showDecorationSelected,
                      style};
        text = m_texts.object(key);
        if (!text)
            text = layoutText(opt, style, key);
    }
    if (!text || !text->layout) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    // QCommonStyle's cell without the layouts: background, check box, text.
    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (opt.features & QStyleOptionViewItem::HasCheckIndicator)
        drawCheck(painter, opt, text->check.translated(opt.rect.topLeft()), style);
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(
        opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    text->layout->draw(painter, text->position + QPointF(opt.rect.topLeft()));
    painter->restore();
}

void OV_CachedTextDelegate::drawCheck(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                                      const QStyle *style)
{
    QStyleOptionViewItem check = option;
    check.rect = rect;
    check.state &= ~QStyle::State_HasFocus;
    switch (option.checkState) {
    case Qt::Unchecked:
        check.state |= QStyle::State_Off;
        break;
    case Qt::PartiallyChecked:
        check.state |= QStyle::State_NoChange;
        break;
    case Qt::Checked:
        check.state |= QStyle::State_On;
        break;
    }
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
}

OV_CachedTextDelegate::Text *OV_CachedTextDelegate::layoutText(const QStyleOptionViewItem &option, QStyle *style,
                                                               const Key &key) const
{
    ++m_laidOut;
    auto made = std::make_unique<Text>();
    const QWidget *widget = option.widget;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QRect textRect;
    QRect checkRect;
    cachedTextRects(option, style, &textRect, &checkRect);
    made->check = checkRect.translated(-option.rect.topLeft());
    const QRect rect = textRect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    // Whether the text is elided, and where it goes, from the whole text.
    auto whole = std::make_unique<QTextLayout>(option.text, option.font);
    whole->setTextOption(textOption);
    cachedTextLayoutLines(*whole, rect.width());
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment,
                                             whole->boundingRect().size().toSize(), rect);
    // Several lines, or a line above the cell: the style's own way.
    if (whole->lineCount() == 1 && placed.top() + whole->lineAt(0).height() > rect.top()) {
        if (whole->lineAt(0).naturalTextWidth() > rect.width()) {
            // The style's elision (its variants of a text are not looked at).
            const QString elided = QFontMetrics(option.font).elidedText(option.text, option.textElideMode,
                                                                        rect.width(), Qt::TextLongestVariant);
            made->layout = std::make_unique<QTextLayout>(elided, option.font);
            made->layout->setTextOption(textOption);
            cachedTextLayoutLines(*made->layout, rect.width());
        } else {
            made->layout = std::move(whole);
        }
        made->position = QPointF(rect.x(), placed.top()) - QPointF(option.rect.topLeft());
    }
    Text *text = made.get();
    m_texts.insert(key, made.release());
    return text;
}
