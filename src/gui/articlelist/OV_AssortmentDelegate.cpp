/*
 * Replaces the id of a cell by its assortment's short code and name at display time, looking it up
 * through textOf(), whose null string tells both callers that there is nothing to show.
 */
#include "gui/articlelist/OV_AssortmentDelegate.h"

#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Assortment.h"
#include "models/OV_AssortmentItemCache.h"

OV_AssortmentDelegate::OV_AssortmentDelegate(QObject *parent)
    : OV_ArticleGridDelegate(parent)
{
}

QString OV_AssortmentDelegate::assortmentText(const Orvelo_Assortment &assortment)
{
    return assortment.herstellerKuerzel() + QLatin1Char(' ') + assortment.name();
}

QString OV_AssortmentDelegate::textOf(const QVariant &id) const
{
    if (!m_assortmentSource)
        return QString();
    // Ids arrive as UUIDs or as their 16 bytes.
    const Orvelo_Assortment *assortment = m_assortmentSource->assortment(OV_UuidValue::read(id));
    return assortment ? assortmentText(*assortment) : QString();
}

QString OV_AssortmentDelegate::displayText(const QVariant &value, const QLocale &) const
{
    const QString text = textOf(value);
    return text.isNull() ? QStringLiteral("") : text;
}

void OV_AssortmentDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    OV_ArticleGridDelegate::initStyleOption(option, index);
    if (!m_assortmentSource)
        return;
    // The id comes from m_idRole, not from the display role. When the lookup finds nothing,
    // whatever text the base class put into the option stays.
    const QString text = textOf(index.data(m_idRole));
    if (!text.isNull())
        option->text = text;
}
