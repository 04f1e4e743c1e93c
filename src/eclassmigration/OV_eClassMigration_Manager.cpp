/*
 * Loads the articles of a class migration with their classifications, attributes and values, and
 * keeps the job ticket that records how far the run has come. The loads build on each other:
 * article ids select classifications, whose ids select attributes, whose ids select values; the
 * results are grouped by parent id in the shared data object d. setRunReleases fixes the releases
 * of a run before tickets are written, since these take their version names from it. Errors leave
 * through failed, which logs, signals and returns false. The runnable at the end does the first
 * loads and relays the manager's signals.
 */
#include "eclassmigration/OV_eClassMigration_Manager.h"

#include "core/OV_TextLength.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemDataTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemUnits_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "eclassmigration/OV_eClassMigration_Batches.h"
#include "eclassmigration/OV_eClassMigration_Log.h"
#include "eclassmigration/OV_eClassMigration_Run.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"

#include <QDateTime>
#include <QMetaType>

#include <algorithm>

namespace {

// Read from unit, data type, class and property rows alike, so this one constant serves only as
// long as those tables number their id field the same way.
constexpr int dictionaryIdField = 10306;
constexpr int propertyCodeField = 10309;
constexpr int relationValueIdField = 10310;

QUuid uuidOf(const QVariant &value)
{
    return OV_SqlDialect::variantToUuid(value);
}

// The batch helper and the key selects take QVariantList, so ids are wrapped here in their given
// order, duplicates included.
QVariantList uuidList(const QList<QUuid> &ids)
{
    QVariantList list;
    list.reserve(ids.size());
    for (const QUuid &id : ids)
        list.append(QVariant::fromValue(id));
    return list;
}

// An article with the fields later steps read: the jobs' EAN,
// ARTIKELNUMMERHST and TEXT1, the pages' EAN and TEXT1.
Orvelo_Artikel keptFields(const Orvelo_Artikel &article)
{
    constexpr int articleNumberField = 10330;
    constexpr int text1Field = 10345;
    Orvelo_Artikel kept;
    // Whatever is not copied here reads as unset from d->articles and from the sendArticles
    // signal. A step that needs a further article field has to add it to this list.
    for (const int field : {Orvelo_Artikel::idFieldId(), Orvelo_Artikel::eanFieldId(), articleNumberField, text1Field})
        kept.setValue(field, article.value(field));
    return kept;
}

QDateTime nowToSeconds()
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

} // namespace

// QHash needs equal items to have equal hashes, so keyHash must give the same result for two items
// that isEqual in operator== accepts. Change the two together.
size_t qHash(const OrveloItem &item, size_t seed)
{
    return size_t(item.keyHash()) ^ seed;
}

bool operator==(const OrveloItem &a, const OrveloItem &b)
{
    return a.isEqual(b);
}

// ---- shared state ----

OV_eClassMigration_ManagerData::OV_eClassMigration_ManagerData()
{
    // Starting names for the releases, usable before the database has been read. loadReleases and
    // setRunReleases later insert the names found there: the name under a number is replaced,
    // while a differing name becomes a further key in versionNumbers beside the one given here.
    const QList<std::pair<QString, int>> releases{{QStringLiteral("eClass 6.2"), 6},  {QStringLiteral("eClass 7.1"), 7},
                                                  {QStringLiteral("eClass 8.1"), 8},  {QStringLiteral("eClass 9.1"), 9},
                                                  {QStringLiteral("eClass 10.1"), 10}, {QStringLiteral("eClass 11.1"), 11}};
    for (const auto &[name, number] : releases) {
        versionNumbers.insert(name, number);
        versionNames.insert(number, name);
    }
    logFiles = OV_eClassMigration_Log::levelFiles();
}

// Clears what belongs to a single run and leaves the articles, classifications, units, data types
// and the job ticket in place. Because systemsByVersion and targetVersionNames are emptied too,
// setRunReleases has to be called after this, or markStepDone finds no following release.
// articleIds must also be set again before classifications are loaded.
void OV_eClassMigration_ManagerData::resetRun()
{
    articleIds.clear();
    targetVersionNames.clear();
    systemsByVersion.clear();
    propertiesByCode.clear();
    sourceClassIds.clear();
    targetClassIds.clear();
    sourceClassificationsBySystem.clear();
    sourceRowsByNewClassification.clear();
    classRows.clear();
}

// ---- manager ----

OV_eClassMigration_Manager::OV_eClassMigration_Manager()
    : d(new OV_eClassMigration_ManagerData)
{
    // The texts are translated once, when the manager is constructed, so a translator installed
    // later does not change them.
    statusTexts = {{OV_eClassMigration::TicketStarted, tr("Started")},
                   {OV_eClassMigration::TicketFinished, tr("Finished")},
                   {OV_eClassMigration::TicketInProgress, tr("In Progress")},
                   {OV_eClassMigration::TicketClassWizard, tr("Class Wizard")},
                   {OV_eClassMigration::TicketAttributeWizard, tr("Attribute Wizard")}};
    jobTicketDef = OV_eClassMigration::dataDef(OV_eClassMigration::ticketDefName());
    jobDef = OV_eClassMigration::dataDef(OV_eClassMigration::jobDefName());
    // Registered by name so that signals carrying these lists can also be delivered through queued
    // connections, where Qt has to copy the arguments.
    qRegisterMetaType<QList<Orvelo_Artikel>>("QList<Orvelo_Artikel>");
    qRegisterMetaType<QList<OrveloItem>>("QList<OrveloItem>");
    qRegisterMetaType<QList<OV_ClassMigration_Item>>("QList<OV_ClassMigration_Item>");
}

OV_eClassMigration_Manager *OV_eClassMigration_Manager::instance()
{
    static OV_eClassMigration_Manager *const manager = new OV_eClassMigration_Manager();
    return manager;
}

void OV_eClassMigration_Manager::cancel()
{
    // Sets the flag and returns at once, without waiting for a running load. resetState clears the
    // flag again.
    cancelled = true;
}

// Always returns false, so a caller can report and leave with a single return statement. The log
// line depends on the logger's level, but the signal is emitted in any case.
bool OV_eClassMigration_Manager::failed(const QString &message)
{
    OV_eClassMigration_Log::info(message);
    emit sendError(message);
    return false;
}

// ---- releases ----

int OV_eClassMigration_Manager::releaseNumber(const QString &version)
{
    bool ok = false;
    // Only the part before the first dot counts: " 10.1 " gives 10 and "9" gives 9. Empty text,
    // letters, zero and negative numbers give 0, which callers treat as no release.
    const int number = version.trimmed().section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return ok && number > 0 ? number : 0;
}

QMap<int, OV_ClassSystem> OV_eClassMigration_Manager::loadReleases(OV_eClassMigration_Tables &tables)
{
    QMap<int, OV_ClassSystem> releases;
    QList<OV_ClassSystem> rows;
    OV_ClassSystem_Db_Object *systems = tables.classSystems();
    // A failed select returns an empty map, the same result as a table without eClass rows; the
    // difference shows in the error signal.
    if (!systems->select(rows, {})) {
        failed(tr("DB error while selecting the class systems:\n%1").arg(systems->lastError()));
        return releases;
    }
    for (const OV_ClassSystem &row : std::as_const(rows)) {
        if (row.system().trimmed().compare(QLatin1String("eClass"), Qt::CaseInsensitive) != 0)
            continue;
        const int number = releaseNumber(row.version());
        if (number == 0)
            continue;
        const auto it = releases.constFind(number);
        // Keeps one row per main number, the one with the highest version. With 9.0 and 9.1 in the
        // table, 9.1 stays under 9 whichever comes first; of two equal versions the first one read
        // stays.
        if (it != releases.constEnd() && it.value().version().toDouble() >= row.version().toDouble())
            continue;
        releases.insert(number, row);
    }
    // Runs after the selection above, so names of rows that lost to a higher version do not enter
    // the shared tables.
    for (auto it = releases.cbegin(); it != releases.cend(); ++it) {
        d->versionNumbers.insert(it.value().name(), it.key());
        d->versionNames.insert(it.key(), it.value().name());
    }
    return releases;
}

QMap<int, OV_ClassSystem> OV_eClassMigration_Manager::loadReleases()
{
    // The overloads without a tables argument build their own set for a single call. Code that
    // makes several calls in a row, or needs them on one connection, passes its own object
    // instead.
    OV_eClassMigration_Tables tables;
    return loadReleases(tables);
}

bool OV_eClassMigration_Manager::setRunReleases(const QMap<int, OV_ClassSystem> &releases, int source, int target)
{
    if (source >= target)
        return false;
    // Every release between source and target must be present, not just the two ends: a run from 6
    // to 9 needs 6, 7, 8 and 9. Both checks come before the first change to d, so a false result
    // leaves the former run settings untouched.
    for (int n = source; n <= target; ++n) {
        if (!releases.contains(n))
            return false;
    }
    d->systemIds.clear();
    d->systemsByVersion.clear();
    d->targetVersionNames.clear();
    for (int n = source; n <= target; ++n) {
        const OV_ClassSystem &row = releases[n];
        d->systemIds.insert(n, row.id());
        d->systemsByVersion.insert(n, row);
        d->versionNumbers.insert(row.name(), n);
        d->versionNames.insert(n, row.name());
        // The source is not a target of any step. For a run from 6 to 9 the list holds the names
        // of 7, 8 and 9, in ascending order.
        if (n > source)
            d->targetVersionNames.append(row.name());
    }
    // sourceSystem stays at the start of the run, whereas markStepDone moves sourceSystemName
    // forward with each finished step.
    d->sourceSystem = releases[source];
    d->sourceSystemName = releases[source].name();
    d->targetSystemName = releases[target].name();
    return true;
}

// ---- loads ----

bool OV_eClassMigration_Manager::selectInBatches(OV_DynamicDbObject &table, const QString &column,
                                                 const QVariantList &values, QList<OrveloItem> &out, int *statements)
{
    const QList<QVariantList> parts = OV_eClassMigration::batches(values, OV_eClassMigration::keysPerBatch(table));
    for (const QVariantList &part : parts) {
        // Counted before the select, so a failing statement is included in the number.
        if (statements)
            ++*statements;
        // Stops at the first failing batch. out may then hold rows of earlier batches, so a caller
        // must not use it after false; the load methods here return before they store anything
        // from it.
        if (!table.selectByValues(out, {{column, part}}, int(part.size()), -1))
            return false;
    }
    return true;
}

bool OV_eClassMigration_Manager::loadArticles(const QList<QUuid> &ids, OV_eClassMigration_Tables &tables)
{
    // Emptied before the select, so after a failed load no articles of an earlier selection
    // remain.
    d->articles.clear();
    Orvelo_Artikel_Db_Object *table = tables.articles();
    const QList<QVariantList> parts = OV_eClassMigration::batches(uuidList(ids), OV_eClassMigration::keysPerBatch(*table));
    QList<Orvelo_Artikel> found;
    OV_eClassMigration_Log::info(QStringLiteral("Loading %1 articles from DB.").arg(ids.size()));
    for (const QVariantList &part : parts) {
        QList<Orvelo_Artikel> rows;
        if (!table->selectByValues(rows, {{QStringLiteral("Id"), part}}, int(part.size()),
                                   Orvelo_Artikel_Db_Object::WhereId))
            return failed(tr("DB error while selecting the articles:\n%1").arg(table->lastError()));
        // Each batch is cut down to the kept fields before the next one is read, so full article
        // rows are held for one batch at a time.
        for (const Orvelo_Artikel &article : std::as_const(rows))
            found.append(keptFields(article));
    }
    // The shared table is filled only after all batches have succeeded, and sendArticles follows
    // it. Receivers therefore get the complete selection or, on an error, no articles at all.
    for (const Orvelo_Artikel &article : std::as_const(found))
        d->articles.insert(article.id(), article);
    emit sendArticles(found);
    return true;
}

bool OV_eClassMigration_Manager::loadArticles(const QList<QUuid> &ids)
{
    OV_eClassMigration_Tables tables;
    return loadArticles(ids, tables);
}

bool OV_eClassMigration_Manager::loadData(OV_eClassMigration_Tables &tables)
{
    // The order is fixed: loadAttributes reads the classificationIds gathered here, and loadValues
    // reads the attributeIds gathered by loadAttributes. The 3 is the total for the progress
    // display; step 1 is reported inside this call, steps 2 and 3 below.
    if (!loadDataUpToClassifications(tables, 3))
        return false;
    if (!loadAttributes(tables))
        return false;
    emit itemsProcessed(2);
    if (!loadValues(tables))
        return false;
    emit itemsProcessed(3);
    return true;
}

bool OV_eClassMigration_Manager::loadClassificationData(OV_eClassMigration_Tables &tables)
{
    // This path stops at the classifications, so attributes and values of an earlier load have to
    // go; otherwise they would stay beside classifications they were not loaded for.
    // loadAttributesOf can fetch them afterwards for chosen classifications.
    d->attributesByClassification.clear();
    d->valuesByAttribute.clear();
    return loadDataUpToClassifications(tables, 1);
}

bool OV_eClassMigration_Manager::loadDataUpToClassifications(OV_eClassMigration_Tables &tables, int steps)
{
    // Both id lists are emptied before the first select, so a load that fails further down leaves
    // no old ids for a later attribute or value load.
    classificationIds.clear();
    attributeIds.clear();
    emit sendLabelMessage(tr("Loading data..."));
    emit itemsToProcess(steps);
    emit itemsProcessed(0);
    // Units and data types are read when their tables are empty and then kept over later loads.
    // resetState replaces the data object, so the next load reads them again.
    if (d->units.isEmpty() && !loadUnits(tables))
        return false;
    if (d->dataTypes.isEmpty() && !loadDataTypes(tables))
        return false;
    if (!loadClassifications(tables))
        return false;
    emit itemsProcessed(1);
    return true;
}

bool OV_eClassMigration_Manager::loadAttributesOf(const QVariantList &classifications, OV_eClassMigration_Tables &tables)
{
    // readAttributes has to run first because it fills attributeIds, and readValues is skipped if
    // it fails. Both replace the stored tables, so afterwards only the attributes and values of
    // the given classifications are held.
    return readAttributes(classifications, tables) && readValues(attributeIds, tables);
}

bool OV_eClassMigration_Manager::loadData()
{
    OV_eClassMigration_Tables tables;
    return loadData(tables);
}

bool OV_eClassMigration_Manager::loadClassifications(OV_eClassMigration_Tables &tables)
{
    OV_DynamicDbObject *table = tables.classifications();
    const OV_DataDef def = OV_eClassMigration::dataDef(OV_eClassMigration::classificationDefName());
    QList<OrveloItem> rows;
    OV_eClassMigration_Log::info(
        QStringLiteral("Loading classifications for %1 articles from DB.").arg(d->articleIds.size()));
    // Works on d->articleIds, not on the loaded articles, so the ids have to be set beforehand. A
    // missing table counts as a failure too and is reported with an empty error text.
    const bool ok = table && selectInBatches(*table, QStringLiteral("ArticleId"), uuidList(d->articleIds), rows);
    if (!ok)
        return failed(tr("DB error while selecting the classifications:\n %1").arg(table ? table->lastError() : QString()));
    OV_eClassMigration_Log::info(QStringLiteral("Found %1 classifications.").arg(rows.size()));
    // The stored tables are replaced only once the select has succeeded.
    classificationIds.clear();
    d->classifications.clear();
    d->alreadyMigrated.clear();
    // Field numbers are looked up by column name once, before the loop, rather than again for each
    // row.
    const int articleField = OV_eClassMigration::fieldId(def, QStringLiteral("ArticleId"));
    const int idField = OV_eClassMigration::fieldId(def, QStringLiteral("Id"));
    const int statusField = OV_eClassMigration::fieldId(def, QStringLiteral("MigrationStatus"));
    for (const OrveloItem &row : std::as_const(rows)) {
        const QUuid articleId = uuidOf(row.value(articleField));
        const QUuid id = uuidOf(row.value(idField));
        // A migrated row is marked here but still goes into classifications and classificationIds,
        // so its attributes are loaded as well. With migrateMigrated on, no row is marked.
        if (OV_eClassMigration::isMigrated(row.value(statusField)) && !d->migrateMigrated)
            d->alreadyMigrated[articleId].insert(id);
        classificationIds.append(QVariant::fromValue(id));
        d->classifications[articleId].insert(id, row);
    }
    return true;
}

bool OV_eClassMigration_Manager::loadAttributes(OV_eClassMigration_Tables &tables)
{
    return readAttributes(classificationIds, tables);
}

// Takes the ids as an argument so that a full load and a load for chosen classifications share it.
// It replaces attributeIds and the grouped attributes, and leaves both as they were if the select
// fails.
bool OV_eClassMigration_Manager::readAttributes(const QVariantList &classifications, OV_eClassMigration_Tables &tables)
{
    OV_DynamicDbObject *table = tables.attributes();
    const OV_DataDef def = OV_eClassMigration::dataDef(OV_eClassMigration::attributeDefName());
    QList<OrveloItem> rows;
    if (!table || !selectInBatches(*table, QStringLiteral("InternalClassId"), classifications, rows))
        return failed(tr("DB error while selecting the attributes:\n %1").arg(table ? table->lastError() : QString()));
    OV_eClassMigration_Log::info(QStringLiteral("Found %1 attributes.").arg(rows.size()));
    attributeIds.clear();
    d->attributesByClassification.clear();
    const int idField = OV_eClassMigration::fieldId(def, QStringLiteral("Id"));
    const int masterField = OV_eClassMigration::fieldId(def, QStringLiteral("InternalClassId"));
    for (const OrveloItem &row : std::as_const(rows)) {
        attributeIds.append(QVariant::fromValue(uuidOf(row.value(idField))));
        // Groups by the parent's id; operator[] creates the list for the first row of a
        // classification. A classification without attributes gets no entry, so readers must
        // expect a missing key.
        d->attributesByClassification[uuidOf(row.value(masterField))].append(row);
    }
    return true;
}

bool OV_eClassMigration_Manager::loadValues(OV_eClassMigration_Tables &tables)
{
    return readValues(attributeIds, tables);
}

// loadValues and loadAttributesOf pass the member attributeIds by reference, so this method must
// not change that list while it still reads the argument.
bool OV_eClassMigration_Manager::readValues(const QVariantList &attributes, OV_eClassMigration_Tables &tables)
{
    OV_DynamicDbObject *table = tables.values();
    const OV_DataDef def = OV_eClassMigration::dataDef(OV_eClassMigration::valueDefName());
    // This comparison chooses the log text alone; the split itself is done in selectInBatches.
    if (attributes.size() <= OV_eClassMigration::maxKeysPerBatch)
        OV_eClassMigration_Log::info(QStringLiteral("Selecting %1 from the DB.").arg(attributes.size()));
    else
        OV_eClassMigration_Log::info(
            QStringLiteral("Found %1 attributes. The select for values will be split in 10000 steps").arg(attributes.size()));
    QList<OrveloItem> rows;
    if (!table || !selectInBatches(*table, QStringLiteral("InternalAttrId"), attributes, rows))
        return failed(tr("DB error while selecting the values:\n %1").arg(table ? table->lastError() : QString()));
    OV_eClassMigration_Log::info(QStringLiteral("Found %1 values").arg(rows.size()));
    d->valuesByAttribute.clear();
    const int masterField = OV_eClassMigration::fieldId(def, QStringLiteral("InternalAttrId"));
    for (const OrveloItem &row : std::as_const(rows))
        d->valuesByAttribute[uuidOf(row.value(masterField))].append(row);
    return true;
}

bool OV_eClassMigration_Manager::loadUnits(OV_eClassMigration_Tables &tables)
{
    QList<OrveloItem> rows;
    OV_ClassSystemUnits_Db_Object *table = tables.units();
    if (!table->select(rows, {}))
        return failed(tr("DB error while selecting the units:\n %1").arg(table->lastError()));
    // Keyed by the row's id for direct look-up. Nothing is cleared first, since the load steps
    // call this only while the table is empty.
    for (const OrveloItem &row : std::as_const(rows))
        d->units.insert(uuidOf(row.value(dictionaryIdField)), row);
    return true;
}

bool OV_eClassMigration_Manager::loadDataTypes(OV_eClassMigration_Tables &tables)
{
    QList<OrveloItem> rows;
    OV_ClassSystemDataTypes_Db_Object *table = tables.dataTypes();
    if (!table->select(rows, {}))
        return failed(tr("DB error while selecting the data types:\n %1").arg(table->lastError()));
    for (const OrveloItem &row : std::as_const(rows))
        d->dataTypes.insert(uuidOf(row.value(dictionaryIdField)), row);
    return true;
}

// ---- job tickets ----

bool OV_eClassMigration_Manager::createJobTicket(OV_eClassMigration_Tables &tables)
{
    // Without loaded articles there is nothing to record: no ticket is written and the call still
    // counts as a success.
    if (d->articles.isEmpty())
        return true;
    OV_DynamicDbObject *table = tables.tickets();
    if (!table)
        return failed(tr("Error while writing the job ticket:\n%1").arg(tables.opened().errorMessage()));
    QList<OrveloItem> existing;
    if (!table->select(existing, {}))
        return failed(tr("Error while writing the job ticket:\n%1").arg(table->lastError()));
    OrveloItem ticket(OV_eClassMigration::ticketDefName());
    ticket.setState(OrveloItem::StateNew, false);
    const QUuid id = QUuid::createUuid();
    ticket.setValue(QStringLiteral("Id"), QVariant::fromValue(id));
    // The number of tickets already in the table plus one, which is why all rows are read above: 4
    // existing tickets give 5.
    ticket.setValue(QStringLiteral("Sequence"), int(existing.size()) + 1);
    ticket.setValue(QStringLiteral("SourceVersion"), d->sourceSystemName);
    ticket.setValue(QStringLiteral("TargetVersion"), d->targetSystemName);
    // At the start the last edited version equals the source version. updateJobTicketStatus later
    // overwrites it as steps are finished.
    ticket.setValue(QStringLiteral("LastEditedVersion"), d->sourceSystemName);
    ticket.setValue(QStringLiteral("Created"), nowToSeconds());
    ticket.setValue(QStringLiteral("AssortmentId"), QVariant::fromValue(d->assortment.id()));
    ticket.setValue(QStringLiteral("Status"), int(OV_eClassMigration::TicketStarted));
    ticket.setValue(QStringLiteral("LastUpdated"), nowToSeconds());
    ticket.setValue(QStringLiteral("SelectedArticles"), int(d->articles.size()));
    // Kept so that the ticket in memory can be put back when the jobs or the end of the
    // transaction fail.
    const OrveloItem before = d->jobTicket;
    // The ticket, its jobs and the count update use this connection, so they succeed or fail as
    // one unit. The scope has to be opened before the first insert.
    OV_TransactionScope scope(tables.connection());
    if (!table->insertItem(ticket)) {
        scope.fail();
        return failed(tr("Error while writing the job ticket:\n%1").arg(table->lastError()));
    }
    // Must be set before createJobs, which changes d->jobTicket and writes it through writeTicket.
    // Up to here the old ticket is untouched, so a failed insert above needs no restore.
    d->jobTicket = ticket;
    if (!createJobs(id, tables)) {
        // createJobs has already reported its error, so this branch returns plain false instead of
        // calling failed a second time.
        scope.fail();
        scope.end();
        d->jobTicket = before;
        return false;
    }
    // Ending the transaction can fail even when all statements went through, so the new ticket
    // counts as valid only after this check.
    if (!scope.end()) {
        d->jobTicket = before;
        return failed(tr("Error while writing the job ticket:\n%1").arg(scope.lastError()));
    }
    // createJobs left the ticket marked as modified; it now matches the stored row.
    d->jobTicket.setState(OrveloItem::StateUnchanged, false);
    return true;
}

bool OV_eClassMigration_Manager::createJobTicket()
{
    OV_eClassMigration_Tables tables;
    return createJobTicket(tables);
}

bool OV_eClassMigration_Manager::createJobs(const QUuid &ticketId, OV_eClassMigration_Tables &tables)
{
    OV_DynamicDbObject *table = tables.jobs();
    if (!table)
        return failed(tr("Error while writing the jobs:\n%1").arg(tables.opened().errorMessage()));
    QList<QUuid> ids = d->articles.keys();
    // Sorting makes the order of the job rows depend on the ids alone, not on the order in which
    // the container returns its keys.
    std::sort(ids.begin(), ids.end());
    QList<OrveloItem> jobs;
    jobs.reserve(ids.size());
    for (const QUuid &articleId : std::as_const(ids)) {
        const Orvelo_Artikel &article = d->articles[articleId];
        OrveloItem job(OV_eClassMigration::jobDefName());
        job.setState(OrveloItem::StateNew, false);
        job.setValue(QStringLiteral("JobTicketId"), QVariant::fromValue(ticketId));
        job.setValue(QStringLiteral("ArticleId"), QVariant::fromValue(articleId));
        job.setValue(QStringLiteral("EAN"), article.ean());
        // This field and the text below are available because keptFields copies exactly these
        // numbers; the two places have to be changed together.
        job.setValue(QStringLiteral("Artikelnummer"), article.value(10330).toString());
        // The text is cut to 55 characters for the job row: from a text of 80 characters, the
        // first 55 remain.
        job.setValue(QStringLiteral("Text1"), OV_TextLength::leftCharacters(article.value(10345).toString(), 55));
        jobs.append(job);
    }
    if (!jobs.isEmpty() && !table->insertMulti(jobs))
        return failed(tr("Error while writing the jobs:\n%1").arg(table->lastError()));
    // The ticket row was inserted earlier in the same transaction, so it is marked as modified and
    // written as an update, now with the number of jobs.
    d->jobTicket.setState(OrveloItem::StateModified, false);
    d->jobTicket.setValue(QStringLiteral("SelectedArticles"), int(ids.size()));
    return writeTicket(tables);
}

bool OV_eClassMigration_Manager::writeTicket(OV_eClassMigration_Tables &tables)
{
    OV_DynamicDbObject *table = tables.tickets();
    if (!table)
        return failed(tr("Error while writing the job ticket:\n%1").arg(tables.opened().errorMessage()));
    if (!table->update(QList<OrveloItem>{d->jobTicket}, -1))
        return failed(tr("Error while writing the job ticket:\n%1").arg(table->lastError()));
    return true;
}

bool OV_eClassMigration_Manager::updateJobTicketStatus(int status, OV_eClassMigration_Tables &tables)
{
    d->jobTicket.setState(OrveloItem::StateModified, false);
    d->jobTicket.setValue(QStringLiteral("Status"), status);
    d->jobTicket.setValue(QStringLiteral("LastUpdated"), nowToSeconds());
    // Takes the current sourceSystemName, so a caller that has finished a step must move that name
    // first, as markStepDone does. The ticket in memory keeps the new values even if the write
    // fails.
    d->jobTicket.setValue(QStringLiteral("LastEditedVersion"), d->sourceSystemName);
    return writeTicket(tables);
}

bool OV_eClassMigration_Manager::updateJobTicketStatus(int status)
{
    OV_eClassMigration_Tables tables;
    return updateJobTicketStatus(status, tables);
}

bool OV_eClassMigration_Manager::markStepDone(int step, OV_eClassMigration_Tables &tables)
{
    // Moves the source name on to the release just reached. In a run from 7 to 9, finishing step 7
    // stores the name of release 8, and finishing step 8 that of release 9. For a number outside
    // the run, value returns an empty item and the name stays as it is.
    const OrveloItem next = d->systemsByVersion.value(step + 1);
    const QString name = next.value(OV_ClassSystem::FieldName).toString();
    if (!name.isEmpty())
        d->sourceSystemName = name;
    return updateJobTicketStatus(OV_eClassMigration::TicketInProgress, tables);
}

bool OV_eClassMigration_Manager::markStepDone(int step)
{
    OV_eClassMigration_Tables tables;
    return markStepDone(step, tables);
}

// ---- run state ----

QList<OV_ClassMigration_Item> OV_eClassMigration_Manager::classRowsForWizard(int step) const
{
    QList<OV_ClassMigration_Item> rows;
    // value gives an empty list for a step without rows, so an unknown step returns an empty
    // result and adds no entry. The order of the rows is kept.
    for (const OV_ClassMigration_Item &row : d->classRows.value(step)) {
        if (row.needsValueWizard)
            rows.append(row);
    }
    return rows;
}

void OV_eClassMigration_Manager::clearRuleCache()
{
    // The list of cached steps and the code tables are cleared together; a step still listed there
    // while its codes are gone would be out of line with them.
    d->cachedRuleSteps.clear();
    d->replacedTargetCodes.clear();
    d->replacedSourceIrdis.clear();
    d->replacedTargetIrdis.clear();
    d->sourceIrdis.clear();
    d->targetIrdis.clear();
    d->closedTargetCodes.clear();
    d->restTargetCodes.clear();
    d->newPropertyCodes.clear();
}

void OV_eClassMigration_Manager::resetState()
{
    // A fresh data object also drops the units, data types, ticket and the migrateMigrated choice,
    // and its constructor refills the default release names. Settings for the next run therefore
    // have to be made after this call.
    d = new OV_eClassMigration_ManagerData;
    cancelled = false;
    classificationIds.clear();
    attributeIds.clear();
}

void OV_eClassMigration_Manager::restoreState(const OV_eClassMigration_ManagerData &saved)
{
    // Works on a copy, so later changes by the manager do not reach saved. The cancel flag and the
    // two id lists belong to the manager itself and keep their current values.
    d = new OV_eClassMigration_ManagerData(saved);
}

void OV_eClassMigration_Manager::setMigrateMigrated(bool on)
{
    // Read while classifications are being loaded, so a change takes effect with the next load;
    // marks already set in alreadyMigrated stay.
    d->migrateMigrated = on;
}

// ---- class-system look-ups ----

OV_ClassSystem OV_eClassMigration_Manager::classSystem(const QString &name, OV_eClassMigration_Tables &tables)
{
    // An empty name and an unknown one both give a default object, which callers recognise by its
    // null id.
    if (name.isEmpty())
        return OV_ClassSystem();
    const QList<OV_ClassSystem> rows = tables.classSystems()->select({name}, OV_ClassSystem_Db_Object::ByName);
    return rows.isEmpty() ? OV_ClassSystem() : rows.first();
}

OV_ClassSystem OV_eClassMigration_Manager::classSystem(const QString &name)
{
    OV_eClassMigration_Tables tables;
    return classSystem(name, tables);
}

QList<OrveloItem> OV_eClassMigration_Manager::classesOfSystem(const QString &release, const QString &classCode,
                                                              OV_eClassMigration_Tables &tables)
{
    const OV_ClassSystem system = classSystem(release, tables);
    // Without this check an unknown release would lead to a class query with a null system id.
    if (system.id().isNull())
        return {};
    return tables.classes()->select({QVariant::fromValue(system.id()), classCode}, 3);
}

QList<OrveloItem> OV_eClassMigration_Manager::classesOfSystem(const QString &release, const QString &classCode)
{
    OV_eClassMigration_Tables tables;
    return classesOfSystem(release, classCode, tables);
}

QList<OV_ClassSystemProperty> OV_eClassMigration_Manager::propertiesOfClass(const QString &release,
                                                                            const QString &classCode,
                                                                            OV_eClassMigration_Tables &tables)
{
    const QList<OrveloItem> classes = classesOfSystem(release, classCode, tables);
    if (classes.isEmpty())
        return {};
    // If several classes come back for the code, the properties of the first one are used.
    return tables.properties()->select({QVariant::fromValue(uuidOf(classes.first().value(dictionaryIdField)))}, 9);
}

QList<OV_ClassSystemProperty> OV_eClassMigration_Manager::propertiesOfClass(const QString &release,
                                                                            const QString &classCode)
{
    OV_eClassMigration_Tables tables;
    return propertiesOfClass(release, classCode, tables);
}

OV_ClassSystemProperty OV_eClassMigration_Manager::propertyOfClass(const QString &release, const QString &classCode,
                                                                   const QString &propertyCode,
                                                                   OV_eClassMigration_Tables &tables)
{
    const QList<OV_ClassSystemProperty> properties = propertiesOfClass(release, classCode, tables);
    for (const OV_ClassSystemProperty &property : properties) {
        // The codes must match exactly, including case; the first match wins. Without a match the
        // default object below is returned, and valuesOfProperty detects it by its null id.
        if (property.value(propertyCodeField).toString() == propertyCode)
            return property;
    }
    return OV_ClassSystemProperty();
}

OV_ClassSystemProperty OV_eClassMigration_Manager::propertyOfClass(const QString &release, const QString &classCode,
                                                                   const QString &propertyCode)
{
    OV_eClassMigration_Tables tables;
    return propertyOfClass(release, classCode, propertyCode, tables);
}

QList<OV_ClassSystemValue> OV_eClassMigration_Manager::valuesOfProperty(const QString &release,
                                                                        const QString &classCode,
                                                                        const QString &propertyCode,
                                                                        OV_eClassMigration_Tables &tables)
{
    const OV_ClassSystemProperty property = propertyOfClass(release, classCode, propertyCode, tables);
    const QUuid propertyId = uuidOf(property.value(dictionaryIdField));
    if (propertyId.isNull())
        return {};
    // Values are looked for in two ways: first those attached directly to the property, then, if
    // there are none, those linked to it through the relation table.
    QList<OV_ClassSystemValue> values = tables.propertyValues()->select({QVariant::fromValue(propertyId)}, 7);
    if (!values.isEmpty())
        return values;
    // The relation is selected by system and property together, so the system id is taken from the
    // property row itself and not looked up again by release name.
    const QUuid systemId = uuidOf(property.value(10307));
    const QList<OV_ClassSystemCCxPRxVA> relations =
        tables.classPropertyValues()->select({QVariant::fromValue(systemId), QVariant::fromValue(propertyId)}, 3);
    QVariantList valueIds;
    for (const OV_ClassSystemCCxPRxVA &relation : relations)
        valueIds.append(QVariant::fromValue(uuidOf(relation.value(relationValueIdField))));
    if (valueIds.isEmpty())
        return {};
    OV_ClassSystemValue_Db_Object *table = tables.propertyValues();
    // values is still empty at this point, as the direct look-up found nothing, so the result
    // holds only linked values. The ids go in batches because a property may have more values than
    // one statement takes keys.
    for (const QVariantList &part : OV_eClassMigration::batches(valueIds, OV_eClassMigration::keysPerBatch(*table)))
        table->selectByValues(values, {{QStringLiteral("Id"), part}}, int(part.size()), 0);
    return values;
}

QList<OV_ClassSystemValue> OV_eClassMigration_Manager::valuesOfProperty(const QString &release,
                                                                        const QString &classCode,
                                                                        const QString &propertyCode)
{
    OV_eClassMigration_Tables tables;
    return valuesOfProperty(release, classCode, propertyCode, tables);
}

// ---- load runnable ----

OV_eClassMigration_Manager_Async::OV_eClassMigration_Manager_Async(const QList<QUuid> &ids)
    : articleIds(ids)
{
}

OV_eClassMigration_Manager_Async::~OV_eClassMigration_Manager_Async() = default;

void OV_eClassMigration_Manager_Async::cancel()
{
    // The signal reaches the manager through the connection made in run, so it sets the cancel
    // flag only between that connect and the disconnect at the end.
    emit canceled();
}

void OV_eClassMigration_Manager_Async::run()
{
    OV_eClassMigration_Manager *manager = OV_eClassMigration_Manager::instance();
    // Direct connections run the receiver in the emitting thread at once, so neither cancelling
    // nor progress waits for an event loop. The handles are kept because the manager lives as long
    // as the process and would otherwise go on relaying to this object after the load.
    const QList<QMetaObject::Connection> links{
        connect(this, &OV_eClassMigration_Manager_Async::canceled, manager, &OV_eClassMigration_Manager::cancel,
                Qt::DirectConnection),
        connect(manager, &OV_eClassMigration_Manager::itemsProcessed, this,
                &OV_eClassMigration_Manager_Async::itemsProcessed, Qt::DirectConnection),
        connect(manager, &OV_eClassMigration_Manager::itemsToProcess, this,
                &OV_eClassMigration_Manager_Async::itemsToProcess, Qt::DirectConnection),
        connect(manager, &OV_eClassMigration_Manager::sendLabelMessage, this,
                &OV_eClassMigration_Manager_Async::sendLabelMessage, Qt::DirectConnection),
        connect(manager, &OV_eClassMigration_Manager::sendArticles, this,
                &OV_eClassMigration_Manager_Async::sendArticles, Qt::DirectConnection),
        connect(manager, &OV_eClassMigration_Manager::sendError, this, &OV_eClassMigration_Manager_Async::sendError,
                Qt::DirectConnection)};
    OV_eClassMigration_Run::withTables(m_run, [&](OV_eClassMigration_Tables &tables) {
        // A failure has already been sent through sendError, so leaving the lambda is enough. The
        // code after it still runs, and finished is emitted in that case too.
        if (!manager->loadArticles(articleIds, tables))
            return;
        // loadClassificationData selects by these ids, so they have to be stored first. They are
        // set only after the articles have loaded, which leaves the former ids in place on a
        // failure.
        manager->state().articleIds = articleIds;
        emit sendLabelMessage(tr("Loading classifications from articles..."));
        manager->loadClassificationData(tables);
    });
    // The links are removed before finished is emitted, so a load started in response to that
    // signal does not report through this object as well.
    for (const QMetaObject::Connection &link : links)
        disconnect(link);
    emit finished();
}
