#include "core/items/OV_ChangeLog.h"

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OrveloItem.h"
#include "core/items/OrveloItemData.h"

#include <QIODevice>
#include <QMap>
#include <QUuid>

#include <algorithm>

namespace {

void writeLine(QIODevice *device, const QStringList &columns)
{
    device->write((columns.join(QLatin1Char('|')) + QStringLiteral("\r\n")).toUtf8());
}

// Field ids in a stable order: by name, then by id.
QList<int> orderedIds(const QList<int> &ids, const QHash<int, QString> &names)
{
    QList<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end(), [&names](int a, int b) {
        const QString na = names.value(a), nb = names.value(b);
        return na == nb ? a < b : na < nb;
    });
    return sorted;
}

// One line per name (a name shared by two ids gives one line).
QMap<QString, int> idsByName(const QList<int> &ids, const QHash<int, QString> &names)
{
    QMap<QString, int> result;
    for (int id : ids)
        result.insert(names.value(id), id);
    return result;
}

} // namespace

QString OV_ChangeLog::valueText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QByteArray && value.toByteArray().size() == 16)
        return QUuid::fromRfc4122(value.toByteArray()).toString(QUuid::WithoutBraces);
    return value.toString();
}

void OV_ChangeLog::write(OrveloItem &item, const QString &prefix, QIODevice *device, bool parentNew)
{
    const QString path = prefix.isEmpty() ? item.dataDefName()
                                          : prefix + QLatin1Char('|') + item.dataDefName();
    const bool isNew = item.isNew();
    const OV_ValueMap &values = item.values();
    if (isNew || parentNew) {
        const QString mark = isNew ? QStringLiteral("new") : QStringLiteral("parentNew");
        const QHash<int, QString> &names = item.dataDef().fieldNamesById();
        for (int id : orderedIds(values.keys(), names))
            writeLine(device, {path, mark, names.value(id), QStringLiteral("-"), valueText(values.value(id))});
    } else if (item.isChanged() || item.isDeleted()) {
        const bool changed = item.isChanged();
        const OV_ValueMap &source = changed ? item.originalValues() : values;
        const QString mark = changed ? QStringLiteral("change") : QStringLiteral("delete");
        const QMap<QString, int> fields = idsByName(source.keys(), item.fieldNamesById());
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
            writeLine(device, {path, mark, it.key(), valueText(source.value(it.value())),
                               valueText(item.value(it.value()))});
        }
    }
    const bool childParentNew = isNew || parentNew;
    const OrveloItemData *d = item.d.constData();
    QList<int> numbers = d->dynamicLists.keys();
    std::sort(numbers.begin(), numbers.end());
    for (int n : numbers) {
        const QList<OrveloItem> entries = d->dynamicLists.value(n);
        for (OrveloItem entry : entries)
            entry.writeChangeLog(prefix, device, childParentNew);
    }
    for (OV_GroupItem group : d->groups)
        group.writeChangeLog(prefix, device, childParentNew);
    for (OrveloItem sub : d->items)
        sub.writeChangeLog(prefix, device, childParentNew);
}
