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
        append(key, value);
    return key;
}

void OV_DetailKey::append(QString &key, int value)
{
    const QString text = QString::number(value);
    key += QString::number(text.size());
    key += QLatin1Char(':');
    key += text;
    key += QLatin1Char('|');
}

void OV_DetailKey::append(QString &key, const QVariant &value)
{
    // Ids are the usual link values: their text straight into the key.
    if (value.metaType().id() == QMetaType::QUuid && !Qt5Compat::isNull(value)) {
        key += QLatin1String("38:");
        key += value.toUuid().toString(QUuid::WithBraces);
        key += QLatin1Char('|');
        return;
    }
    key += part(value);
    key += QLatin1Char('|');
}
