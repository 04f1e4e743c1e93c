/*
 * Keeps the fields of a mapping in a payload that copies share by reference count. Writing through
 * d detaches it first, so a setter changes this object alone. A default-constructed mapping points
 * to one static empty payload, and isNull() tests for that pointer. Access by field number and the
 * JSON pair both work on the same payload.
 */
#include "codelists/OV_CodeListMapping.h"

#include "codelists/OV_CodeListKey.h"
#include "core/items/OV_UuidValue.h"

#include <QSharedData>

// QSharedDataPointer copies this whole object when a shared payload is written. A new field also
// needs its case in setValue() and value(), and its lines in readJson() and writeJson() if
// documents carry it.
class OV_CodeListMappingData : public QSharedData
{
public:
    QUuid key;
    QUuid groupId;
    QUuid codeListId;
    QString dataDefId;
    QString fieldName;
    bool freeContent = false;
    bool showRadioButtons = false;
};

namespace {
namespace codelistmapping {

const QSharedDataPointer<OV_CodeListMappingData> &emptyPayload()
{
    // The static pointer holds a reference of its own, so a mapping that shares this payload is
    // never its sole owner, and its first write makes a copy instead of changing the payload for
    // the others.
    static const QSharedDataPointer<OV_CodeListMappingData> empty(new OV_CodeListMappingData);
    return empty;
}

} // namespace codelistmapping
} // namespace

OV_CodeListMapping::OV_CodeListMapping()
    : d(codelistmapping::emptyPayload())
{
}

OV_CodeListMapping::OV_CodeListMapping(const OV_CodeListMapping &other) = default;

OV_CodeListMapping &OV_CodeListMapping::operator=(const OV_CodeListMapping &other)
{
    // Without this call the base part would keep its old state, as a written-out operator copies
    // only what it names.
    OrveloItem::operator=(other);
    d = other.d;
    return *this;
}

OV_CodeListMapping::~OV_CodeListMapping() = default;

bool OV_CodeListMapping::isNull() const
{
    // Compares addresses, not contents: setKey(QUuid()) on a new mapping ends the null state
    // although its fields still equal the defaults.
    return d.constData() == codelistmapping::emptyPayload().constData();
}

QUuid OV_CodeListMapping::key() const { return d->key; }
QUuid OV_CodeListMapping::groupId() const { return d->groupId; }
QUuid OV_CodeListMapping::codeListId() const { return d->codeListId; }
QString OV_CodeListMapping::dataDefId() const { return d->dataDefId; }
QString OV_CodeListMapping::fieldName() const { return d->fieldName; }
bool OV_CodeListMapping::freeContent() const { return d->freeContent; }
bool OV_CodeListMapping::showRadioButtons() const { return d->showRadioButtons; }

void OV_CodeListMapping::setKey(const QUuid &key) { d->key = key; }
void OV_CodeListMapping::setGroupId(const QUuid &id) { d->groupId = id; }
void OV_CodeListMapping::setCodeListId(const QUuid &id) { d->codeListId = id; }
void OV_CodeListMapping::setDataDef(const QString &dataDefId) { d->dataDefId = dataDefId; }
void OV_CodeListMapping::setFieldName(const QString &name) { d->fieldName = name; }
void OV_CodeListMapping::setFreeContent(bool on) { d->freeContent = on; }
void OV_CodeListMapping::setShowRadioButtons(bool on) { d->showRadioButtons = on; }

bool OV_CodeListMapping::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldKey: setKey(OV_UuidValue::fromUuidOrBytes(value)); return true;
    case FieldGroupId: setGroupId(OV_UuidValue::fromUuidOrBytes(value)); return true;
    case FieldCodeListId: setCodeListId(OV_UuidValue::fromUuidOrBytes(value)); return true;
    case FieldDataDefId: setDataDef(value.toString()); return true;
    case FieldFieldName: setFieldName(value.toString()); return true;
    // QVariant::toBool() takes the texts "", "0" and "false" as false and other text as true.
    case FieldFreeContent: setFreeContent(value.toBool()); return true;
    case FieldShowRadioButtons: setShowRadioButtons(value.toBool()); return true;
    default: return false;
    }
}

QVariant OV_CodeListMapping::value(int fieldId) const
{
    switch (fieldId) {
    case FieldKey: return d->key;
    case FieldGroupId: return d->groupId;
    case FieldCodeListId: return d->codeListId;
    case FieldDataDefId: return d->dataDefId;
    case FieldFieldName: return d->fieldName;
    case FieldFreeContent: return d->freeContent;
    case FieldShowRadioButtons: return d->showRadioButtons;
    default: return QVariant();
    }
}

// A missing or non-text member reads as an empty string, so it resets its field to the null UUID
// or empty text instead of keeping the old value. Even an empty object ends the null state.
void OV_CodeListMapping::readJson(const QJsonObject &object)
{
    d.detach();
    d->key = OV_CodeListKey::read(object.value(QStringLiteral("key")).toString());
    d->groupId = OV_CodeListKey::read(object.value(QStringLiteral("GroupId")).toString());
    d->codeListId = OV_CodeListKey::read(object.value(QStringLiteral("CodelistId")).toString());
    d->dataDefId = object.value(QStringLiteral("DataDefId")).toString();
    d->fieldName = object.value(QStringLiteral("Fieldname")).toString();
}

QJsonObject OV_CodeListMapping::writeJson() const
{
    QJsonObject object;
    // JSON names are case-sensitive, and "CodelistId" and "Fieldname" differ in case from the enum
    // names; readJson() looks for these exact spellings.
    object.insert(QStringLiteral("key"), OV_CodeListKey::text(d->key));
    object.insert(QStringLiteral("GroupId"), OV_CodeListKey::text(d->groupId));
    object.insert(QStringLiteral("CodelistId"), OV_CodeListKey::text(d->codeListId));
    object.insert(QStringLiteral("DataDefId"), d->dataDefId);
    object.insert(QStringLiteral("Fieldname"), d->fieldName);
    return object;
}
