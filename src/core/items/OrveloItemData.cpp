/*
 * Holds the payload behind an item and turns it into JSON and back. Writing builds one object that
 * carries a form marker, the definition id, nested sections for detail lists, groups and
 * sub-items, and the field values as plain members beside them. Reading resolves the definition
 * first, because field names, ids and types all come from it, then picks one of two value readers
 * by the marker. Conversion between QVariant and QJsonValue sits in the file-local helpers, so
 * both directions must agree there on the text forms of date-times and UUIDs.
 */
#include "core/items/OrveloItemData.h"

#include "core/items/OV_DefinitionLookup.h"

#include <QDateTime>
#include <QJsonValue>
#include <QUuid>

#include <algorithm>

namespace {

// Qt 5's QJsonValue::toVariant: every number is a double, null is invalid.
QVariant qt5Variant(const QJsonValue &v)
{
    // Qt 6's own toVariant would give a whole number as an integer and null as a valid nullptr
    // variant. Here 3 becomes the double 3.0 and null falls to the default branch.
    switch (v.type()) {
    case QJsonValue::Bool: return v.toBool();
    case QJsonValue::Double: return v.toDouble();
    case QJsonValue::String: return v.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &e : v.toArray())
            list.append(qt5Variant(e));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            map.insert(it.key(), qt5Variant(it.value()));
        return map;
    }
    default: return QVariant();
    }
}

QVariant parsedDateTime(const QJsonValue &v)
{
    // Text that does not parse, or a value that is no string, gives an invalid QDateTime wrapped
    // in a QVariant that is itself valid.
    return QDateTime::fromString(v.toString(), Qt::ISODate);
}

QVariant parsedUuid(const QJsonValue &v)
{
    return QUuid::fromString(v.toString());
}

// The object form converts by the field's type.
QVariant typedValue(const QJsonValue &v, int type)
{
    switch (type) {
    case QMetaType::Bool: return v.toBool(false);
    // No text is parsed here: for an Int field the string "5" gives 0, and so does 2.5, since
    // toInt accepts whole numbers only.
    case QMetaType::Int: return v.toInt(0);
    case QMetaType::Double: return v.toDouble(0.0);
    case QMetaType::QDateTime: return parsedDateTime(v);
    case QMetaType::QUuid: return parsedUuid(v);
    default: return qt5Variant(v);
    }
}

// The older array form converts only date-times and UUIDs.
QVariant arrayFormValue(const QJsonValue &v, int type)
{
    switch (type) {
    case QMetaType::QDateTime: return parsedDateTime(v);
    case QMetaType::QUuid: return parsedUuid(v);
    // An Int field holding 5 therefore comes back as the double 5.0, where the object form yields
    // the int 5.
    default: return qt5Variant(v);
    }
}

QJsonValue jsonValue(const QVariant &v)
{
    switch (v.metaType().id()) {
    // ISODate writes whole seconds, so 10:15:30.250 is stored as 10:15:30.
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QUuid: return v.toUuid().toString(QUuid::WithoutBraces);
    default: return QJsonValue::fromVariant(v);
    }
}

} // namespace

OrveloItemData::OrveloItemData(int type)
    : itemType(type)
    , dataDef(OV_DataDef::sharedEmpty())
{
}

// The reference count is not copied; QSharedData starts it afresh for the new payload. Every
// member is listed by hand, so a field added to the class must be added here too, or a detached
// item silently loses it.
OrveloItemData::OrveloItemData(const OrveloItemData &other)
    : QSharedData()
    , state(other.state)
    , itemType(other.itemType)
    , packageOwn(other.packageOwn)
    , dynamicLists(other.dynamicLists)
    , values(other.values)
    , items(other.items)
    , groups(other.groups)
    , dataDef(other.dataDef)
    , originalValues(other.originalValues)
{
}

OrveloItemData::~OrveloItemData() = default;

void OrveloItemData::insertGroup(const OV_GroupKey &key, const OV_GroupItem &group)
{
    groups.insertNewest(key, group);
}

QList<OV_GroupItem *> OrveloItemData::groupList(int groupDataDefNo)
{
    return groups.newestFirst(groupDataDefNo);
}

QJsonObject OrveloItemData::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), QStringLiteral("1.0"));
    object.insert(QStringLiteral("dataDefId"), dataDef.dataDefId());
    if (!dynamicLists.isEmpty()) {
        QList<int> numbers = dynamicLists.keys();
        // Sorting fixes the order of the output: lists 30, 4 and 12 are written as 4, 12, 30.
        std::sort(numbers.begin(), numbers.end());
        QJsonArray lists;
        for (int n : numbers) {
            QJsonObject list;
            list.insert(QStringLiteral("keyId"), n);
            list.insert(QStringLiteral("key"), OV_DefinitionLookup::nameOf(n));
            list.insert(QStringLiteral("items"), OrveloItem::listToJson(dynamicLists.value(n)));
            lists.append(list);
        }
        object.insert(QStringLiteral("dynamicItems"), lists);
    }
    if (!groups.isEmpty()) {
        QJsonArray array;
        for (const OV_GroupItem &group : groups)
            array.append(group.toJson());
        object.insert(QStringLiteral("groups"), array);
    }
    if (!items.isEmpty()) {
        QJsonArray array;
        for (const OrveloItem &item : items)
            array.append(item.toJson());
        object.insert(QStringLiteral("groupItems"), array);
    }
    // Values go in last and share the object's top level, so a field named like a section, such as
    // "groups", would replace that member.
    valuesToJson(object, values, dataDef);
    return object;
}

void OrveloItemData::fromJson(const QJsonObject &object)
{
    dataDef = OV_DefinitionLookup::byName(object.value(QStringLiteral("dataDefId")).toString());
    // Any other marker, or none, selects the array form.
    const bool currentForm = object.value(QStringLiteral("version")).toString() == QLatin1String("1.0");
    const QJsonArray lists = object.value(QStringLiteral("dynamicItems")).toArray();
    for (const QJsonValue &entry : lists) {
        const QJsonObject list = entry.toObject();
        // The number is looked up again from the name; the stored "keyId" is not consulted.
        const int n = OV_DefinitionLookup::numberOf(list.value(QStringLiteral("key")).toString(), 0);
        dynamicLists.insert(n, OrveloItem::listFromJson(list.value(QStringLiteral("items")).toArray()));
    }
    values = currentForm ? valuesFromJsonObject(object, dataDef)
                         : valuesFromJson(object.value(QStringLiteral("values")).toArray(), dataDef);
}

void OrveloItemData::valuesToJson(QJsonObject &object, const OV_ValueMap &values,
                                  const OV_DataDef &dataDef)
{
    const QHash<int, QString> &names = dataDef.fieldNamesById();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(names.value(it.key()), jsonValue(it.value()));
}

OV_ValueMap OrveloItemData::valuesFromJsonObject(const QJsonObject &object,
                                                          const OV_DataDef &dataDef)
{
    OV_ValueMap result;
    const QHash<QString, int> &ids = dataDef.fieldIdsByName();
    // Walking the definition's names rather than the object's members skips "version" and the
    // sections. An absent field gets no entry, while a null member does: for an Int field it is
    // stored as 0.
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it) {
        const auto member = object.constFind(it.key());
        if (member != object.constEnd())
            result.insert(it.value(), typedValue(member.value(), dataDef.fieldType(it.value())));
    }
    return result;
}

OV_ValueMap OrveloItemData::valuesFromJson(const QJsonArray &array, const OV_DataDef &dataDef)
{
    OV_ValueMap result;
    const QHash<QString, int> &ids = dataDef.fieldIdsByName();
    for (const QJsonValue &element : array) {
        const QJsonObject pair = element.toObject();
        // Each element is a pair such as {"key": name, "value": v}; a name the definition does not
        // know maps to id 0.
        const int id = ids.value(pair.value(QStringLiteral("key")).toString(), 0);
        result.insert(id, arrayFormValue(pair.value(QStringLiteral("value")), dataDef.fieldType(id)));
    }
    return result;
}
