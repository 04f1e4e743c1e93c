// The category data of an exchange-XML import: the group system, the group
// map of the assortment and its tier and calculation groups. Entries are
// added or updated by their keys, never deleted; a second run of the same
// file writes nothing.

#include "import/OV_ImportXMLWorker.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_DynamicDbObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticleStatements.h"

#include <QSqlQuery>

#include <QDateTime>

#include <memory>

namespace {
namespace xmlgroups {

constexpr int mergeInsertOrUpdate = 30;

// The manager hands over a raw pointer, which the unique_ptr frees after the copy. When no item
// was made, an empty one is returned instead of reading through null.
OrveloItem newItem(const QString &dataDefId)
{
    std::unique_ptr<OrveloItem> made(OV_DataObjectManager::instance()->createItem(dataDefId));
    return made ? *made : OrveloItem();
}

QUuid uuidOf(const OrveloItem &item, const QString &field)
{
    return OV_SqlDialect::variantToUuid(item.value(field));
}

// The pointers lead into the caller's list. They hold only while that list lives and is not
// resized.
QList<OrveloItem *> pointers(QList<OrveloItem> &items)
{
    QList<OrveloItem *> out;
    out.reserve(items.size());
    for (OrveloItem &item : items)
        out.append(&item);
    return out;
}

Orvelo_DB_BaseObject::RowList rows(const QList<OrveloItem> &items)
{
    Orvelo_DB_BaseObject::RowList out;
    out.reserve(items.size());
    for (const OrveloItem &item : items)
        out.append(&item);
    return out;
}

// New rows get a random id (not the time-based one of articles).
void giveIds(QList<OrveloItem> &items)
{
    // Rows that exist already keep their id, and so do new rows that brought one along.
    for (OrveloItem &item : items) {
        if (item.state() == OrveloItem::StateNew && uuidOf(item, QStringLiteral("Id")).isNull())
            item.setValue(QStringLiteral("Id"), QUuid::createUuid());
    }
}

} // namespace xmlgroups
} // namespace

// The message needs a %1 for the table's last error. The result is false in every case, so a
// caller can report and leave in one return statement. Call it before the table is used again,
// while lastError() still belongs to the failed call.
bool OV_ImportXMLWorker::groupError(const QString &message, OV_DynamicDbObject *table)
{
    setJobError(jobId(), OV_Error(message.arg(table->lastError()), table->lastErrorDetail(),
                                  OV_Error::WorkerErrorCode));
    return false;
}

// Shared by the group system, group map and groups imports: it selects the stored rows of one
// parent, merges the entries into them and saves the outcome. The parent id must already be set in
// the entries, and keyValues must name the same parent, or the merge compares them with the rows
// of another one.
bool OV_ImportXMLWorker::mergeAndSave(OV_DynamicDbObject *table, const QVariantList &keyValues,
                                      QList<OrveloItem> &entries, const QString &errorText,
                                      QList<OrveloItem> *merged)
{
    QList<OrveloItem> stored;
    if (!table->select(stored, keyValues))
        return groupError(errorText, table);
    // The detail lists are loaded before the merge so that it sees complete rows. first() needs a
    // list that is not empty, and its definition serves for all rows, which come from one table.
    if (!stored.isEmpty() && !table->loadDetailLists(xmlgroups::pointers(stored), stored.first().dataDef()))
        return groupError(errorText, table);
    QList<OrveloItem> result = mergeItemsByKey(stored, entries, xmlgroups::mergeInsertOrUpdate, 0);
    xmlgroups::giveIds(result);
    // With an output list nothing is written. saveGroupMapEntries uses this to fill in further
    // fields and then calls saveMerged itself.
    if (merged) {
        *merged = result;
        return true;
    }
    return saveMerged(table, result, errorText);
}

// The rows are written before their detail lists, and a failure in the first step skips the
// second. An empty list counts as success and does not touch the table.
bool OV_ImportXMLWorker::saveMerged(OV_DynamicDbObject *table, QList<OrveloItem> &items, const QString &errorText)
{
    if (items.isEmpty())
        return true;
    if (!table->saveItems(items))
        return groupError(errorText, table);
    if (!table->saveDetailLists(xmlgroups::rows(items), QUuid::createUuid()))
        return groupError(errorText, table);
    return true;
}

// Finds or creates the group system by its name and merges the entries into it. The name makes it
// shared: two assortments whose files both have a root group called "Tools" end up in the same
// GroupSystem row. groupSystemId is the output that saveGroupMapEntries needs next.
bool OV_ImportXMLWorker::importGroupSystem(const QUuid &assortmentId, QList<OrveloItem> &entries,
                                           QUuid &groupSystemId)
{
    QString name;
    // The first root entry decides, even if its name is empty; the id of the assortment then
    // stands in as the name, as it does when there is no root at all.
    for (const OrveloItem &entry : std::as_const(entries)) {
        if (entry.value(QStringLiteral("GroupType")).toString() == QLatin1String("root")) {
            name = entry.value(QStringLiteral("GroupName")).toString();
            break;
        }
    }
    if (name.isEmpty())
        name = assortmentId.toString(QUuid::WithoutBraces);

    OV_DynamicDbObject *systems = tableObject(QStringLiteral("GroupSystem"));
    QList<OrveloItem> found;
    if (!systems->select(found, QVariantList{name}, systems->tableDef().whereNumber(QStringLiteral("byName"))))
        return groupError(tr("select GroupSystem error : %1"), systems);
    if (!found.isEmpty()) {
        groupSystemId = xmlgroups::uuidOf(found.first(), QStringLiteral("Id"));
    } else {
        groupSystemId = QUuid::createUuid();
        OrveloItem system = xmlgroups::newItem(QStringLiteral("GroupSystem"));
        system.setValue(QStringLiteral("Id"), groupSystemId);
        system.setValue(QStringLiteral("Name"), name);
        if (!systems->insertItem(system))
            return groupError(tr("insert GroupSystem error : %1"), systems);
    }
    // Both fields are set before the merge, because the stored rows are selected by this group
    // system id and new rows need it as their parent.
    for (OrveloItem &entry : entries) {
        entry.setValue(QStringLiteral("GroupSystemId"), groupSystemId);
        entry.setValue(QStringLiteral("Deleted"), false);
    }
    return mergeAndSave(tableObject(QStringLiteral("GroupSystemEntry")), {QVariant(groupSystemId)}, entries,
                        tr("insert GroupSystemEntries error : %1"));
}

// Needs the results of two earlier steps: the entries of the group system, saved by
// importGroupSystem, and m_eanToArticleId, filled by referenceImport. The order inside is fixed
// too: find or make the map, merge and complete the entries, save them, and only then point the
// assortment to the map.
bool OV_ImportXMLWorker::saveGroupMapEntries(const QUuid &assortmentId, QList<OrveloItem> &entries,
                                             const QUuid &groupSystemId)
{
    const QString name = assortmentId.toString(QUuid::WithoutBraces);
    OV_DynamicDbObject *maps = tableObject(QStringLiteral("GroupMap"));
    QUuid groupMapId;
    // The map the assortment is linked to for the group system, whatever
    // its name; else the one named after the assortment.
    if (!linkedGroupMap(assortmentId, groupSystemId, groupMapId))
        return groupError(tr("select GroupMap error : %1"), maps);
    if (groupMapId.isNull()) {
        QList<OrveloItem> found;
        if (!maps->select(found, QVariantList{name}))
            return groupError(tr("select GroupMap error : %1"), maps);
        // A map with the right name is taken only if it belongs to this group system. If the map
        // named after the assortment belongs to system A and the file brings system B, the id
        // stays null and a new map is made.
        if (!found.isEmpty() && xmlgroups::uuidOf(found.first(), QStringLiteral("GroupSystemId")) == groupSystemId)
            groupMapId = xmlgroups::uuidOf(found.first(), QStringLiteral("Id"));
    }
    if (groupMapId.isNull()) {
        // A map of another group system stays as it is; the assortment
        // moves to the new one below.
        groupMapId = QUuid::createUuid();
        OrveloItem map = xmlgroups::newItem(QStringLiteral("GroupMap"));
        map.setValue(QStringLiteral("Id"), groupMapId);
        map.setValue(QStringLiteral("GroupSystemId"), groupSystemId);
        map.setValue(QStringLiteral("Name"), name);
        if (!maps->insertItem(map))
            return groupError(tr("insert GroupMap error : %1"), maps);
    }
    for (OrveloItem &entry : entries)
        entry.setValue(QStringLiteral("GroupMapId"), groupMapId);

    OV_DynamicDbObject *mapEntries = tableObject(QStringLiteral("GroupMapEntry"));
    const QString saveError = tr("insert GroupSystemEntries error : %1");
    QList<OrveloItem> merged;
    // The merged list comes back unsaved, as the links to group and article are still to be set.
    if (!mergeAndSave(mapEntries, {QVariant(groupMapId)}, entries, saveError, &merged))
        return false;

    OV_DynamicDbObject *systemEntries = tableObject(QStringLiteral("GroupSystemEntry"));
    QList<OrveloItem> groups;
    if (!systemEntries->select(groups, {QVariant(groupSystemId)}))
        return groupError(tr("select GroupSystemEntry error : %1"), systemEntries);
    QHash<QString, QUuid> entryIdByGroup;
    for (const OrveloItem &group : std::as_const(groups)) {
        const QString groupId = group.value(QStringLiteral("GroupId")).toString();
        // If a group id occurs more than once in the system, the first row read wins.
        if (!entryIdByGroup.contains(groupId))
            entryIdByGroup.insert(groupId, xmlgroups::uuidOf(group, QStringLiteral("Id")));
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (OrveloItem &entry : merged) {
        const auto match = entryIdByGroup.constFind(entry.value(QStringLiteral("Group")).toString());
        // An entry whose group is not in the system is still saved with the others, just without
        // the fields set below.
        if (match == entryIdByGroup.constEnd())
            continue;
        entry.setValue(QStringLiteral("GroupSystemEntryId"), match.value());
        entry.setValue(QStringLiteral("LastChanged"), now);
        entry.setValue(QStringLiteral("Deleted"), 0);
        const auto article = m_eanToArticleId.constFind(entry.value(QStringLiteral("EAN")).toString());
        // An EAN that the last reference import did not handle leaves the entry's ArticleId as it
        // is.
        if (article != m_eanToArticleId.constEnd())
            entry.setValue(QStringLiteral("ArticleId"), article.value());
    }
    if (!saveMerged(mapEntries, merged, saveError))
        return false;

    OV_DynamicDbObject *links = tableObject(QStringLiteral("AssortmentXGroupMap"));
    QList<OrveloItem> linked;
    if (!links->select(linked, {QVariant(assortmentId)}))
        return groupError(tr("select AssortmentXGroupMap error : %1"), links);
    bool ok;
    if (!linked.isEmpty()) {
        OrveloItem &link = linked.first();
        // The link is right already, so there is nothing to write.
        if (xmlgroups::uuidOf(link, QStringLiteral("GroupMapId")) == groupMapId)
            return true;
        link.changeValue(QStringLiteral("GroupMapId"), groupMapId);
        ok = links->updateItem(&link, -1);
    } else {
        OrveloItem link = xmlgroups::newItem(QStringLiteral("AssortmentXGroupMap"));
        link.setValue(QStringLiteral("AssortmentId"), assortmentId);
        link.setValue(QStringLiteral("GroupMapId"), groupMapId);
        ok = links->insertItem(link);
    }
    // groupError runs only when ok is false, and its own false is then the result.
    return ok || groupError(tr("update AssortmentXGroupMap error : %1"), links);
}

// Tells two outcomes apart: false means that the query failed, while true with a null groupMapId
// means that the assortment has no map for this group system.
bool OV_ImportXMLWorker::linkedGroupMap(const QUuid &assortmentId, const QUuid &groupSystemId, QUuid &groupMapId)
{
    OV_DynamicDbObject *maps = tableObject(QStringLiteral("GroupMap"));
    OV_ArticleStatements sql(*maps);
    // Leaving out the quotes, this reads: SELECT m.Id FROM GroupMap m INNER JOIN
    // AssortmentXGroupMap x ON m.Id = x.GroupMapId WHERE x.AssortmentId = ? AND m.GroupSystemId =
    // ?. The two values below are bound in that order.
    const QString select = QStringLiteral("SELECT m.%1 FROM %2 m INNER JOIN %3 x ON m.%1 = x.%4 WHERE x.%5 = ? AND m.%6 = ?")
                               .arg(sql.quote(QStringLiteral("Id")), sql.quote(QStringLiteral("GroupMap")),
                                    sql.quote(QStringLiteral("AssortmentXGroupMap")), sql.quote(QStringLiteral("GroupMapId")),
                                    sql.quote(QStringLiteral("AssortmentId")), sql.quote(QStringLiteral("GroupSystemId")));
    groupMapId = QUuid();
    return sql.select(QStringLiteral("select GroupMap:"), select, {sql.uuid(assortmentId), sql.uuid(groupSystemId)},
                      [&](const QSqlQuery &q) {
                          // With several linked maps the first one read is kept.
                          if (groupMapId.isNull())
                              groupMapId = OV_SqlDialect::variantToUuid(q.value(0));
                      });
}

// One Groups row stands for an assortment and a type, so types 1 and 2 of the same assortment have
// separate rows and separate entries. The row is found or created first, because the entries need
// its id.
bool OV_ImportXMLWorker::importGroups(const QUuid &assortmentId, int type, QList<OrveloItem> &entries)
{
    // Leaving here also avoids a Groups row without entries.
    if (entries.isEmpty())
        return true;
    OV_DynamicDbObject *groups = tableObject(QStringLiteral("Groups"));
    QList<OrveloItem> found;
    if (!groups->select(found, {QVariant(assortmentId), type}))
        return groupError(tr("select Groups error : %1"), groups);
    QUuid groupsId;
    if (!found.isEmpty()) {
        groupsId = xmlgroups::uuidOf(found.first(), QStringLiteral("Id"));
    } else {
        groupsId = QUuid::createUuid();
        OrveloItem row = xmlgroups::newItem(QStringLiteral("Groups"));
        row.setValue(QStringLiteral("Id"), groupsId);
        row.setValue(QStringLiteral("Type"), type);
        row.setValue(QStringLiteral("AssortmentId"), assortmentId);
        row.setValue(QStringLiteral("Name"), assortmentId.toString(QUuid::WithoutBraces));
        if (!groups->insertItem(row))
            return groupError(tr("insert GroupMap error : %1"), groups);
    }
    for (OrveloItem &entry : entries)
        entry.setValue(QStringLiteral("GroupsId"), groupsId);
    return mergeAndSave(tableObject(QStringLiteral("GroupsEntry")), {QVariant(groupsId)}, entries,
                        tr("insert GroupsEntries error : %1"));
}
