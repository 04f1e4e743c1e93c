// The group part of an export: price-tier and calculation groups, the
// entries of the assortment's group system and its group map.

#include "export/OV_ExportProfileWorker.h"

#include "core/items/OV_UuidValue.h"
#include "db/Orvelo_DB_Object.h"
#include "xml/Orveloxml_StreamWriter.h"

#include <QXmlStreamAttributes>

namespace {

using ItemTable = Orvelo_DB_Object<OrveloItem>;

QXmlStreamAttributes modeAttribute(const QString &mode)
{
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("mode"), mode);
    return attributes;
}

QString text(const OrveloItem &row, const OV_TableDef &def, const char *column)
{
    return row.value(def.fieldId(QString::fromLatin1(column))).toString();
}

QUuid uuid(const OrveloItem &row, const OV_TableDef &def, const char *column)
{
    return OV_UuidValue::read(row.value(def.fieldId(QString::fromLatin1(column))));
}

} // namespace

void OV_ExportProfileWorker::writeRowsInBatches(Orveloxml_StreamWriter &writer, const QString &element,
                                                const QString &type, const QList<OrveloItem> &rows,
                                                const QString &mode, int &done, int total, const Progress &progress)
{
    const QXmlStreamAttributes attributes = modeAttribute(mode);
    for (qsizetype offset = 0; offset < rows.size(); offset += GroupBatchSize) {
        const QList<OrveloItem> slice = rows.mid(offset, GroupBatchSize);
        writer.writeItems(element, type, slice, attributes);
        done += int(slice.size());
        if (progress)
            progress(done, total);
    }
}

bool OV_ExportProfileWorker::writeGroups(const QUuid &assortmentId, Orveloxml_StreamWriter &writer)
{
    auto *groups = dynamic_cast<ItemTable *>(dynamicTable(QStringLiteral("Groups")));
    auto *entries = dynamic_cast<ItemTable *>(dynamicTable(QStringLiteral("GroupsEntry")));
    if (!groups || !entries)
        return true;
    const OV_TableDef def = groups->tableDef();
    QList<OrveloItem> rows;
    groups->select(rows, {assortmentId}, def.whereNumber(QStringLiteral("byAssortment")));
    for (const OrveloItem &row : std::as_const(rows)) {
        const int type = row.value(def.fieldId(QStringLiteral("Type"))).toInt();
        QString element;
        if (type == 10)
            element = QStringLiteral("STAFFELGRUPPE");
        else if (type == 20)
            element = QStringLiteral("KALKULATIONSGRUPPE");
        else
            continue;
        QList<OrveloItem> members;
        entries->select(members, {uuid(row, def, "Id")});
        if (!members.isEmpty())
            writer.writeItems(element, element + QStringLiteral("Type"), members, modeAttribute(QStringLiteral("new")));
    }
    return true;
}

bool OV_ExportProfileWorker::writeGroupMaps(const QUuid &assortmentId, OV_PublishJob &job,
                                            Orveloxml_StreamWriter &writer, const Progress &progress)
{
    auto *links = dynamic_cast<ItemTable *>(dynamicTable(QStringLiteral("AssortmentXGroupMap")));
    if (!links || job.channelId.isNull())
        return false;
    const OV_TableDef linkDef = links->tableDef();
    QList<OrveloItem> maps;
    links->select(maps, {assortmentId}, linkDef.whereNumber(QStringLiteral("joinGroupMap")));
    if (!checkTableError(links))
        return false;
    if (maps.isEmpty())
        return true;
    info(OV_WorkerInfo::Value, m_progressBase + 5);
    info(OV_WorkerInfo::StepStarted, 5);
    const QUuid groupSystemId = OV_UuidValue::read(maps.first().value(linkDef.fieldId(QStringLiteral("GroupMap.GroupSystemId"))));
    const QUuid groupMapId = uuid(maps.first(), linkDef, "GroupMapId");

    auto *systemEntries = dynamic_cast<ItemTable *>(dynamicTable(QStringLiteral("GroupSystemEntry")));
    auto *mapEntries = dynamic_cast<ItemTable *>(dynamicTable(QStringLiteral("GroupMapEntry")));
    if (!systemEntries || !mapEntries)
        return false;
    const bool redo = !job.redoGroupSystemEntries.isEmpty() || !job.redoGroupMapEntries.isEmpty();
    const OV_TableDef entryDef = systemEntries->tableDef();
    const OV_TableDef mapDef = mapEntries->tableDef();
    const auto keepOnly = [redo](QList<OrveloItem> &rows, const OV_TableDef &def, const QSet<QUuid> &ids) {
        if (!redo)
            return;
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const OrveloItem &r) { return !ids.contains(uuid(r, def, "Id")); }),
                   rows.end());
    };

    // Entries by their Deleted value: false (cleared), empty (never
    // deleted) and true (deleted).
    QList<OrveloItem> all;
    systemEntries->select(all, {groupSystemId});
    if (!checkTableError(systemEntries))
        return false;
    const int deletedField = entryDef.fieldId(QStringLiteral("Deleted"));
    QList<OrveloItem> active;
    QList<OrveloItem> deleted;
    for (const OrveloItem &row : std::as_const(all)) {
        const QVariant value = row.value(deletedField);
        if (value.isValid() && !value.isNull() && value.toBool())
            deleted.append(row);
        else
            active.append(row);
    }
    keepOnly(active, entryDef, job.redoGroupSystemEntries);
    keepOnly(deleted, entryDef, job.redoGroupSystemEntries);

    QList<OrveloItem> map;
    mapEntries->select(map, {groupMapId});
    const bool mapRead = checkTableError(mapEntries);
    keepOnly(map, mapDef, job.redoGroupMapEntries);

    const int total = int(active.size() + deleted.size() + map.size());
    int done = 0;
    const auto publishSystem = [&](const QList<OrveloItem> &rows, const QString &mode) {
        if (!m_updatePublishState)
            return;
        for (const OrveloItem &row : rows)
            job.publishedGroupSystemEntries.append({groupSystemId, uuid(row, entryDef, "Id"), text(row, entryDef, "GroupId"),
                                                    text(row, entryDef, "GroupName"), text(row, entryDef, "Parent"), mode});
    };
    const QString system = QStringLiteral("GRUPPENSYSTEM");
    const QString systemType = QStringLiteral("GRUPPENSYSTEMType");
    writeRowsInBatches(writer, system, systemType, active, QStringLiteral("new"), done, total, progress);
    publishSystem(active, QStringLiteral("new"));
    writeRowsInBatches(writer, system, systemType, deleted, QStringLiteral("delete"), done, total, progress);
    publishSystem(deleted, QStringLiteral("delete"));
    if (!mapRead)
        return false;

    QList<OrveloItem> added;
    QList<OrveloItem> removed;
    const int mapDeleted = mapDef.fieldId(QStringLiteral("Deleted"));
    for (const OrveloItem &row : std::as_const(map)) {
        const QVariant value = row.value(mapDeleted);
        const int state = value.isNull() || !value.isValid() || value.toString().isEmpty() ? 0 : value.toInt();
        if (state == 0) {
            added.append(row);
        } else if (state == 1) {
            removed.append(row);
            OrveloItem mark = row;
            mark.detach();
            mark.setValue(mapDeleted, 2);
            job.groupMapEntriesToMark.append(mark);
        } else if (!job.deltaExport && state > 1) {
            removed.append(row);
        }
    }
    const auto publishMap = [&](const QList<OrveloItem> &rows, const QString &mode) {
        if (!m_updatePublishState)
            return;
        for (const OrveloItem &row : rows)
            job.publishedGroupMapEntries.append({groupMapId, uuid(row, mapDef, "Id"), uuid(row, mapDef, "ArticleId"),
                                                 text(row, mapDef, "EAN"), text(row, mapDef, "Group"), mode});
    };
    const QString mapElement = QStringLiteral("ARTIKELGRUPPENMAP");
    const QString mapType = QStringLiteral("ARTIKELGRUPPENMAPType");
    writeRowsInBatches(writer, mapElement, mapType, added, QStringLiteral("new"), done, total, progress);
    publishMap(added, QStringLiteral("new"));
    writeRowsInBatches(writer, mapElement, mapType, removed, QStringLiteral("delete"), done, total, progress);
    publishMap(removed, QStringLiteral("delete"));
    if (progress)
        progress(total, total);
    if (m_timer)
        info(OV_WorkerInfo::StepFinished, 6, jobTime());
    return true;
}
