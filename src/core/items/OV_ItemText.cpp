/*
 * Renders items as text, with the fields in name order for each form. The line and table forms
 * pass single values through valueText, so UUIDs look alike in both, while dump streams the
 * variants themselves. A null field is left out of the lines and the dump but keeps its empty cell
 * in the table. dump writes the item's own fields first, then hands sub-items, list entries and
 * groups to the stream one by one.
 */
#include "core/items/OV_ItemText.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OrveloItem.h"

#include <QDebug>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>

namespace {

const QString lineEnd = QStringLiteral("\r\n");

// The definition's fields as (name, id), by name.
QList<QPair<QString, int>> fieldsByName(const OV_DataDef &def)
{
    QList<QPair<QString, int>> fields;
    const QHash<QString, int> &ids = def.fieldIdsByName();
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it)
        fields.append({it.key(), it.value()});
    // A QHash has no dependable order, so the pairs are sorted to give the same text for the same
    // item. Pairs compare by name first and by id only when names are equal.
    std::sort(fields.begin(), fields.end());
    return fields;
}

// Only type and length are checked: a QByteArray of exactly 16 bytes is taken for a UUID, one of
// 15 or 17 bytes is not.
bool isUuidBytes(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QByteArray && v.toByteArray().size() == 16;
}

} // namespace

QString OV_ItemText::valueText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QUuid)
        return value.toUuid().toString(QUuid::WithBraces);
    if (isUuidBytes(value))
        return QUuid::fromRfc4122(value.toByteArray()).toString(QUuid::WithBraces);
    return value.toString();
}

QString OV_ItemText::valuesToString(const OrveloItem &item)
{
    QStringList lines;
    for (const auto &field : fieldsByName(item.dataDef())) {
        const QVariant v = item.value(field.second);
        if (!Qt5Compat::isNull(v))
            lines.append(field.first + QLatin1Char(':') + valueText(v));
    }
    return lines.join(lineEnd);
}

QString OV_ItemText::listToText(const QList<OrveloItem> &items)
{
    // The definition comes from the first item, so an empty list has to leave before first() is
    // called.
    if (items.isEmpty())
        return QString();
    const OV_DataDef &def = items.first().dataDef();
    const auto fields = fieldsByName(def);
    QStringList lines;
    QStringList header;
    for (const auto &field : fields)
        header.append(field.first + QLatin1Char('-') + QString::number(field.second));
    lines.append(header.join(QLatin1Char(';')));
    // Each row is read by the field ids of the first item's definition, which keeps all rows under
    // the one header.
    for (const OrveloItem &item : items) {
        QStringList row;
        for (const auto &field : fields) {
            const QVariant v = item.value(field.second);
            // A null still adds a cell, so the columns stay aligned: values a, null, c give
            // "a;;c".
            row.append(Qt5Compat::isNull(v) ? QString() : valueText(v));
        }
        lines.append(row.join(QLatin1Char(';')));
    }
    return QString::fromUtf8(QJsonDocument(def.toJson()).toJson(QJsonDocument::Indented)) + lineEnd
        + lines.join(lineEnd);
}

QDebug OV_ItemText::dump(QDebug debug, const OrveloItem &item)
{
    debug << lineEnd << "------   OV_DynamicDataObject :  ---" << item.dataDefName() << "   --  "
          << item.values().size() << "===========================================" << lineEnd;
    for (const auto &field : fieldsByName(item.dataDef())) {
        const QVariant v = item.value(field.second);
        if (Qt5Compat::isNull(v))
            continue;
        debug << "name : " << field.first << " key: " << field.second << "   value : ";
        // Without this case a UUID held as bytes would be printed as a raw byte array.
        if (isUuidBytes(v))
            debug << QUuid::fromRfc4122(v.toByteArray());
        else
            debug << v;
        debug << lineEnd;
    }
    debug << "------  items:" << lineEnd << lineEnd;
    for (const OrveloItem &sub : item.items())
        debug << sub;
    debug << "------  dynmaic lists:" << lineEnd << lineEnd;
    for (const QList<OrveloItem> &list : item.dynamicLists()) {
        for (const OrveloItem &entry : list)
            debug << entry;
    }
    debug << "------  groups:" << lineEnd << lineEnd;
    // The cast selects the stream operator of the base item, so groups print the way sub-items do.
    for (const OV_GroupItem &group : item.groups())
        debug << static_cast<const OrveloItem &>(group);
    for (int i = 0; i < 8; ++i)
        debug << lineEnd;
    return debug;
}
