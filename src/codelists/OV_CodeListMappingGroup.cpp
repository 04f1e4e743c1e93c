/*
 * Keeps a mapping group's fields and its list of mappings in one payload that copies share until a
 * write detaches it. Typed setters cover the single fields, while the list is set by number,
 * through setValue() with 362. Two tables turn names into numbers, one for fields and one for
 * group types, the latter being the reverse of the table the database class supplies.
 */
#include "codelists/OV_CodeListMappingGroup.h"

#include "core/items/OV_UuidValue.h"
#include "db/tables/OV_KeyValue_Db_Object.h"

#include <QSharedData>

class OV_CodeListMappingGroupData : public QSharedData
{
public:
    QUuid groupId;
    QString name;
    QString description;
    int groupTypeId = -1;
    QString version;
    QList<OV_CodeListMapping> mappings;
};

namespace {
namespace codelistmappinggroup {

const QSharedDataPointer<OV_CodeListMappingGroupData> &emptyPayload()
{
    // This pointer keeps the count above one while a group shares the payload, so the first setter
    // on that group copies it.
    static const QSharedDataPointer<OV_CodeListMappingGroupData> empty(new OV_CodeListMappingGroupData);
    return empty;
}

} // namespace codelistmappinggroup
} // namespace

OV_CodeListMappingGroup::OV_CodeListMappingGroup()
    : d(codelistmappinggroup::emptyPayload())
{
}

OV_CodeListMappingGroup::OV_CodeListMappingGroup(const OV_CodeListMappingGroup &other) = default;

OV_CodeListMappingGroup &OV_CodeListMappingGroup::operator=(const OV_CodeListMappingGroup &other)
{
    OrveloItem::operator=(other);
    d = other.d;
    return *this;
}

OV_CodeListMappingGroup::~OV_CodeListMappingGroup() = default;

const QHash<int, QString> &OV_CodeListMappingGroup::groupTypeNames()
{
    return OV_KeyValue_Db_Object::groupTypes();
}

const QHash<QString, int> &OV_CodeListMappingGroup::groupTypeNumbers()
{
    // Built on the first call and kept, so later changes to the names would not show. If two
    // numbers had the same name, the one visited last would stay, and hash order is unspecified.
    static const QHash<QString, int> numbers = [] {
        QHash<QString, int> byName;
        const QHash<int, QString> &names = groupTypeNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            byName.insert(it.value(), it.key());
        return byName;
    }();
    return numbers;
}

const QHash<QString, int> &OV_CodeListMappingGroup::groupFieldIds()
{
    // "GroupId" leads to 356, not 357. Keep the names in step with fieldNames(), which gives them
    // the fixed order a hash lacks.
    static const QHash<QString, int> ids = {{QStringLiteral("GroupId"), FieldGroupId},
                                            {QStringLiteral("Name"), FieldName},
                                            {QStringLiteral("Description"), FieldDescription},
                                            {QStringLiteral("GroupTypeId"), FieldGroupTypeId},
                                            {QStringLiteral("Version"), FieldVersion}};
    return ids;
}

QStringList OV_CodeListMappingGroup::fieldNames() const
{
    return {QStringLiteral("GroupId"), QStringLiteral("Name"), QStringLiteral("Description"),
            QStringLiteral("GroupTypeId"), QStringLiteral("Version")};
}

QList<OV_CodeListMapping> OV_CodeListMappingGroup::mappingListFromVariant(const QVariant &value)
{
    const QMetaType listType = QMetaType::fromType<QList<OV_CodeListMapping>>();
    // constData() points to a list of this type only if the types match, so the cast below depends
    // on this test.
    if (value.metaType() == listType)
        return *static_cast<const QList<OV_CodeListMapping> *>(value.constData());
    QVariant converted = value;
    // convert() changes the variant in place, hence the copy, and returns false on failure, which
    // leads to the empty list.
    if (value.isValid() && converted.convert(listType))
        return converted.value<QList<OV_CodeListMapping>>();
    return {};
}

QUuid OV_CodeListMappingGroup::groupId() const { return d->groupId; }
QString OV_CodeListMappingGroup::name() const { return d->name; }
QString OV_CodeListMappingGroup::description() const { return d->description; }
int OV_CodeListMappingGroup::groupTypeId() const { return d->groupTypeId; }
QString OV_CodeListMappingGroup::version() const { return d->version; }
QList<OV_CodeListMapping> OV_CodeListMappingGroup::mappings() const { return d->mappings; }

void OV_CodeListMappingGroup::setGroupId(const QUuid &id) { d->groupId = id; }
void OV_CodeListMappingGroup::setName(const QString &name) { d->name = name; }
void OV_CodeListMappingGroup::setDescription(const QString &description) { d->description = description; }
void OV_CodeListMappingGroup::setGroupTypeId(int type) { d->groupTypeId = type; }
void OV_CodeListMappingGroup::setVersion(const QString &version) { d->version = version; }

bool OV_CodeListMappingGroup::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldGroupId: setGroupId(OV_UuidValue::fromUuidOrBytes(value)); break;
    // Goes without the OV_UuidValue helper used for 356: a value QVariant cannot convert gives the
    // null UUID.
    case FieldGroupIdUuid: setGroupId(value.toUuid()); break;
    case FieldName: setName(value.toString()); break;
    case FieldDescription: setDescription(value.toString()); break;
    // toInt() gives 0 for a value it cannot convert, such as "abc", not the -1 of an unset type.
    case FieldGroupTypeId: setGroupTypeId(value.toInt()); break;
    case FieldVersion: setVersion(value.toString()); break;
    // Replaces the whole list: a variant without a usable list empties it, and the result is still
    // true.
    case FieldMappings: d->mappings = mappingListFromVariant(value); break;
    default: break;
    }
    return true;
}

bool OV_CodeListMappingGroup::setValue(const QString &name, const QVariant &value)
{
    return OrveloItem::setValue(name, value);
}

QVariant OV_CodeListMappingGroup::value(int fieldId) const
{
    switch (fieldId) {
    case FieldGroupId:
    case FieldGroupIdUuid: return d->groupId;
    case FieldName: return d->name;
    case FieldDescription: return d->description;
    case FieldGroupTypeId: return d->groupTypeId;
    case FieldVersion: return d->version;
    // Hands out a copy; changes to it reach the group only when it is set again under 362.
    case FieldMappings: return QVariant::fromValue(d->mappings);
    default: return QVariant();
    }
}
