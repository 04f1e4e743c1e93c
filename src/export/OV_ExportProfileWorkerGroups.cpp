// The group part of an export: price-tier and calculation groups, the
// entries of the assortment's group system and its group map.

#include "core/FileHelpers.h"
#include "export/OV_ExportProfileWorker.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_DynamicDbObject.h"
#include "db/Orvelo_DB_Object.h"
#include "xml/Orveloxml_StreamWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QXmlStreamAttributes>

namespace {

using ItemTable = Orvelo_DB_Object<OrveloItem>;

QXmlStreamAttributes modeAttribute(const QString &mode)
{
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("mode"), mode);
    return attributes;
}

QUuid uuid(const OrveloItem &row, const OV_TableDef &def, const char *column)
{
    return OV_UuidValue::read(row.value(def.fieldId(QString::fromLatin1(column))));
}

} // namespace

// Writes the rows in slices of GroupBatchSize and reports progress after each one. done belongs to
// the caller and keeps growing over several calls, so consecutive lists share one progress count.
// An empty list writes nothing and reports nothing.
void OV_ExportProfileWorker::writeRowsInBatches(Orveloxml_StreamWriter &writer, const QString &element,
                                                const QString &type, const QList<OrveloItem> &rows,
                                                const QString &mode, int &done, int total, const Progress &progress)
{
    const QXmlStreamAttributes attributes = modeAttribute(mode);
    for (qsizetype offset = 0; offset < rows.size(); offset += GroupBatchSize) {
        // mid shortens the last slice by itself. With a batch size of 100, 250 rows go out as 100,
        // 100 and 50, and done grows by the real slice size.
        const QList<OrveloItem> slice = rows.mid(offset, GroupBatchSize);
        writer.writeItems(element, type, slice, attributes);
        done += int(slice.size());
        if (progress)
            progress(done, total);
    }
}

// Keeps only the rows whose Id is in ids, in their order. The flag is separate from the set
// because an empty set is meaningful: with restrict true and no ids every row is removed, with
// restrict false all rows stay.
void OV_ExportProfileWorker::removeRowsNotIn(bool restrict, QList<OrveloItem> &rows, const QSet<QUuid> &ids)
{
    if (!restrict)
        return;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&ids](const OrveloItem &row) {
                                  return !ids.contains(OV_UuidValue::read(row.value(QStringLiteral("Id"))));
                              }),
               rows.end());
}

// Records in the job which entries went out and with which mode. It appends to what the job
// already holds, and does nothing while m_updatePublishState is off.
void OV_ExportProfileWorker::addPublishedGroupSystemEntries(const QList<OrveloItem> &rows, const QUuid &groupSystemId,
                                                            const QString &mode, OV_PublishJob &job) const
{
    if (!m_updatePublishState)
        return;
    job.publishedGroupSystemEntries.reserve(job.publishedGroupSystemEntries.size() + rows.size());
    for (const OrveloItem &row : rows)
        job.publishedGroupSystemEntries.append({groupSystemId, OV_UuidValue::read(row.value(QStringLiteral("Id"))),
                                                row.value(QStringLiteral("GroupId")).toString(),
                                                row.value(QStringLiteral("GroupName")).toString(),
                                                row.value(QStringLiteral("Parent")).toString(), mode});
}

// Does the same for entries of the group map, which carry the article id, EAN and group in place
// of group name and parent.
void OV_ExportProfileWorker::addPublishedGroupMapEntries(const QList<OrveloItem> &rows, const QUuid &groupMapId,
                                                         const QString &mode, OV_PublishJob &job) const
{
    if (!m_updatePublishState)
        return;
    job.publishedGroupMapEntries.reserve(job.publishedGroupMapEntries.size() + rows.size());
    for (const OrveloItem &row : rows)
        job.publishedGroupMapEntries.append({groupMapId, OV_UuidValue::read(row.value(QStringLiteral("Id"))),
                                             OV_UuidValue::read(row.value(QStringLiteral("ArticleId"))),
                                             row.value(QStringLiteral("EAN")).toString(),
                                             row.value(QStringLiteral("Group")).toString(), mode});
}

// Writes the assortment's price-tier and calculation groups one after another. A missing Groups
// table counts as nothing to write, not as a failure.
bool OV_ExportProfileWorker::writeGroups(const QUuid &assortmentId, Orveloxml_StreamWriter &writer)
{
    // dynamic_cast gives null both for a null table and for one of another item type, so the
    // single test below covers both.
    auto *groups = dynamic_cast<ItemTable *>(dynamicTable(QStringLiteral("Groups")));
    if (!groups)
        return true;
    const OV_TableDef def = groups->tableDef();
    QList<OrveloItem> rows;
    groups->select(rows, {assortmentId}, def.whereNumber(QStringLiteral("byAssortment")));
    for (const OrveloItem &row : std::as_const(rows))
        writeGroup(uuid(row, def, "Id"), row.value(def.fieldId(QStringLiteral("Type"))).toInt(), writer);
    return true;
}

// The group type selects the XML element. Types other than 10 and 20 are skipped with true, so
// they do not count as an error.
bool OV_ExportProfileWorker::writeGroup(const QUuid &groupId, int type, Orveloxml_StreamWriter &writer)
{
    QString element;
    if (type == 10)
        element = QStringLiteral("STAFFELGRUPPE");
    else if (type == 20)
        element = QStringLiteral("KALKULATIONSGRUPPE");
    else
        return true;
    auto *entries = dynamic_cast<ItemTable *>(dynamicTable(QStringLiteral("GroupsEntry")));
    if (!entries)
        return true;
    QList<OrveloItem> members;
    entries->select(members, {groupId});
    // A group without members leaves no element behind. The schema type is the element name plus
    // "Type", for example STAFFELGRUPPEType.
    if (!members.isEmpty())
        writer.writeItems(element, element + QStringLiteral("Type"), members, modeAttribute(QStringLiteral("new")));
    return true;
}

// Writes the group system's entries and then the map's entries, recording both in the job. False
// means a missing table, a missing channel or a failed read; an assortment without a group map is
// a success with nothing written.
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
    // Only the first linked map is exported. Its group system id is a column of the joined
    // GroupMap table, hence the qualified field name.
    const QUuid groupSystemId = OV_UuidValue::read(maps.first().value(linkDef.fieldId(QStringLiteral("GroupMap.GroupSystemId"))));
    const QUuid groupMapId = uuid(maps.first(), linkDef, "GroupMapId");

    auto *systemEntries = dynamic_cast<ItemTable *>(dynamicTable(QStringLiteral("GroupSystemEntry")));
    auto *mapEntries = dynamic_cast<ItemTable *>(dynamicTable(QStringLiteral("GroupMapEntry")));
    if (!systemEntries || !mapEntries)
        return false;
    // One filled set is enough to turn the restriction on for both lists. If only map entries are
    // to be redone, the empty system set removes all system entries, and the other way round.
    const bool redo = !job.redoGroupSystemEntries.isEmpty() || !job.redoGroupMapEntries.isEmpty();
    const OV_TableDef entryDef = systemEntries->tableDef();
    const OV_TableDef mapDef = mapEntries->tableDef();

    // Entries by their Deleted value: false (cleared), empty (never
    // deleted) and true (deleted).
    QList<OrveloItem> all;
    systemEntries->select(all, {groupSystemId});
    if (!checkTableError(systemEntries))
        return false;
    const int deletedField = entryDef.fieldId(QStringLiteral("Deleted"));
    QList<OrveloItem> cleared;
    QList<OrveloItem> plain;
    QList<OrveloItem> deleted;
    for (const OrveloItem &row : std::as_const(all)) {
        const QVariant value = row.value(deletedField);
        // Emptiness has to be tested before toBool, which gives false for an empty value too.
        // Without this order never-deleted entries would land among the cleared ones and be loaded
        // with all their details.
        if (!value.isValid() || value.isNull() || value.toString().isEmpty())
            plain.append(row);
        else if (value.toBool())
            deleted.append(row);
        else
            cleared.append(row);
    }
    all.clear();
    removeRowsNotIn(redo, cleared, job.redoGroupSystemEntries);
    removeRowsNotIn(redo, plain, job.redoGroupSystemEntries);
    removeRowsNotIn(redo, deleted, job.redoGroupSystemEntries);

    QList<OrveloItem> map;
    mapEntries->select(map, {groupMapId});
    // The outcome is taken right after the select but acted on only after the system entries are
    // written.
    const bool mapRead = checkTableError(mapEntries);
    removeRowsNotIn(redo, map, job.redoGroupMapEntries);

    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const bool hasEntryDef = manager->hasDataDef(QStringLiteral("GroupSystemEntry"));
    const QString textGroup = QStringLiteral("GroupSystemTextGroup");
    // Cleared and deleted entries come with all their detail lists, the
    // others with their texts.
    // A failing read is reported: the entries would go out without them.
    const auto loadDetails = [&](QList<OrveloItem> &rows, bool textsOnly) {
        if (rows.isEmpty() || !hasEntryDef)
            return true;
        OV_DynamicDbObject::MasterList masters;
        masters.reserve(rows.size());
        // The loader receives pointers into rows, so the list must not grow, shrink or be
        // reassigned until loading has finished. The data definition is set on each row before its
        // lists are loaded.
        for (OrveloItem &row : rows) {
            row.setDataDef(QStringLiteral("GroupSystemEntry"));
            masters.append(&row);
        }
        bool ok = true;
        if (textsOnly) {
            // Without a definition for the text group nothing is loaded and ok stays true, so the
            // entries go out without texts.
            if (manager->hasDataDef(textGroup))
                ok = detailLoader()->loadDetailLists(masters, QStringList{textGroup});
        } else {
            ok = detailLoader()->loadDetailLists(masters, manager->dataDef(QStringLiteral("GroupSystemEntry")));
        }
        return ok || checkTableError(detailLoader());
    };

    // Plain entries count twice, once for loading their texts and once for writing. With 10
    // cleared, 100 plain, 5 deleted and 20 map entries the total is 10 + 200 + 5 + 20 = 235.
    const int total = int(cleared.size() + 2 * plain.size() + deleted.size() + map.size());
    int done = 0;
    const QString system = QStringLiteral("GRUPPENSYSTEM");
    const QString systemType = QStringLiteral("GRUPPENSYSTEMType");
    const QString added = QStringLiteral("new");
    const QString removed = QStringLiteral("delete");
    if (!cleared.isEmpty()) {
        // Details are loaded before the rows are written and recorded, so a failed read returns
        // with none of this list written.
        if (!loadDetails(cleared, false))
            return false;
        writeRowsInBatches(writer, system, systemType, cleared, added, done, total, progress);
        addPublishedGroupSystemEntries(cleared, groupSystemId, added, job);
    }
    if (!plain.isEmpty()) {
        if (!loadDetails(plain, true))
            return false;
        // The first of the two counts for plain entries. In the example done goes from 10 to 110
        // here and reaches 210 once they are written.
        done += int(plain.size());
        if (progress)
            progress(done, total);
        writeRowsInBatches(writer, system, systemType, plain, added, done, total, progress);
        addPublishedGroupSystemEntries(plain, groupSystemId, added, job);
    }
    if (!deleted.isEmpty()) {
        if (!loadDetails(deleted, false))
            return false;
        writeRowsInBatches(writer, system, systemType, deleted, removed, done, total, progress);
        addPublishedGroupSystemEntries(deleted, groupSystemId, removed, job);
    }
    if (!mapRead)
        return false;

    QList<OrveloItem> newEntries;
    QList<OrveloItem> deletedEntries;
    const int mapDeleted = mapDef.fieldId(QStringLiteral("Deleted"));
    for (const OrveloItem &row : std::as_const(map)) {
        const QVariant value = row.value(mapDeleted);
        // An empty Deleted value is read as 0, so it is treated like a stored 0 and the entry goes
        // out as new.
        const int state = value.isNull() || !value.isValid() || value.toString().isEmpty() ? 0 : value.toInt();
        if (state == 0) {
            newEntries.append(row);
        } else if (state == 1) {
            deletedEntries.append(row);
            // The row goes into the delete list with its value 1, while a detached copy with the
            // value 2 is queued in the job. Nothing is stored in the table here.
            OrveloItem mark = row;
            mark.detach();
            mark.setValue(mapDeleted, 2);
            job.groupMapEntriesToMark.append(mark);
        } else if (!job.deltaExport && state > 1) {
            deletedEntries.append(row);
        }
    }
    const QString mapElement = QStringLiteral("ARTIKELGRUPPENMAP");
    const QString mapType = QStringLiteral("ARTIKELGRUPPENMAPType");
    writeRowsInBatches(writer, mapElement, mapType, newEntries, added, done, total, progress);
    addPublishedGroupMapEntries(newEntries, groupMapId, added, job);
    writeRowsInBatches(writer, mapElement, mapType, deletedEntries, removed, done, total, progress);
    addPublishedGroupMapEntries(deletedEntries, groupMapId, removed, job);
    // Map rows that went into neither list are part of total but were never added to done. This
    // last call brings the progress to its end regardless.
    if (progress)
        progress(total, total);
    if (m_timer)
        info(OV_WorkerInfo::StepFinished, 6, jobTime());
    return true;
}

// Writes the group export into a temporary file beside the target and hands its path over in
// job.pendingFile. The target itself is not touched here. Assortment and header are prepared
// first, so those failures return before any file exists.
bool OV_ExportProfileWorker::exportGroups(const QUuid &assortmentId, OV_PublishJob &job)
{
    Orvelo_Assortment assortment;
    if (!loadAssortment(assortmentId, assortment))
        return false;
    Orvelo_Header header;
    if (!createHeader(assortment, header))
        return false;
    setSender(assortment, header);

    const QFileInfo target(job.outputFile);
    // QTemporaryFile replaces the X characters, so groups.xml becomes something like
    // .groups.xml.Ab3dEf.part in the same directory.
    QTemporaryFile file(target.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + target.fileName()
                        + QStringLiteral(".XXXXXX.part"));
    // The file has to outlive this object when the export succeeds. Removing it in all other cases
    // is the job of the scope guard below.
    file.setAutoRemove(false);
    // The name is tested first, so an output path ending in a slash is refused without creating a
    // temporary file.
    if (target.fileName().isEmpty() || !file.open()) {
        reportError(OV_Error(tr("Can not open file : %1  for writing").arg(job.outputFile), QString(),
                             OV_Error::WorkerErrorCode));
        return false;
    }
    // Read after open, because the final name exists only from then on.
    const QString temporary = file.fileName();
    // Runs on each return below until it is dismissed. It closes the file first because an open
    // file cannot be removed on every platform.
    auto removeFile = qScopeGuard([&file, &temporary] {
        file.close();
        QFile::remove(temporary);
    });
    emit sendLabelText(tr("Writing groups..."));
    emit itemsToProcess(1000);
    emit itemsProcessed(0);

    Orveloxml_StreamWriter writer;
    writer.setArticleMode(m_mode);
    writer.schema = writerSchema();
    writer.setDevice(&file);
    writer.writeStart(header);
    warnAboutHeader(header, job);
    // The job may already hold entries, so the sizes are noted here and only the growth is counted
    // later. With 40 entries before and 55 after, 15 belong to this export.
    const qsizetype systemBefore = job.publishedGroupSystemEntries.size();
    const qsizetype mapBefore = job.publishedGroupMapEntries.size();
    // The whole bar, and the label with the count when the bar moves.
    int lastValue = 0;
    const Progress progress = [this, &lastValue](int done, int total) {
        // Scales to thousandths and stops at 999, as 1000 is sent only at the very end. 50 of 235
        // gives 212, and 235 of 235 gives 999. A total of zero gives 0 and avoids a division by
        // zero.
        const int value = total >= 1 ? qMin(qMin(qMax(done, 0), total) * 1000 / total, 999) : 0;
        // Many batches can fall on the same thousandth, and those emit no signals. lastValue
        // starts at 0 to match the value emitted before writing began.
        if (value == lastValue)
            return;
        lastValue = value;
        emit itemsProcessed(value);
        emit sendLabelText(tr("Writing groups...\n%1 of %2 entries").arg(qMin(done, total)).arg(total));
    };
    const int errorsBefore = m_errorCount;
    // The error count is compared after writeGroupMaps has run, so an error that was only
    // reported, without a false result, also makes the export fail.
    bool ok = writeGroupMaps(assortmentId, job, writer, progress) && m_errorCount == errorsBefore;
    writer.writeEnd();
    // The call stands left of && so that refused values are reported even when ok is already
    // false.
    ok = reportRefusedValues(writer, job.outputFile) && ok;
    syncFile(file);
    job.groupEntryCount = int(job.publishedGroupSystemEntries.size() - systemBefore
                              + job.publishedGroupMapEntries.size() - mapBefore);
    // Checked after writeEnd and syncFile, so errors from the last writes are seen as well. With
    // ok already false this message is left out.
    if (ok && (writer.hasError() || file.error() != QFileDevice::NoError)) {
        reportError(OV_Error(writer.hasError() ? writer.errorText() : writeFailureText(file, job.outputFile), job.outputFile,
                             OV_Error::WorkerErrorCode));
        emit itemsProcessed(1000);
        return false;
    }
    // With no entries counted the result can still be true, but pendingFile stays unset and the
    // guard removes the temporary file.
    if (ok && job.groupEntryCount > 0) {
        file.close();
        job.pendingFile = temporary;
        // Dismissed only after the path has been handed over. From here on the file belongs to
        // whoever processes the job.
        removeFile.dismiss();
    }
    emit itemsProcessed(1000);
    return ok;
}
