/*
 * Holds the data of one check group in a payload and moves it between field ids, typed accessors
 * and JSON. The getters and value read the same payload that the setters, setValue and readJson
 * write, so no second copy can drift. The payload pointer never detaches: a write through one copy
 * of a group shows in the other copies. The list functions handle arrays by calling readJson or
 * writeJson for each group.
 */
#include "validation/OV_ValidationGroup.h"

#include "validation/OV_ValidationRecordSupport.h"

#include <QJsonValue>
#include <QSharedData>

using namespace OV_ValidationRecordSupport;

struct OV_ValidationGroup::Payload : QSharedData
{
    QUuid id;
    QString name;
    QString description;
    QList<OV_ValidationDefEntry> entries;
};

OV_ValidationGroup::OV_ValidationGroup()
    : p(new Payload)
{
}

OV_ValidationGroup::OV_ValidationGroup(const OV_ValidationGroup &other) = default;

OV_ValidationGroup &OV_ValidationGroup::operator=(const OV_ValidationGroup &other)
{
    // This hand-written operator has to assign the base part itself, or the target would keep its
    // old base state beside the new payload.
    OrveloItem::operator=(other);
    p = other.p;
    return *this;
}

OV_ValidationGroup::~OV_ValidationGroup() = default;

QVariant OV_ValidationGroup::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return p->id;
    case FieldName: return p->name;
    case FieldDescription: return p->description;
    case FieldEntries: return QVariant::fromValue(p->entries);
    default: return QVariant();
    }
}

bool OV_ValidationGroup::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldId: p->id = uuidFromVariant(value); break;
    case FieldName: p->name = value.toString(); break;
    case FieldDescription: p->description = value.toString(); break;
    case FieldEntries: {
        const QMetaType listType = QMetaType::fromType<QList<OV_ValidationDefEntry>>();
        if (value.metaType() == listType) {
            p->entries = value.value<QList<OV_ValidationDefEntry>>();
            break;
        }
        // Conversion works in place, so it runs on a copy of the const argument. An invalid value
        // or a failed conversion empties the list rather than keeping the old one.
        QVariant converted = value;
        p->entries = converted.isValid() && converted.convert(listType)
            ? converted.value<QList<OV_ValidationDefEntry>>()
            : QList<OV_ValidationDefEntry>();
        break;
    }
    default: break;
    }
    // An unknown field id changes nothing and still gives true.
    return true;
}

QUuid OV_ValidationGroup::id() const { return p->id; }
void OV_ValidationGroup::setId(const QUuid &id) { p->id = id; }
QString OV_ValidationGroup::name() const { return p->name; }
void OV_ValidationGroup::setName(const QString &name) { p->name = name; }
QString OV_ValidationGroup::description() const { return p->description; }
void OV_ValidationGroup::setDescription(const QString &text) { p->description = text; }
QList<OV_ValidationDefEntry> OV_ValidationGroup::entries() const { return p->entries; }

void OV_ValidationGroup::setEntries(const QList<OV_ValidationDefEntry> &entries)
{
    if (&entries != &p->entries)
        p->entries = entries;
}

void OV_ValidationGroup::readJson(const QJsonObject &object)
{
    p->id = uuidFromJson(object, QStringLiteral("id"));
    p->name = object.value(QStringLiteral("name")).toString();
    p->description = object.value(QStringLiteral("description")).toString();
    p->entries = OV_ValidationDefEntry::readJsonList(object.value(QStringLiteral("entries")).toArray());
}

void OV_ValidationGroup::writeJson(QJsonObject &object) const
{
    object.insert(QStringLiteral("id"), uuidToJson(p->id));
    object.insert(QStringLiteral("name"), p->name);
    object.insert(QStringLiteral("description"), p->description);
    object.insert(QStringLiteral("entries"), OV_ValidationDefEntry::writeJsonList(p->entries));
}

QList<OV_ValidationGroup> OV_ValidationGroup::readJsonList(const QJsonArray &array)
{
    QList<OV_ValidationGroup> groups;
    groups.reserve(array.size());
    for (const QJsonValue &v : array) {
        // Each pass needs a new group with its own payload. One group declared before the loop
        // would be appended as several copies of one payload, and all would show the last element
        // read. An element that is no object is read as an empty one and still adds a group.
        OV_ValidationGroup group;
        group.readJson(v.toObject());
        groups.append(group);
    }
    return groups;
}

QJsonArray OV_ValidationGroup::writeJsonList(const QList<OV_ValidationGroup> &groups)
{
    QJsonArray array;
    for (const OV_ValidationGroup &group : groups) {
        QJsonObject object;
        group.writeJson(object);
        array.append(object);
    }
    return array;
}
