/*
 * Keeps the settings of a column in a shared record that copies point to until one of them is
 * changed. Two readers, for QJsonObject and OV_JsonView, go through the one template readColumn(),
 * which fills a record completely. Two writers exist side by side: writeJson() builds a
 * QJsonObject and appendJsonText() writes text straight to a buffer. They repeat the same members
 * and the same conditions for leaving one out, so a new member has to be added to both and to
 * readColumn().
 */
#include "import/OV_ImportColumnDef.h"

#include "core/OV_JsonText.h"
#include "core/Uuid.h"
#include "import/OV_JsonView.h"

#include <QJsonValue>
#include <QSharedData>

// Copied by QSharedDataPointer when a shared record is about to be changed, so a plain copyable
// member needs no further code here.
class OV_ImportColumnDefData : public QSharedData
{
public:
    OV_ImportColumnDefData() = default;
    // A record whose id is set at once (no fresh id made).
    explicit OV_ImportColumnDefData(const QUuid &given) : id(given) {}

    // Made for a default constructed record only; the copy made on detaching keeps the id, so two
    // copies of a column share it until one is given another.
    QUuid id = createUuid(1);
    QString name;
    // A fresh record has -1 here and in fixedLength, whereas one read from a QJsonObject without
    // these keys has 0.
    int position = -1;
    int fixedLength = -1;
    QString format;
    QUuid mappingId;
    QUuid constraintId;
    QString targetField; // null until set: an empty but set text is written
    QString constValue;
    QString constValueDesc;
    bool ignoreEmptyFields = false;
    bool ignoreCodeList = false;
    bool ignoreRowIfEmpty = false;
    QStringList sampleEntries;
};

OV_ImportColumnDef::OV_ImportColumnDef()
    : d(new OV_ImportColumnDefData)
{
}

OV_ImportColumnDef::OV_ImportColumnDef(OV_ImportColumnDefData *data) : d(data) {}

// Defaulted here and not in the header, where the data class is incomplete and could not be copied
// or deleted.
OV_ImportColumnDef::OV_ImportColumnDef(const OV_ImportColumnDef &other) = default;
OV_ImportColumnDef &OV_ImportColumnDef::operator=(const OV_ImportColumnDef &other) = default;
OV_ImportColumnDef::~OV_ImportColumnDef() = default;

QUuid OV_ImportColumnDef::id() const { return d->id; }
QString OV_ImportColumnDef::name() const { return d->name; }
int OV_ImportColumnDef::position() const { return d->position; }
int OV_ImportColumnDef::fixedLength() const { return d->fixedLength; }
QString OV_ImportColumnDef::format() const { return d->format; }
QUuid OV_ImportColumnDef::mappingId() const { return d->mappingId; }
QUuid OV_ImportColumnDef::constraintId() const { return d->constraintId; }
QString OV_ImportColumnDef::targetField() const { return d->targetField; }
QString OV_ImportColumnDef::constValue() const { return d->constValue; }
QString OV_ImportColumnDef::constValueDesc() const { return d->constValueDesc; }
bool OV_ImportColumnDef::ignoreEmptyFields() const { return d->ignoreEmptyFields; }
bool OV_ImportColumnDef::ignoreCodeList() const { return d->ignoreCodeList; }
bool OV_ImportColumnDef::ignoreRowIfEmpty() const { return d->ignoreRowIfEmpty; }
QStringList OV_ImportColumnDef::sampleEntries() const { return d->sampleEntries; }

// The setters go through the non-const d, which detaches first: after b = a, b.setName() leaves
// a.name() as it was. The getters above are const and do not copy the record.
void OV_ImportColumnDef::setId(const QUuid &id) { d->id = id; }
void OV_ImportColumnDef::setName(const QString &name) { d->name = name; }
void OV_ImportColumnDef::setPosition(int position) { d->position = position; }
void OV_ImportColumnDef::setFixedLength(int length) { d->fixedLength = length; }
void OV_ImportColumnDef::setFormat(const QString &format) { d->format = format; }
void OV_ImportColumnDef::setMappingId(const QUuid &id) { d->mappingId = id; }
void OV_ImportColumnDef::setConstraintId(const QUuid &id) { d->constraintId = id; }
// After this call the member is written even for a null argument: setTargetField(QString()) gives
// "targetField": "" in the JSON. Reading JSON without the key makes it null again.
void OV_ImportColumnDef::setTargetField(const QString &field)
{
    // Keep "set but empty" apart from "never set".
    d->targetField = field.isNull() ? QString(QLatin1String("")) : field;
}
// Here null and empty text count the same: both are left out when writing.
void OV_ImportColumnDef::setConstValue(const QString &value) { d->constValue = value; }
void OV_ImportColumnDef::setConstValueDesc(const QString &text) { d->constValueDesc = text; }
void OV_ImportColumnDef::setIgnoreEmptyFields(bool on) { d->ignoreEmptyFields = on; }
void OV_ImportColumnDef::setIgnoreCodeList(bool on) { d->ignoreCodeList = on; }
void OV_ImportColumnDef::setIgnoreRowIfEmpty(bool on) { d->ignoreRowIfEmpty = on; }
void OV_ImportColumnDef::setSampleEntries(const QStringList &entries) { d->sampleEntries = entries; }
void OV_ImportColumnDef::addSampleEntry(const QString &entry) { d->sampleEntries.append(entry); }

QVariant OV_ImportColumnDef::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return d->id;
    case FieldMappingId: return d->mappingId;
    case FieldConstraintId: return d->constraintId;
    case FieldName: return d->name;
    case FieldPosition: return d->position;
    default: return QVariant();
    }
}

// True means that the field is known, not that the value fitted: text that is no number, given for
// FieldPosition, sets 0 and still returns true.
bool OV_ImportColumnDef::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldId: setId(value.toUuid()); return true;
    case FieldMappingId: setMappingId(value.toUuid()); return true;
    case FieldConstraintId: setConstraintId(value.toUuid()); return true;
    case FieldName: setName(value.toString()); return true;
    case FieldPosition: setPosition(value.toInt()); return true;
    default: return false;
    }
}

namespace {
namespace importcolumndef {

// The two overloads let readColumn() treat both kinds of JSON value alike. Text that is no UUID
// gives a null id here.
QUuid uuidOf(const QJsonValue &value) { return QUuid(value.toString()); }
QUuid uuidOf(const OV_JsonView &value) { return value.toUuid(); }

// A member whose text is the braced UUID.
void uuidMember(OV_JsonText::ObjectText &object, const char *key, const QUuid &uuid)
{
    // key() hands back the buffer for the value. The quotes make it a JSON string; a braced UUID
    // has no character that would need escaping.
    QByteArray &out = object.key(key);
    out += '"';
    appendBracedUuid(out, uuid);
    out += '"';
}

// QJsonObject or OV_JsonView.
template<typename Object>
void readColumn(OV_ImportColumnDefData &d, const Object &json)
{
    // A key is absent where its value is undefined.
    const auto id = json.value(QLatin1String("id"));
    // Every member is assigned, present or not, so reading into a used record leaves no old value
    // behind. A missing id is replaced by a new one, since both writers write it unconditionally.
    d.id = id.isUndefined() ? createUuid(1) : uuidOf(id);
    d.name = json.value(QLatin1String("colName")).toString();
    d.position = json.value(QLatin1String("colPos")).toInt();
    d.format = json.value(QLatin1String("format")).toString();
    d.fixedLength = json.value(QLatin1String("fixedLength")).toInt();
    const auto mappingId = json.value(QLatin1String("mappingId"));
    d.mappingId = mappingId.isUndefined() ? QUuid() : uuidOf(mappingId);
    const auto constraintId = json.value(QLatin1String("constraintsId"));
    d.constraintId = constraintId.isUndefined() ? QUuid() : uuidOf(constraintId);
    const auto targetField = json.value(QLatin1String("targetField"));
    // Missing gives null; present but not text, such as a JSON null, gives empty but set. The
    // writers test isNull(), so the second is written back as "" and the first stays absent.
    d.targetField = targetField.isUndefined() ? QString() : targetField.toString(QLatin1String(""));
    d.constValue = json.value(QLatin1String("constValue")).toString();
    d.constValueDesc = json.value(QLatin1String("constValueDesc")).toString();
    d.ignoreRowIfEmpty = json.value(QLatin1String("ignoreRowIfEmpty")).toBool(false);
    d.ignoreEmptyFields = json.value(QLatin1String("ignoreEmptyFields")).toBool(false);
    d.ignoreCodeList = json.value(QLatin1String("ignoreCodeList")).toBool(false);
    // Without this, reading a second time would append to the earlier samples.
    d.sampleEntries.clear();
    const auto samples = json.value(QLatin1String("sampleEntries")).toArray();
    for (const auto &v : samples)
        d.sampleEntries.append(v.toString());
}

} // namespace importcolumndef
} // namespace

// *d detaches first, so other copies of this column keep their values.
void OV_ImportColumnDef::readJson(const QJsonObject &json) { importcolumndef::readColumn(*d, json); }

void OV_ImportColumnDef::readJson(const OV_JsonView &json) { importcolumndef::readColumn(*d, json); }

void OV_ImportColumnDef::writeJson(QJsonObject &json) const
{
    json.insert(QLatin1String("id"), d->id.toString(QUuid::WithBraces));
    json.insert(QLatin1String("colName"), d->name);
    json.insert(QLatin1String("colPos"), d->position);
    json.insert(QLatin1String("fixedLength"), d->fixedLength);
    json.insert(QLatin1String("ignoreEmptyFields"), d->ignoreEmptyFields);
    json.insert(QLatin1String("ignoreCodeList"), d->ignoreCodeList);
    json.insert(QLatin1String("ignoreRowIfEmpty"), d->ignoreRowIfEmpty);
    json.insert(QLatin1String("sampleEntries"), QJsonArray::fromStringList(d->sampleEntries));
    // From here on members are left out when unset; readColumn() turns the missing key back into a
    // null or empty value.
    if (!d->constraintId.isNull())
        json.insert(QLatin1String("constraintsId"), d->constraintId.toString(QUuid::WithBraces));
    if (!d->format.isEmpty())
        json.insert(QLatin1String("format"), d->format);
    if (!d->mappingId.isNull())
        json.insert(QLatin1String("mappingId"), d->mappingId.toString(QUuid::WithBraces));
    if (!d->targetField.isNull())
        json.insert(QLatin1String("targetField"), d->targetField);
    if (!d->constValue.isEmpty())
        json.insert(QLatin1String("constValue"), d->constValue);
    if (!d->constValueDesc.isEmpty())
        json.insert(QLatin1String("constValueDesc"), d->constValueDesc);
}

void OV_ImportColumnDef::appendJsonText(QByteArray &out, int level) const
{
    // writeJson's members in Qt's order.
    OV_JsonText::ObjectText object(out, level);
    // QJsonObject orders its keys by character code, so a new member must go in at its sorted
    // place: constValueDesc comes before constraintsId because 'V' is less than 'r'.
    object.string("colName", d->name);
    object.integer("colPos", d->position);
    if (!d->constValue.isEmpty())
        object.string("constValue", d->constValue);
    if (!d->constValueDesc.isEmpty())
        object.string("constValueDesc", d->constValueDesc);
    if (!d->constraintId.isNull())
        importcolumndef::uuidMember(object, "constraintsId", d->constraintId);
    object.integer("fixedLength", d->fixedLength);
    if (!d->format.isEmpty())
        object.string("format", d->format);
    importcolumndef::uuidMember(object, "id", d->id);
    object.boolean("ignoreCodeList", d->ignoreCodeList);
    object.boolean("ignoreEmptyFields", d->ignoreEmptyFields);
    object.boolean("ignoreRowIfEmpty", d->ignoreRowIfEmpty);
    if (!d->mappingId.isNull())
        importcolumndef::uuidMember(object, "mappingId", d->mappingId);
    object.strings("sampleEntries", d->sampleEntries);
    if (!d->targetField.isNull())
        object.string("targetField", d->targetField);
    object.end();
}

void OV_ImportColumnDef::appendJsonText(QByteArray &out, const QList<OV_ImportColumnDef> &columns, int level)
{
    OV_JsonText::appendArray(out, columns, level, [](QByteArray &to, const OV_ImportColumnDef &column, int at) {
        column.appendJsonText(to, at);
    });
}

template<typename Array>
QList<OV_ImportColumnDef> OV_ImportColumnDef::listOf(const Array &array)
{
    QList<OV_ImportColumnDef> columns;
    columns.reserve(array.size());
    // An element that is no object reads as an empty one and still gives a column, with a new id,
    // so for a QJsonArray the result has as many columns as the array.
    for (const auto &v : array) {
        // readJson sets the id.
        OV_ImportColumnDef column(new OV_ImportColumnDefData(QUuid()));
        column.readJson(v.toObject());
        columns.append(column);
    }
    return columns;
}

QList<OV_ImportColumnDef> OV_ImportColumnDef::listFromJson(const QJsonArray &array) { return listOf(array); }

QList<OV_ImportColumnDef> OV_ImportColumnDef::listFromJson(const OV_JsonView &array) { return listOf(array); }

QJsonArray OV_ImportColumnDef::listToJson(const QList<OV_ImportColumnDef> &columns)
{
    QJsonArray array;
    for (const OV_ImportColumnDef &column : columns) {
        QJsonObject json;
        column.writeJson(json);
        array.append(json);
    }
    return array;
}
