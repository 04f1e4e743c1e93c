#include "db/OV_DetailKey.h"

#include "core/QtCompat.h"

#include <QByteArray>
#include <QUuid>

QString OV_DetailKey::part(const QVariant &value)
{
    if (Qt5Compat::isNull(value))
        return QStringLiteral("n");
    QString text;
    if (value.metaType().id() == QMetaType::QByteArray && value.toByteArray().size() == 16)
        text = QUuid::fromRfc4122(value.toByteArray()).toString(QUuid::WithBraces);
    else
        text = Qt5Compat::canonicalText(value);
    return QString::number(text.size()) + QLatin1Char(':') + text;
}

QString OV_DetailKey::make(const QVariantList &values)
{
    QString key;
    for (const QVariant &value : values)
        key += part(value) + QLatin1Char('|');
    return key;
}
