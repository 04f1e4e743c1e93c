// The classification part of an export: readable names of the classes and
// attributes from the class-system dictionary, and the attributes a class
// does not define or that carry no value left out. The dictionary rows are
// read on the worker's own connection and kept for the worker's life, so
// an assortment of many articles with few classes reads each class once.

#include "export/OV_ExportProfileWorker.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ClassSystem.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_TableObjectOn.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"

#include <memory>

namespace {

// Passed to select as the number of the condition. The bound values must follow its order, system
// id first and then class code.
constexpr int ClassesBySystemAndCode = 3;
// Here the system id is bound first and then the class id, not the class code.
constexpr int PropertiesBySystemAndClass = 4;

QString text(const OrveloItem &item, const char *field)
{
    return item.value(QString::fromLatin1(field)).toString();
}

// Joins two parts into one cache key without a separator. This stays unambiguous because
// QUuid::toString always gives 38 characters, so the second part starts at the same position in
// each key.
QString classKey(const QUuid &first, const QString &second)
{
    return first.toString() + second;
}

} // namespace

// Looks a class system up by name and remembers the answer. An unknown name is remembered as a
// null id, so it costs one query however many entries carry it. Callers must test for null before
// using the id.
QUuid OV_ExportProfileWorker::classSystemIdOf(const QString &name)
{
    auto cached = m_classSystemsByName.constFind(name);
    if (cached == m_classSystemsByName.constEnd()) {
        const auto table = tableObjectOn<OV_ClassSystem_Db_Object>(m_connection);
        const QList<OV_ClassSystem> rows = table->select({name}, OV_ClassSystem_Db_Object::ByName);
        // insert returns the position of the new entry, so the return below serves both a hit and
        // a miss.
        cached = m_classSystemsByName.insert(name, rows.isEmpty() ? QUuid() : rows.first().id());
    }
    return cached.value();
}

// Finds a class by system and code through the cache. Without a matching row the default ClassRow
// is stored and returned, and callers recognise that case by its null id.
OV_ExportProfileWorker::ClassRow OV_ExportProfileWorker::classOf(const QUuid &systemId, const QString &code)
{
    const QString key = classKey(systemId, code);
    auto cached = m_classesByKey.constFind(key);
    if (cached == m_classesByKey.constEnd()) {
        const auto table = tableObjectOn<OV_ClassSystemClasses_Db_Object>(m_connection);
        QList<OrveloItem> rows;
        table->select(rows, {systemId, code}, ClassesBySystemAndCode);
        ClassRow found;
        if (!rows.isEmpty()) {
            const OV_TableDef def = table->tableDef();
            const OrveloItem &row = rows.first();
            found.id = OV_UuidValue::read(row.value(def.fieldId(QStringLiteral("Id"))));
            found.name = row.value(def.fieldId(QStringLiteral("Name"))).toString();
            // The translation field number is negative when there is no such field. The
            // translation then stays empty and the caller falls back to the name.
            if (OV_ClassSystemClasses_Db_Object::translationFieldId >= 0)
                found.translation = row.value(OV_ClassSystemClasses_Db_Object::translationFieldId).toString();
        }
        cached = m_classesByKey.insert(key, found);
    }
    return cached.value();
}

// Gives attribute code to attribute name for one class, cached under system id plus class id. A
// class without property rows is cached as an empty hash and not read again.
QHash<QString, QString> OV_ExportProfileWorker::propertyNamesOf(const QUuid &systemId, const QUuid &classId)
{
    const QString key = classKey(systemId, classId.toString());
    auto cached = m_propertyNamesByKey.constFind(key);
    if (cached == m_propertyNamesByKey.constEnd()) {
        const auto table = tableObjectOn<OV_ClassSystemClassesXProperties>(m_connection);
        QList<OrveloItem> rows;
        table->select(rows, {systemId, classId}, PropertiesBySystemAndClass);
        // Read backwards: of two rows with one code the first one's name stays.
        QHash<QString, QString> names;
        // insert overwrites an existing key, so the row handled last wins. With rows (A, "Width")
        // and (A, "Breadth") the loop inserts "Breadth" first and then replaces it with "Width".
        for (qsizetype i = rows.size() - 1; i >= 0; --i)
            names.insert(rows.at(i).value(OV_ClassSystemClassesXProperties::propertyCodeFieldId).toString(),
                         rows.at(i).value(OV_ClassSystemClassesXProperties::propertyNameFieldId).toString());
        cached = m_propertyNamesByKey.insert(key, names);
    }
    return cached.value();
}

// The data-definition numbers of classifications and their attributes;
// false when the model has either not.
static bool classificationDefNos(int *classificationNo, int *attributesNo)
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const QString classification = QStringLiteral("Classification");
    const QString attributes = QStringLiteral("ClassifiAttribs");
    // Both definitions are tested before either number is written, so on false the caller's
    // variables still hold -1.
    if (!manager->hasDataDef(classification) || !manager->hasDataDef(attributes))
        return false;
    *classificationNo = manager->dataDefNo(classification, 0);
    *attributesNo = manager->dataDefNo(attributes, 0);
    return true;
}

// Replaces class and attribute descriptions in the articles with the names from the dictionary.
// Each article's list is rebuilt and set back as a whole, in the same order and with the same
// number of entries.
void OV_ExportProfileWorker::completeClassifications(ArticleList &articles)
{
    int classificationNo = -1;
    int attributesNo = -1;
    if (articles.isEmpty() || !classificationDefNos(&classificationNo, &attributesNo))
        return;
    for (Orvelo_Artikel &article : articles) {
        const QList<OrveloItem> entries = article.list(classificationNo, nullptr);
        if (entries.isEmpty())
            continue;
        QList<OrveloItem> completed;
        completed.reserve(entries.size());
        for (const OrveloItem &entry : entries) {
            const QString system = text(entry, "System");
            const QString code = text(entry, "GroupId");
            // An entry lacking system or code gets a null id without a query, and so does one
            // whose system is unknown. All three cases pass through unchanged below.
            const QUuid systemId = system.isEmpty() || code.isEmpty() ? QUuid() : classSystemIdOf(system);
            if (systemId.isNull()) {
                completed.append(entry);
                continue;
            }
            OrveloItem copy = entry;
            // The copy is detached before it is written to, so the change stays out of the entry
            // it was taken from.
            copy.detach();
            const ClassRow found = classOf(systemId, code);
            const QUuid classId = found.id;
            // A class that was not found keeps the description the entry came with. For a found
            // class the translation goes first: name "Screw" with translation "Schraube" gives
            // "Schraube", and an empty translation gives "Screw".
            if (!classId.isNull())
                copy.setValue(QStringLiteral("GroupDescription"), found.translation.isEmpty() ? found.name : found.translation);
            const QList<OrveloItem> own = copy.list(attributesNo, nullptr);
            if (!own.isEmpty()) {
                const QHash<QString, QString> names = propertyNamesOf(systemId, classId);
                QList<OrveloItem> named;
                named.reserve(own.size());
                // Taken by value because the attribute may be changed. One whose code the class
                // does not define keeps its own description and stays in the list; dropping it is
                // left to filterClassificationAttributes.
                for (OrveloItem attribute : own) {
                    const auto name = names.constFind(text(attribute, "AttributeId"));
                    if (name != names.constEnd()) {
                        attribute.detach();
                        attribute.setValue(QStringLiteral("Description"), name.value());
                    }
                    named.append(attribute);
                }
                copy.setList(attributesNo, named);
            }
            completed.append(copy);
        }
        article.setList(classificationNo, completed);
    }
}

// Thins out the attribute lists inside the articles. Only attributes are removed: a classification
// entry stays even when none of its attributes is kept.
void OV_ExportProfileWorker::filterClassificationAttributes(ArticleList &articles)
{
    int classificationNo = -1;
    int attributesNo = -1;
    if (articles.isEmpty() || !classificationDefNos(&classificationNo, &attributesNo))
        return;
    // Without a value definition the value test is left out.
    const int valuesNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ClassAttribValues"), 0);
    for (Orvelo_Artikel &article : articles) {
        const QList<OrveloItem> entries = article.list(classificationNo, nullptr);
        if (entries.isEmpty())
            continue;
        QList<OrveloItem> filtered;
        filtered.reserve(entries.size());
        for (const OrveloItem &entry : entries) {
            const QList<OrveloItem> own = entry.list(attributesNo, nullptr);
            // Without attributes there is nothing to test, so the entry is taken over without
            // looking up its class.
            if (own.isEmpty()) {
                filtered.append(entry);
                continue;
            }
            // The hash is empty when the system or class cannot be resolved, and then no attribute
            // of this entry passes the test below.
            const QHash<QString, QString> defined = classPropertiesOf(entry);
            QList<OrveloItem> kept;
            for (const OrveloItem &attribute : own) {
                // An attribute has to pass both tests. Of A with a value, B without one and C with
                // a value but not defined by the class, only A is kept.
                if (valuesNo > 0 && attribute.list(valuesNo, nullptr).isEmpty())
                    continue;
                if (defined.contains(text(attribute, "AttributeId")))
                    kept.append(attribute);
            }
            OrveloItem copy = entry;
            copy.detach();
            copy.setList(attributesNo, kept);
            filtered.append(copy);
        }
        article.setList(classificationNo, filtered);
    }
}

// Resolves an entry in steps: system name to system id, id and code to class id, both ids to the
// attribute names. Each step ends with an empty hash when its result is missing, so no null id
// reaches the next lookup or its cache. The caller uses only the keys.
QHash<QString, QString> OV_ExportProfileWorker::classPropertiesOf(const OrveloItem &row)
{
    const QString system = text(row, "System");
    const QString code = text(row, "GroupId");
    if (system.isEmpty() || code.isEmpty())
        return {};
    const QUuid systemId = classSystemIdOf(system);
    if (systemId.isNull())
        return {};
    // Class codes are looked up within their system, so the same code in two systems leads to two
    // separate classes.
    const QUuid classId = classOf(systemId, code).id;
    if (classId.isNull())
        return {};
    return propertyNamesOf(systemId, classId);
}
