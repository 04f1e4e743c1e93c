/*
 * Wraps a QSqlIndex that holds the index name and its columns, added as fields with a name and no
 * type. Comparison, name checks and JSON all read the columns back through fieldNames, so they
 * work on the names in index order. Reading from JSON builds a new definition through the
 * constructor, which adds the columns one by one.
 */
#include "core/datadef/OV_IndexDef.h"

#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_JsonRead.h"

#include <QJsonValue>
#include <QSqlField>

OV_IndexDef::OV_IndexDef(const QString &name, const QStringList &fields, bool unique)
    : m_unique(unique)
{
    m_index.setName(name);
    for (const QString &field : fields)
        addField(field);
}

QStringList OV_IndexDef::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_index.count(); ++i)
        names.append(m_index.fieldName(i));
    return names;
}

void OV_IndexDef::addField(const QString &name)
{
    m_index.append(QSqlField(name));
}

QStringList OV_IndexDef::refusedNames() const
{
    QStringList errors;
    // Checked without a qualifier, so an index name containing a dot is refused.
    OV_Identifier::check(QStringLiteral("index"), name(), errors);
    for (const QString &field : fieldNames())
        OV_Identifier::check(QStringLiteral("index column"), field, errors);
    return errors;
}

bool OV_IndexDef::operator==(const OV_IndexDef &other) const
{
    // Compares name lists instead of the QSqlIndex objects, so other field properties do not count
    // but column order does: (a, b) differs from (b, a).
    return m_unique == other.m_unique && name() == other.name() && fieldNames() == other.fieldNames();
}

QJsonArray OV_IndexDef::listFromJson(const QJsonArray &array, QList<OV_IndexDef> &list)
{
    // The list is extended, not cleared. An element that is not an object adds an index without
    // name or columns.
    for (const QJsonValue &element : array) {
        OV_IndexDef index;
        fromJson(element.toObject(), index);
        list.append(index);
    }
    return array;
}

void OV_IndexDef::fromJson(const QJsonObject &object, OV_IndexDef &index)
{
    // Replaces the whole definition, so nothing of its earlier content remains. A "unique" that is
    // absent or not a boolean reads as false.
    index = OV_IndexDef(object.value(QLatin1String("name")).toString(),
                        OV_JsonRead::textList(object.value(QLatin1String("fields"))),
                        object.value(QLatin1String("unique")).toBool(false));
}

QJsonArray OV_IndexDef::listToJson(const QList<OV_IndexDef> &list)
{
    QJsonArray array;
    listToJson(list, array);
    return array;
}

void OV_IndexDef::listToJson(const QList<OV_IndexDef> &list, QJsonArray &array)
{
    for (const OV_IndexDef &index : list)
        array.append(toJson(index));
}

QJsonObject OV_IndexDef::toJson(const OV_IndexDef &index)
{
    QJsonObject object;
    object.insert(QLatin1String("unique"), index.m_unique);
    object.insert(QLatin1String("name"), index.name());
    object.insert(QLatin1String("fields"), QJsonArray::fromStringList(index.fieldNames()));
    return object;
}
