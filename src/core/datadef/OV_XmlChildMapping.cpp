/*
 * Reads and writes lists of child mappings as JSON and compares mappings; both directions use the
 * same three keys, so a key changed in fromJson has to change in toJson as well.
 */
#include "core/datadef/OV_XmlChildMapping.h"

#include "core/datadef/OV_JsonRead.h"

#include <QJsonValue>

bool OV_XmlChildMapping::operator==(const OV_XmlChildMapping &other) const
{
    // The order of columnAsAttributes counts: the lists "a, b" and "b, a" are unequal.
    return childName == other.childName && columnAsTagValue == other.columnAsTagValue
        && columnAsAttributes == other.columnAsAttributes;
}

QJsonArray OV_XmlChildMapping::listFromJson(const QJsonArray &array, QList<OV_XmlChildMapping> &list)
{
    for (const QJsonValue &element : array) {
        OV_XmlChildMapping mapping;
        // An element that is no object becomes an empty mapping instead of being skipped, so the
        // list grows by one per element. Mappings already in the list stay in front.
        fromJson(element.toObject(), mapping);
        list.append(mapping);
    }
    return array;
}

void OV_XmlChildMapping::fromJson(const QJsonObject &object, OV_XmlChildMapping &mapping)
{
    mapping.childName = object.value(QLatin1String("childName")).toString();
    mapping.columnAsTagValue = object.value(QLatin1String("columnAsTagValue")).toString();
    mapping.columnAsAttributes = OV_JsonRead::textList(object.value(QLatin1String("columnAsAttributes")));
}

QJsonArray OV_XmlChildMapping::listToJson(const QList<OV_XmlChildMapping> &list)
{
    QJsonArray array;
    for (const OV_XmlChildMapping &mapping : list)
        array.append(toJson(mapping));
    return array;
}

QJsonObject OV_XmlChildMapping::toJson(const OV_XmlChildMapping &mapping)
{
    QJsonObject object;
    object.insert(QLatin1String("childName"), mapping.childName);
    object.insert(QLatin1String("columnAsTagValue"), mapping.columnAsTagValue);
    object.insert(QLatin1String("columnAsAttributes"), QJsonArray::fromStringList(mapping.columnAsAttributes));
    return object;
}
