/*
 * Keeps a column's type in two forms, the Qt 5 number and the Qt 6 meta type, and converts columns
 * to and from JSON entries. setType() and setMetaType() each write both forms, so they stay in
 * step. The list functions run fromJson() or toJson() per element and append to the container they
 * are given.
 */
#include "core/datadef/OV_SqlField.h"

#include "core/datadef/OV_JsonRead.h"
#include "core/datadef/OV_TypeNames.h"

#include "core/QtCompat.h"

#include <QJsonValue>

OV_SqlField::OV_SqlField(const QString &name, int type, bool aggregateMax)
    : QSqlField(name)
    , m_aggregateMax(aggregateMax)
{
    setType(type);
}

void OV_SqlField::setType(int type)
{
    m_type = type;
    // GUI types (and UserType) are unknown to a program without the GUI
    // module: the QSqlField part stays untyped, the Qt 5 number is kept.
    const int id = OV_TypeNames::metaTypeForType(type);
    // An id of 0 or less also leaves the QSqlField part untyped, while type() still returns the
    // number that was set.
    QSqlField::setMetaType(id > 0 && id < QMetaType::FirstGuiType ? QMetaType(id) : QMetaType());
}

void OV_SqlField::setMetaType(QMetaType type)
{
    QSqlField::setMetaType(type);
    m_type = OV_TypeNames::typeForMetaType(type.id());
}

bool OV_SqlField::operator==(const OV_SqlField &other) const
{
    // Two GUI types both have an untyped QSqlField part, so the Qt 5 number is what tells them
    // apart.
    return QSqlField::operator==(other) && m_type == other.m_type;
}

QJsonArray OV_SqlField::listFromJson(const QJsonArray &array, QList<OV_SqlField> &list)
{
    for (const QJsonValue &element : array) {
        OV_SqlField field;
        fromJson(element.toObject(), field);
        list.append(field);
    }
    return array;
}

void OV_SqlField::fromJson(const QJsonObject &object, OV_SqlField &field)
{
    // The reset clears what a reused descriptor held, including members without a JSON key such as
    // the secret flag.
    field = OV_SqlField();
    field.setName(object.value(QLatin1String("name")).toString());
    field.setLength(OV_JsonRead::wholeNumber(object.value(QLatin1String("length"))));
    field.setType(OV_TypeNames::typeForName(object.value(QLatin1String("type")).toString()));
    // Without the key the default value stays the unset one of the new descriptor.
    if (object.contains(QLatin1String("defaultValue")))
        field.setDefaultValue(QVariant(object.value(QLatin1String("defaultValue")).toString()));
    field.setAutoValue(object.value(QLatin1String("auto")).toBool(false));
}

QJsonArray OV_SqlField::listToJson(const QList<OV_SqlField> &list)
{
    QJsonArray array;
    listToJson(list, array);
    return array;
}

void OV_SqlField::listToJson(const QList<OV_SqlField> &list, QJsonArray &array)
{
    for (const OV_SqlField &field : list)
        array.append(toJson(field));
}

QJsonObject OV_SqlField::toJson(const OV_SqlField &field)
{
    QJsonObject object;
    object.insert(QLatin1String("name"), field.name());
    object.insert(QLatin1String("length"), field.length());
    const QString typeName = OV_TypeNames::nameForType(field.type());
    object.insert(QLatin1String("type"), typeName.isEmpty() ? QStringLiteral("Invalid") : typeName);
    if (!Qt5Compat::isNull(field.defaultValue()))
        object.insert(QLatin1String("defaultValue"), field.defaultValue().toString());
    object.insert(QLatin1String("auto"), field.isAutoValue());
    return object;
}
