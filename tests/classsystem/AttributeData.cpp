/*
 * Builds and reads back an article's classification data as a chain of rows: the article, its
 * classification record, attribute rows linked by InternalClassId and value rows linked by
 * InternalAttrId. The article row is written with plain SQL, the rest through table objects
 * fetched by name. addArticle hands out the record id that addAttribute and records take, so it
 * comes first.
 */
#include "AttributeData.h"

#include "core/Uuid.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_DefinitionLookup.h"
#include "db/Orvelo_DB_Object.h"

namespace AttributeData {

Orvelo_DB_Object<OrveloItem> *table(const QString &name)
{
    // The cast gives null if the object under this name does not hold OrveloItem records, so
    // callers must pass the name of a table that does.
    return dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(OV_DataObjectManager::instance()->getDbObject(name));
}

int attributeField(const QString &name)
{
    // A name the definition lacks gives -1.
    return OV_DefinitionLookup::byName(QStringLiteral("ClassifiAttribs")).fieldIdsByName().value(name, -1);
}

QString addArticle(ClassSystemDb &db, const QUuid &articleId, QUuid *classificationId)
{
    const QString error = BackendFixture::exec(db.connection.database(),
                                               QStringLiteral("INSERT INTO ") + db.sqlTable(QStringLiteral("Article"))
                                                   + QStringLiteral(" (Id) VALUES (?)"),
                                               {db.sqlValue(articleId)});
    if (!error.isEmpty())
        return QStringLiteral("Article: ") + error;
    OrveloItem record(QStringLiteral("Classification"));
    record.setValue(QStringLiteral("ArticleId"), articleId);
    record.setValue(QStringLiteral("System"), QStringLiteral("ECLASS"));
    record.setValue(QStringLiteral("GroupId"), QStringLiteral("21010000"));
    Orvelo_DB_Object<OrveloItem> *classification = table(QStringLiteral("Classification"));
    // No Id is set above. It is read from the record after the insert, so that order must stay.
    if (!classification->insertItem(record))
        return QStringLiteral("Classification: ") + classification->lastError();
    *classificationId = record.value(QStringLiteral("Id")).toUuid();
    return QString();
}

QString addAttribute(const QUuid &classificationId, const QString &attributeId,
                     const QList<std::pair<QString, QString>> &values, QUuid *attributeRecordId)
{
    // The definition name and the table name differ: "ClassifiAttribs" records go to
    // ClassificationAttributes, "ClassAttribValues" records to AttributesValues.
    OrveloItem attribute(QStringLiteral("ClassifiAttribs"));
    attribute.setValue(QStringLiteral("InternalClassId"), classificationId);
    attribute.setValue(QStringLiteral("AttributeId"), attributeId);
    Orvelo_DB_Object<OrveloItem> *attributes = table(QStringLiteral("ClassificationAttributes"));
    if (!attributes->insertItem(attribute))
        return QStringLiteral("ClassificationAttributes: ") + attributes->lastError();
    const QUuid id = attribute.value(QStringLiteral("Id")).toUuid();
    if (attributeRecordId)
        *attributeRecordId = id;
    Orvelo_DB_Object<OrveloItem> *stored = table(QStringLiteral("AttributesValues"));
    int sequence = 0;
    for (const auto &[language, text] : values) {
        OrveloItem value(QStringLiteral("ClassAttribValues"));
        value.setValue(QStringLiteral("InternalAttrId"), id);
        value.setValue(QStringLiteral("Language"), language);
        // Numbering starts at 1 and runs on across languages: DE, EN, DE get 1, 2, 3.
        value.setValue(QStringLiteral("Sequence"), ++sequence);
        value.setValue(QStringLiteral("Value"), text);
        if (!stored->insertItem(value))
            return QStringLiteral("AttributesValues: ") + stored->lastError();
    }
    return QString();
}

QList<OrveloItem> records(const QUuid &classificationId)
{
    Orvelo_DB_Object<OrveloItem> *attributes = table(QStringLiteral("ClassificationAttributes"));
    Orvelo_DB_Object<OrveloItem> *stored = table(QStringLiteral("AttributesValues"));
    // The value list is attached under the id of its definition, not under a name.
    const int valueDefNo = OV_DefinitionLookup::byName(QStringLiteral("ClassAttribValues")).id();
    QList<OrveloItem> result = attributes->select({classificationId});
    for (OrveloItem &record : result) {
        QList<OrveloItem> values = stored->select({record.value(QStringLiteral("Id"))});
        for (OrveloItem &value : values)
            value.setState(OrveloItem::StateUnchanged);
        record.setList(valueDefNo, values);
        // Set after the list is attached, so the record ends up unchanged and counts as loaded,
        // not as an edit.
        record.setState(OrveloItem::StateUnchanged);
    }
    return result;
}

} // namespace AttributeData
