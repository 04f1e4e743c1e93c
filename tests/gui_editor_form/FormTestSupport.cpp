/*
 * Turns a built form into text that a test can compare, and makes or counts the descriptions
 * behind such forms. The signature of a grid descends through its items: box layouts are walked
 * item by item, and a group box leads back into the grid signature, so the text nests as deeply as
 * the widgets do. Nothing is kept between calls and no widget is changed.
 */
#include "FormTestSupport.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>

namespace {

// At most one suffix comes out: top wins over bottom and bottom over right, so AlignTop with
// AlignRight gives just "/top". Left, centred or unset alignment gives an empty text.
QString formAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignTop)
        return QStringLiteral("/top");
    if (alignment & Qt::AlignBottom)
        return QStringLiteral("/bottom");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("/right");
    return QString();
}

QString formItemText(QLayoutItem *item);

QString formWidgetText(QWidget *widget)
{
    // A label with neither of these object names leaves this block and ends up as plain "QLabel"
    // through the class name at the end.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->objectName() == QLatin1String("sizeCounter"))
            return QStringLiteral("counter'%1'").arg(label->text());
        if (label->objectName() == QLatin1String("imageLabel"))
            return QStringLiteral("image");
    }
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return QStringLiteral("QPushButton'%1'").arg(button->text());
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        auto *outer = box->layout();
        // The grid is expected as the first item of the box's outer layout; without one the text
        // is "QGroupBox{}".
        auto *grid = outer && outer->count() > 0 ? qobject_cast<QGridLayout *>(outer->itemAt(0)->layout()) : nullptr;
        return QStringLiteral("QGroupBox{%1}").arg(grid ? formGridSignature(grid) : QString());
    }
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return QStringLiteral("QTabWidget(%1)").arg(texts.join(QLatin1Char(',')));
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

QString formItemText(QLayoutItem *item)
{
    if (item->spacerItem())
        return QStringLiteral("spacer");
    if (QWidget *widget = item->widget())
        return formWidgetText(widget);
    if (QLayout *layout = item->layout()) {
        QStringList inner;
        for (int i = 0; i < layout->count(); ++i)
            inner << formItemText(layout->itemAt(i)) + formAlignment(layout->itemAt(i)->alignment());
        return QStringLiteral("%1[%2]").arg(QString::fromLatin1(layout->metaObject()->className()),
                                            inner.join(QLatin1Char(' ')));
    }
    return QStringLiteral("?");
}

// Counts the descendants of the entry, not the entry itself, and adds to the counts it is given,
// so several pages can share one hash.
void formCount(const OV_UiEntry &entry, QHash<int, int> &counts)
{
    for (const OV_UiEntry &child : entry.children()) {
        ++counts[child.controlType()];
        formCount(child, counts);
    }
}

} // namespace

QByteArray formPageDocument(const QByteArray &children)
{
    // Children that do not parse as a JSON array become an empty array, so a typing mistake in a
    // test shows up as an empty page and not as an error.
    QJsonObject page{{QStringLiteral("uicontrol"), QStringLiteral("Tab")},
                     {QStringLiteral("description"), QStringLiteral("Seite")},
                     {QStringLiteral("childs"), QJsonDocument::fromJson(children).array()}};
    QJsonObject root{{QStringLiteral("uicontrol"), QStringLiteral("Tab")},
                     {QStringLiteral("childs"), QJsonArray{page}}};
    return QJsonDocument(root).toJson();
}

QGridLayout *formPageGrid(QWidget *page)
{
    auto *scroll = qobject_cast<QScrollArea *>(page);
    if (!scroll || !scroll->widget() || !scroll->widget()->layout() || scroll->widget()->layout()->count() == 0)
        return nullptr;
    return qobject_cast<QGridLayout *>(scroll->widget()->layout()->itemAt(0)->layout());
}

QString formGridSignature(QGridLayout *grid)
{
    QStringList parts;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
        QLayoutItem *item = grid->itemAt(i);
        parts << QStringLiteral("%1@%2,%3,%4,%5%6")
                     .arg(formItemText(item))
                     .arg(row)
                     .arg(col)
                     .arg(rowSpan)
                     .arg(colSpan)
                     .arg(formAlignment(item->alignment()));
    }
    return parts.join(QLatin1Char(' '));
}

// The root and its direct children stay uncounted, but a Tab nested in a tab widget is counted. A
// type that does not occur has no key, so read the result with value(), which then gives 0.
QHash<int, int> formEntryCounts(const OV_UiEntry &root)
{
    QHash<int, int> counts;
    for (const OV_UiEntry &page : root.children())
        formCount(page, counts);
    return counts;
}
