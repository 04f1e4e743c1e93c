/*
 * Finds and deletes attribute values that do not belong to the class of their classification, in
 * three steps that hand data on through members. readClassifications() returns the classification
 * rows by article and collects the distinct groups of each system; readClassProperties() turns
 * those groups into lists of property codes; deleteForeignProperties() compares the stored values
 * with these lists. The steps must run in this order, on a connection set beforehand. A class
 * without a list is left alone, so a failed dictionary lookup never leads to a delete.
 */
#include "datastate/OV_AsyncPropertiesCleanupWorker.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ClassSystem.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <algorithm>
#include <memory>

namespace {

// Id column of the class-system dictionary tables.
constexpr int dictionaryIdField = 10306;

// A copy of the table object of a table known from the data definitions,
// bound to the connection; none when the table is not defined.
std::unique_ptr<Orvelo_DB_Object<OrveloItem>> tableObject(const QString &name, const Orvelo_DB_Connection &connection)
{
    // The registered object is shared through the manager, so a clone is bound to the connection
    // and the registered one stays as it is.
    Orvelo_DB_BaseObject *registered = OV_DataObjectManager::instance()->getDbObject(name);
    if (!registered)
        return nullptr;
    std::unique_ptr<Orvelo_DB_Object<OrveloItem>> typed = OV_TableObjectFactory::itemTableOf(registered->clone());
    if (typed)
        typed->setConnection(connection);
    return typed;
}

QString rowText(const QUuid &articleId, const QString &system, const QString &groupId, const QString &attribute)
{
    return QStringLiteral("ArticleId: ") + articleId.toString() + QStringLiteral(" Classification: ") + system
           + QStringLiteral(" Group: ") + groupId + QStringLiteral(" Attribute: ") + attribute;
}

} // namespace

// Stays one below the server's limit, and never above idChunk: a limit of 999 gives 998, a limit
// of 40000 gives 10000. A limit of 1 or less counts as no usable limit and gives idChunk.
int OV_AsyncPropertiesCleanupWorker::idsPerSelect() const
{
    // A server that binds fewer values gets smaller selects.
    const int limit = OV_SqlDialect::dialect(m_connection.dialectKind()).maxBoundValues();
    return limit > 1 ? std::min(idChunk, limit - 1) : idChunk;
}

// Both early exits emit error() and skip finished(). A failed delete still ends in finished(),
// with the success list empty and the reasons in the error list.
void OV_AsyncPropertiesCleanupWorker::cleanUp()
{
    emit setLabel(tr("Reading classification systems..."));
    const ArticleClassifications classifications = readClassifications();
    if (classifications.isEmpty()) {
        emit error(tr("No classifications found"));
        return;
    }
    emit setLabel(tr("Reading classification Properties..."));
    readClassProperties();
    if (m_classProperties.isEmpty()) {
        emit error(tr("No classification properties found"));
        return;
    }
    emit setLabel(tr("Deleting classification foreign properties..."));
    deleteForeignProperties(classifications);
    emit finished(m_successes, m_errors);
}

OV_AsyncPropertiesCleanupWorker::ArticleClassifications OV_AsyncPropertiesCleanupWorker::readClassifications()
{
    ArticleClassifications result;
    m_classificationSelects = 0;
    // A null assortment gives an empty result, which cleanUp() reports as no classifications
    // found.
    if (m_assortmentId.isNull())
        return result;
    m_classGroups.clear();
    Orvelo_Artikel_Db_Object articles;
    articles.setConnection(m_connection);
    QList<Orvelo_Artikel> rows;
    articles.selectColumns(rows, {QStringLiteral("Id")}, {QVariant(m_assortmentId)},
                           Orvelo_Artikel_Db_Object::WhereAssortment);
    if (rows.isEmpty())
        return result;
    QVariantList ids;
    ids.reserve(rows.size());
    for (const Orvelo_Artikel &row : std::as_const(rows))
        ids.append(QVariant(row.id()));
    const auto table = tableObject(QStringLiteral("Classification"), m_connection);
    if (!table)
        return result;
    const OV_TableDef def = table->tableDef();
    const int idField = def.fieldId(QStringLiteral("Id"));
    const int articleField = def.fieldId(QStringLiteral("ArticleId"));
    const int systemField = def.fieldId(QStringLiteral("System"));
    const int groupField = def.fieldId(QStringLiteral("GroupId"));
    const int chunk = idsPerSelect();
    QList<OrveloItem> found;
    // With 25000 ids and a chunk of 10000 this runs three selects, of 10000, 10000 and 5000 ids;
    // mid() shortens the last part. The rows are read only after the loop, so it relies on
    // selectByValues() adding to found.
    for (qsizetype from = 0; from < ids.size(); from += chunk) {
        const QVariantList part = ids.mid(from, chunk);
        table->selectByValues(found, {{QStringLiteral("ArticleId"), part}}, int(part.size()), -1);
        ++m_classificationSelects;
    }
    for (const OrveloItem &row : std::as_const(found)) {
        const QUuid articleId = OV_SqlDialect::variantToUuid(row.value(articleField));
        if (articleId.isNull())
            continue;
        const QString system = row.value(systemField).toString();
        const QString groupId = row.value(groupField).toString();
        result[articleId].append({OV_SqlDialect::variantToUuid(row.value(idField)), groupId, system});
        // Keeps each group once per system, so a class shared by 500 articles is looked up in the
        // dictionary once and not 500 times.
        QList<QString> &groups = m_classGroups[system];
        if (!groups.contains(groupId))
            groups.append(groupId);
    }
    return result;
}

// Groups without codes get no entry on purpose. With an empty list stored instead,
// deleteForeignProperties() would find no attribute in it and delete all values of that class.
void OV_AsyncPropertiesCleanupWorker::readClassProperties()
{
    m_classProperties.clear();
    for (auto it = m_classGroups.cbegin(); it != m_classGroups.cend(); ++it) {
        for (const QString &groupId : it.value()) {
            const QList<QString> codes = classPropertyCodes(it.key(), groupId);
            if (!codes.isEmpty())
                m_classProperties[it.key()].insert(groupId, codes);
        }
    }
}

// Resolves in three selects: system name to system id, system id and group code to class id, then
// both ids to the property codes. Where several rows match a name or code, the first one counts. A
// step that finds nothing returns an empty list, which keeps the values of that class.
QList<QString> OV_AsyncPropertiesCleanupWorker::classPropertyCodes(const QString &systemName, const QString &groupId)
{
    QList<QString> codes;
    if (systemName.isEmpty() || groupId.isEmpty())
        return codes;
    OV_ClassSystem_Db_Object systems;
    systems.setUseEclassDatabase(true);
    systems.setConnection(m_connection);
    const QList<OV_ClassSystem> systemRows = systems.select({systemName}, OV_ClassSystem_Db_Object::ByName);
    if (systemRows.isEmpty())
        return codes;
    const QUuid systemId = OV_SqlDialect::variantToUuid(systemRows.first().value(dictionaryIdField));
    if (systemId.isNull())
        return codes;
    OV_ClassSystemClasses_Db_Object classes;
    classes.setUseEclassDatabase(true);
    classes.setConnection(m_connection);
    const QList<OrveloItem> classRows = classes.select({QVariant(systemId), groupId}, 3);
    if (classRows.isEmpty())
        return codes;
    const QUuid classId = OV_SqlDialect::variantToUuid(classRows.first().value(dictionaryIdField));
    if (classId.isNull())
        return codes;
    OV_ClassSystemClassesXProperties links;
    links.setUseEclassDatabase(true);
    links.setConnection(m_connection);
    for (const OrveloItem &row : links.select({QVariant(systemId), QVariant(classId)}, 4))
        codes.append(row.value(OV_ClassSystemClassesXProperties::propertyCodeFieldId).toString());
    return codes;
}

// Walks the classifications of all articles and deletes the rows whose attribute is missing from
// the list of their class. Results go to m_successes and m_errors, which are cleared first, so a
// repeated call does not mix two runs.
void OV_AsyncPropertiesCleanupWorker::deleteForeignProperties(const ArticleClassifications &classifications)
{
    m_successes.clear();
    m_errors.clear();
    const auto table = tableObject(QStringLiteral("ClassificationAttributes"), m_connection);
    if (!table) {
        m_errors.append(tr("The table ClassificationAttributes is not defined."));
        return;
    }
    const int attributeField = table->tableDef().fieldId(QStringLiteral("AttributeId"));
    // Opened before the first delete, so that all deletes of the loop share one transaction; both
    // ways out below end it explicitly.
    OV_TransactionScope scope(m_connection);
    // What the run deleted goes back when a later delete fails.
    const auto rollBack = [this](const QString &reason) {
        // Turns the successes into errors and then empties them, so no row is listed as deleted
        // after its delete was undone.
        for (const QString &text : std::as_const(m_successes))
            m_errors.append(text + QStringLiteral(" Error: ") + reason);
        m_successes.clear();
    };
    for (auto article = classifications.cbegin(); article != classifications.cend(); ++article) {
        for (const ClassificationEntry &entry : article.value()) {
            // No entry means that the class is unknown or has no properties, so its values are
            // skipped.
            const auto system = m_classProperties.constFind(entry.system);
            if (system == m_classProperties.cend())
                continue;
            const auto group = system->constFind(entry.groupId);
            if (group == system->cend())
                continue;
            // Selects by the classification row and not by the article: an article classified in
            // two systems has the values of each classification checked against that
            // classification's own class.
            const QList<OrveloItem> rows = table->selectByValues({{QStringLiteral("InternalClassId"), {QVariant(entry.id)}}},
                                                                 1, -1);
            for (const OrveloItem &row : rows) {
                const QString attribute = row.value(attributeField).toString();
                // With the codes A1 and A2 in the list, a row with A1 stays and a row with A3 is
                // deleted. The comparison is exact, including case.
                if (group->contains(attribute))
                    continue;
                const QString text = rowText(article.key(), entry.system, entry.groupId, attribute);
                if (!table->deleteRecords(row, -1)) {
                    // Read before the transaction ends, so that the rollback cannot replace the
                    // message.
                    const QString failure = table->lastError();
                    scope.fail();
                    scope.end();
                    rollBack(tr("not deleted, the clean-up was rolled back"));
                    // The failed row was not yet among the successes, so it is added here, in
                    // front. If the third delete fails, the list holds that row with the
                    // database's message, then the two rolled-back rows.
                    m_errors.prepend(text + QStringLiteral(" Error: ") + failure);
                    return;
                }
                m_successes.append(text);
            }
        }
    }
    // The deletes count only once the transaction has ended well. If that fails, all rows noted so
    // far move to the errors with the scope's message.
    if (!scope.end())
        rollBack(scope.lastError());
}
