#include "gui/import/ImportProgressViewDelegate.h"

#include "import/OV_ImportCsvEntry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

int ImportProgressViewDelegate::percentOf(int progress, int maximum)
{
    if (progress == 0 || maximum == 0)
        return 0;
    return qBound(0, int(qint64(progress) * 100 / maximum), 100);
}

QStyleOptionProgressBar ImportProgressViewDelegate::barFor(const QStyleOptionViewItem &option,
                                                           const QModelIndex &index) const
{
    // Qt 6 reads the orientation from the state.
    m_bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    m_bar.direction = QApplication::layoutDirection();
    m_bar.rect = option.rect;
    m_bar.fontMetrics = QFontMetrics(QApplication::font());
    m_bar.minimum = 0;
    m_bar.maximum = 100;
    const int progress = index.data(OV_ImportCsvEntry::FieldProgress).toInt();
    const int maximum = index.data(OV_ImportCsvEntry::FieldMaxProgress).toInt();
    m_bar.progress = percentOf(progress, maximum);
    m_bar.text = QString::number(m_bar.progress) + QLatin1Char('%');
    m_bar.textAlignment = Qt::AlignCenter;
    m_bar.textVisible = true;
    return m_bar;
}

void ImportProgressViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const QStyleOptionProgressBar bar = barFor(option, index);
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
}
