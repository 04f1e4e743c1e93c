#include "core/items/OV_ChangeLog.h"

#include "core/OV_DateTimeText.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OrveloItem.h"
#include "core/items/OrveloItemData.h"

#include <QIODevice>
#include <QMap>
#include <QUuid>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The start of a "|"-separated line: path|mark|field|before|.
void appendLineHead(QString &out, const QString &path, QLatin1StringView mark, const QString &field,
                    const QString &before)
{
    out += path;
    out += QLatin1Char('|');
    out += mark;
    out += QLatin1Char('|');
    out += field;
    out += QLatin1Char('|');
    out += before;
    out += QLatin1Char('|');
}

// Appends one "|"-separated line ended by CR LF to the item's text.
void appendLine(QString &out, const QString &path, QLatin1StringView mark, const QString &field,
                const QString &before, const QString &after)
{
    appendLineHead(out, path, mark, field, before);
    out += after;
    out += QLatin1StringView("\r\n");
}

// The item's lines in one write; the text buffer is reused per thread.
void flushLines(QIODevice *device, QString &out)
{
    if (out.isEmpty())
        return;
    device->write(out.toUtf8());
    out.resize(0);
}

// The value's text appended without a copy of its own.
void appendValueText(QString &out, const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString)
        out += *static_cast<const QString *>(value.constData());
    else
        out += OV_ChangeLog::valueText(value);
}

// The line of a new value: head (path|mark|, the same for all the item's
// lines), then field|-|value.
void appendNewValueLine(QString &out, const QString &head, const QString &field, const QVariant &value)
{
    out += head;
    out += field;
    out += QLatin1StringView("|-|");
    appendValueText(out, value);
    out += QLatin1StringView("\r\n");
}

// The values' field ids in a stable order: by name, then by id (each name
// looked up once). Items of a few kinds (an article, its prices, its texts)
// take turns with the same fields: the orders last sorted on this thread are
// reused for the same ids and the same names.
const QList<std::pair<QString, int>> &orderedIds(const OV_ValueMap &values, const QHash<int, QString> &names)
{
    struct Sorted
    {
        QList<int> ids;
        QHash<int, QString> names; // held: its data cannot be reused by another hash
        QList<std::pair<QString, int>> sorted;
    };
    thread_local std::array<Sorted, 4> last;
    thread_local std::size_t next = 0;
    const auto sameIds = [&values](const Sorted &order) {
        if (order.ids.size() != values.size())
            return false;
        qsizetype i = 0;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
            if (it.key() != order.ids.at(i))
                return false;
        }
        return true;
    };
    for (const Sorted &order : last) {
        if (order.names.isSharedWith(names) && sameIds(order))
            return order.sorted;
    }
    // The order used longest ago makes room.
    Sorted &order = last[next];
    next = (next + 1) % last.size();
    order.ids = values.keys();
    order.names = names;
    order.sorted.clear();
    order.sorted.reserve(order.ids.size());
    for (int id : std::as_const(order.ids))
        order.sorted.emplace_back(names.value(id), id);
    std::sort(order.sorted.begin(), order.sorted.end());
    return order.sorted;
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
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return *static_cast<const QString *>(value.constData());
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
        if (bytes.size() == 16)
            return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces);
        break;
    }
    case QMetaType::QDateTime:
        // Time stamps repeat in every line of an import.
        return OV_DateTimeText::isoRepeated(*static_cast<const QDateTime *>(value.constData()));
    case QMetaType::QDate:
        return OV_DateTimeText::isoDate(*static_cast<const QDate *>(value.constData()));
    default:
        break;
    }
    return value.toString();
}

void OV_ChangeLog::write(OrveloItem &item, const QString &prefix, QIODevice *device, bool parentNew)
{
    // Invalid and duplicate entries are never saved, nor are their details.
    if (item.state() == OrveloItem::StateInvalid || item.state() == OrveloItem::StateDuplicate)
        return;
    // The path, and after it the head of a new item's lines, in a buffer
    // reused per thread (used up before the children write theirs).
    thread_local QString path;
    path.resize(0);
    if (!prefix.isEmpty()) {
        path += prefix;
        path += QLatin1Char('|');
    }
    path += item.dataDefName();
    const bool isNew = item.isNew();
    const OV_ValueMap &values = item.values();
    thread_local QString lines;
    if (isNew || parentNew) {
        const QLatin1StringView mark = isNew ? QLatin1StringView("new") : QLatin1StringView("parentNew");
        QString &head = path;
        head += QLatin1Char('|');
        head += mark;
        head += QLatin1Char('|');
        const QHash<int, QString> &names = item.dataDef().fieldNamesById();
        for (const auto &[name, id] : orderedIds(values, names))
            appendNewValueLine(lines, head, name, values.constFind(id).value());
    } else if (item.isChanged() || item.isDeleted()) {
        const bool changed = item.isChanged();
        const OV_ValueMap &source = changed ? item.originalValues() : values;
        const QLatin1StringView mark = changed ? QLatin1StringView("change") : QLatin1StringView("delete");
        const QMap<QString, int> fields = idsByName(source.keys(), item.fieldNamesById());
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
            appendLine(lines, path, mark, it.key(), valueText(source.value(it.value())), valueText(item.value(it.value())));
    }
    flushLines(device, lines);
    const bool childParentNew = isNew || parentNew;
    const OrveloItemData *d = item.d.constData();
    // The lists are held by ascending number.
    for (const QList<OrveloItem> &entries : d->dynamicLists) {
        for (OrveloItem entry : entries)
            entry.writeChangeLog(prefix, device, childParentNew);
    }
    for (OV_GroupItem group : d->groups)
        group.writeChangeLog(prefix, device, childParentNew);
    for (OrveloItem sub : d->items)
        sub.writeChangeLog(prefix, device, childParentNew);
}
