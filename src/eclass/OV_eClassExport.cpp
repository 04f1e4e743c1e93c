/*
 * Collects the classification values by walking down from articles to classes, attributes and
 * values, and turns each non-empty value into one line of the value file. The ids found at one
 * stage are the keys for reading the next, and the rows are kept by id so that a value can find
 * its attribute, class and GTIN on the way back up. The class-system dictionary adds names, units
 * and data types. exportFile saves what collect returns.
 */
#include "eclass/OV_eClassExport.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "core/OV_PathHelper.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_TableObjectFactory.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "import/eclass/OV_eClassValueFile.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {
namespace eclassexport {

using Table = Orvelo_DB_Object<OrveloItem>;
using F = OV_eClassValueFile::Column;

// Field ids of the class table's own columns.
constexpr int classIdField = 10306;
constexpr int classNameField = 10312;

// A row's translation when it is not empty, else its name.
QString displayName(const OrveloItem &row, int translationField, int nameField)
{
    const QString translation = row.value(translationField).toString();
    return translation.isEmpty() ? row.value(nameField).toString() : translation;
}

// The dictionary texts of one class of a class system.
struct DictionaryClass
{
    QString name;
    QHash<QString, OrveloItem> properties;
};

// Classes looked up in the class-system cache, each once.
class Dictionary
{
public:
    // An unknown system or class gives an entry with an empty name and no properties, and collect
    // then uses the stored texts. That result is cached too, so an unknown class is searched for
    // once.
    DictionaryClass lookUp(const QString &systemName, const QString &classCode)
    {
        // The line break keeps the two parts apart: "A1" with "2" and "A" with "12" would
        // otherwise share the key "A12".
        const QString key = systemName + QLatin1Char('\n') + classCode;
        const auto cached = m_classes.constFind(key);
        if (cached != m_classes.constEnd())
            return cached.value();
        DictionaryClass entry;
        OV_ClassSystemManager *manager = OV_ClassSystemManager::instance();
        // A flag and not a test for an empty hash, so that an empty list of class systems is also
        // read just once.
        if (!m_systemsRead) {
            m_systems = manager->classSystemsByName();
            m_systemsRead = true;
        }
        const auto system = m_systems.constFind(systemName);
        if (system != m_systems.constEnd()) {
            const QUuid systemId = system.value().id();
            // A code the system does not hold gives a default-made row, so the check of its id
            // decides whether the class is known.
            const OrveloItem classRow = manager->classesOfSystem(systemId).value(classCode);
            const QUuid classId = OV_UuidValue::read(classRow.value(classIdField));
            if (!classId.isNull()) {
                entry.name = displayName(classRow, OV_ClassSystemClasses_Db_Object::translationFieldId, classNameField);
                entry.properties = manager->propertiesOfClass(systemId, classId);
            }
        }
        m_classes.insert(key, entry);
        return entry;
    }

private:
    bool m_systemsRead = false;
    QHash<QString, OV_ClassSystem> m_systems;
    QHash<QString, DictionaryClass> m_classes;
};

// A value line with the keys it is ordered by.
struct Line
{
    QStringList fields;
    // The two sequences serve the sorting only; collect hands on just the fields.
    int attributeSequence = 0;
    int valueSequence = 0;
};

// The text of a named column of a table's row.
class Columns
{
public:
    explicit Columns(const Table &table)
        : m_def(table.tableDef())
    {
    }
    QVariant value(const OrveloItem &row, const char *name) const
    {
        return row.value(m_def.fieldId(QLatin1String(name)));
    }
    QString text(const OrveloItem &row, const char *name) const { return value(row, name).toString(); }
    QUuid id(const OrveloItem &row, const char *name) const { return OV_UuidValue::read(value(row, name)); }

private:
    OV_TableDef m_def;
};

} // namespace eclassexport
} // namespace

OV_eClassExport::OV_eClassExport(const Orvelo_DB_Connection &connection)
    : m_connection(connection)
{
}

// A failed read ends the collection with its error, so the caller gets the full list or none. The
// lines hold their fields in the order of Column and include no heading.
OV_Result<QList<QStringList>> OV_eClassExport::collect(const QUuid &assortmentId)
{
    using namespace eclassexport;

    Orvelo_Artikel_Db_Object articles;
    articles.setConnection(m_connection);
    QList<Orvelo_Artikel> found;
    if (!articles.selectActiveAssortmentArticles(found, assortmentId))
        return OV_ResultError(tr("The articles could not be read: %1").arg(articles.lastError()),
                              articles.lastErrorDetail());
    QHash<QUuid, QString> gtinOf;
    QList<QUuid> articleIds;
    for (const Orvelo_Artikel &article : std::as_const(found)) {
        const QUuid id = OV_UuidValue::read(article.value(int(Orvelo_Artikel_Db_Object::FieldId)));
        // Each id is taken once, so an article found twice does not become two keys. The EAN of
        // its first row is the one exported as GTIN.
        if (id.isNull() || gtinOf.contains(id))
            continue;
        gtinOf.insert(id, article.value(int(Orvelo_Artikel_Db_Object::FieldEan)).toString());
        articleIds.append(id);
    }

    const std::unique_ptr<Table> classes = OV_TableObjectFactory::itemTable(QStringLiteral("Classification"), m_connection);
    const std::unique_ptr<Table> attributes
        = OV_TableObjectFactory::itemTable(QStringLiteral("ClassificationAttributes"), m_connection);
    const std::unique_ptr<Table> values = OV_TableObjectFactory::itemTable(QStringLiteral("AttributesValues"), m_connection);
    // Has to come before the Columns objects, which dereference the three pointers.
    if (!classes || !attributes || !values)
        return OV_ResultError(tr("The classification tables are not known."));
    const Columns classColumns(*classes);
    const Columns attributeColumns(*attributes);
    const Columns valueColumns(*values);

    QHash<QUuid, OrveloItem> classById;
    QList<QUuid> classIds;
    const OV_Result<> classesRead = OV_eClassValueFile::readByKeys(
        classes.get(), QStringLiteral("ArticleId"), articleIds, [&](const OrveloItem &row) {
            // Rows of other class systems stop here, so their attributes and values are not
            // requested in the later stages.
            if (!OV_eClassValueFile::isEclassSystem(classColumns.text(row, "System")))
                return;
            const QUuid id = classColumns.id(row, "Id");
            classById.insert(id, row);
            classIds.append(id);
        });
    if (!classesRead)
        return classesRead.error();
    QHash<QUuid, OrveloItem> attributeById;
    QList<QUuid> attributeIds;
    const OV_Result<> attributesRead = OV_eClassValueFile::readByKeys(
        attributes.get(), QStringLiteral("InternalClassId"), classIds, [&](const OrveloItem &row) {
            const QUuid id = attributeColumns.id(row, "Id");
            attributeById.insert(id, row);
            attributeIds.append(id);
        });
    if (!attributesRead)
        return attributesRead.error();

    Dictionary dictionary;
    OV_ClassSystemManager *manager = OV_ClassSystemManager::instance();
    QList<Line> rows;
    const OV_Result<> valuesRead = OV_eClassValueFile::readByKeys(
            values.get(), QStringLiteral("InternalAttrId"), attributeIds,
            [&](const OrveloItem &row) {
                const QString value = valueColumns.text(row, "Value");
                // An attribute whose values are all empty therefore has no line in the file.
                if (value.isEmpty())
                    return;
                // Two steps lead back up: InternalAttrId finds the attribute, and its
                // InternalClassId finds the class. Both maps are complete by now, because the
                // values are requested by the attribute ids gathered before.
                const OrveloItem attribute = attributeById.value(valueColumns.id(row, "InternalAttrId"));
                const OrveloItem classification = classById.value(attributeColumns.id(attribute, "InternalClassId"));
                const QString system = classColumns.text(classification, "System");
                const QString classCode = classColumns.text(classification, "GroupId");
                const QString attributeId = attributeColumns.text(attribute, "AttributeId");
                const DictionaryClass known = dictionary.lookUp(system, classCode);
                // Asked separately, because value() gives a default-made row for an unknown
                // attribute, which would look like a property with empty texts.
                const bool inDictionary = known.properties.contains(attributeId);
                const OrveloItem property = known.properties.value(attributeId);
                Line line;
                // The columns exist from the start as empty texts, so the assignments by index
                // stay in range and a column that is not set leaves an empty cell.
                line.fields.resize(OV_eClassValueFile::ColumnCount);
                line.fields[F::ColumnSystem] = system;
                line.fields[F::ColumnGroupId] = classCode;
                line.fields[F::ColumnClassificationName]
                    = known.name.isEmpty() ? classColumns.text(classification, "GroupDescription") : known.name;
                line.fields[F::ColumnAttributeId] = attributeId;
                QString attributeName = displayName(property, OV_ClassSystemClassesXProperties::translationFieldId,
                                                    OV_ClassSystemClassesXProperties::propertyNameFieldId);
                line.fields[F::ColumnAttributeName]
                    = attributeName.isEmpty() ? attributeColumns.text(attribute, "Description") : attributeName;
                // The order is the reverse of that for the names: the stored unit wins, and the
                // dictionary's unit is used only when the stored one is empty and the attribute is
                // known there.
                const QString unit = attributeColumns.text(attribute, "Unit");
                line.fields[F::ColumnUnit]
                    = unit.isEmpty() && inDictionary
                          ? manager->unitName(OV_UuidValue::read(property.value(OV_ClassSystemClassesXProperties::unitIdFieldId)))
                          : unit;
                // The data type has no stored text to fall back on, so the column stays empty for
                // an attribute outside the dictionary.
                if (inDictionary)
                    line.fields[F::ColumnDataType] = manager->dataTypeName(
                        OV_UuidValue::read(property.value(OV_ClassSystemClassesXProperties::dataTypeIdFieldId)));
                line.fields[F::ColumnGtin] = gtinOf.value(classColumns.id(classification, "ArticleId"));
                line.fields[F::ColumnLanguage] = valueColumns.text(row, "Language");
                line.fields[F::ColumnValue] = value;
                line.attributeSequence = attributeColumns.value(attribute, "Sequence").toInt();
                line.valueSequence = valueColumns.value(row, "Sequence").toInt();
                rows.append(line);
            });
    if (!valuesRead)
        return valuesRead.error();

    // Sequences compare as numbers, so attribute 2 comes before 10. The attribute id keeps
    // attributes with the same sequence apart. Language stands ahead of the value sequence, which
    // keeps one language's values together: de 1, de 2, en 1, en 2. The value text settles what is
    // left.
    const auto key = [](const Line &line) {
        return std::make_tuple(line.fields.at(F::ColumnGtin), line.fields.at(F::ColumnSystem), line.attributeSequence,
                               line.fields.at(F::ColumnAttributeId), line.fields.at(F::ColumnLanguage),
                               line.valueSequence, line.fields.at(F::ColumnValue));
    };
    std::sort(rows.begin(), rows.end(), [&key](const Line &a, const Line &b) { return key(a) < key(b); });
    QList<QStringList> lines;
    lines.reserve(rows.size());
    for (const Line &line : std::as_const(rows))
        lines.append(line.fields);
    return lines;
}

// An assortment without values is no error here: saveCsv gets an empty list, and the result is 0
// when it succeeds.
OV_Result<int> OV_eClassExport::exportFile(const QUuid &assortmentId, const QString &fileName)
{
    const OV_Result<QList<QStringList>> lines = collect(assortmentId);
    if (!lines)
        return lines.error();
    const OV_Result<> saved = OV_eClassValueFile::saveCsv(fileName, *lines);
    if (!saved)
        return saved.error();
    return int(lines->size());
}

QString OV_eClassExport::proposedFileName(const QString &gln, const QDate &date)
{
    QStringList parts{QStringLiteral("eClass")};
    // A blank GLN is left out, so that joinParts gets no empty part.
    if (!gln.trimmed().isEmpty())
        parts << gln.trimmed();
    parts << date.toString(QStringLiteral("yyyyMMdd"));
    return OV_PathHelper::joinParts(parts) + QStringLiteral(".csv");
}
