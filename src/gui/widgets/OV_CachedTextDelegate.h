#pragma once

#include <QCache>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QStyledItemDelegate>

#include <memory>

class QStyle;
class QTextLayout;

// A styled item delegate that paints a cell of one line of text as the
// style does, but keeps the laid-out (and elided) text of each cell it
// painted: a repaint of the same text at the same size draws the kept
// layout instead of laying the text out again (the style lays it out
// several times per cell). Cells with an icon, wrapped text, several lines,
// the focus or an editor, and styles other than the common ones, are
// painted by the style as QStyledItemDelegate does.
class OV_CachedTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Laid-out cell texts kept, the least recently drawn dropped first.
    static constexpr int keptTexts = 2000;

    explicit OV_CachedTextDelegate(QObject *parent = nullptr);
    ~OV_CachedTextDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Texts laid out since the delegate was made (a repaint from the kept
    // layouts adds none).
    int laidOutTexts() const { return m_laidOut; }

    // What a cell's painted text depends on besides its position.
    struct Key
    {
        QString text;
        QFont font;
        QSize size;
        int alignment = 0;
        int elideMode = 0;
        int direction = 0;
        int features = 0;
        bool decorationSelected = false;
        const QStyle *style = nullptr;
        bool operator==(const Key &other) const = default;
    };

private:
    // The text as the style draws it: the layout of the (elided) text at
    // its position relative to the cell's top left; no layout when the
    // style's own painting is needed.
    struct Text
    {
        std::unique_ptr<QTextLayout> layout;
        QPointF position;
        // The check box's rect relative to the cell's top left, if any.
        QRect check;
    };
    // The style paints the whole cell.
    static bool styleDraws(const QStyleOptionViewItem &option, const QStyle *style);
    // The check box as the style draws it.
    static void drawCheck(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                          const QStyle *style);
    // Lays out the cell's text as the style would.
    Text *layoutText(const QStyleOptionViewItem &option, QStyle *style, const Key &key) const;

    mutable QCache<Key, Text> m_texts;
    mutable int m_laidOut = 0;
};

size_t qHash(const OV_CachedTextDelegate::Key &key, size_t seed = 0);
