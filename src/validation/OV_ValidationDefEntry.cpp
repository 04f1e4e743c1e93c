/*
 * Keeps the fields of a check in one reference-counted payload and offers them through typed
 * accessors, through numeric field ids and as JSON. The config object carries the expression,
 * error message, final script and variables; configData() packs it as binary JSON, while
 * writeJson() extends it with the ids, name and description. The custom error message is in
 * neither JSON form and is reached only by accessor or field id. No write detaches the payload, so
 * it shows in every copy of the entry.
 */
#include "validation/OV_ValidationDefEntry.h"

#include "validation/OV_ValidationRecordSupport.h"

#include <QBinaryJson>
#include <QJsonValue>
#include <QSharedData>

using namespace OV_ValidationRecordSupport;

// QSharedData supplies the reference count. The header only declares this type, so the copy
// operations and the destructor are defined in this file, where it is complete.
struct OV_ValidationDefEntry::Payload : QSharedData
{
    QUuid id;
    QUuid groupId;
    QString name;
    QString description;
    QString expression;
    QString errorMessage;
    QString customErrorMessage;
    QString finalScript;
    QStringList variables;
};

// Each constructor and the assignment leave p pointing to a payload, which is why the accessors
// use it without a null check.
OV_ValidationDefEntry::OV_ValidationDefEntry()
    : p(new Payload)
{
}

OV_ValidationDefEntry::OV_ValidationDefEntry(const OV_ValidationDefEntry &other) = default;

OV_ValidationDefEntry &OV_ValidationDefEntry::operator=(const OV_ValidationDefEntry &other)
{
    OrveloItem::operator=(other);
    // Takes over the pointer, not the contents: both entries now write to the same payload, and
    // the former one is deleted if this was its last holder.
    p = other.p;
    return *this;
}

OV_ValidationDefEntry::~OV_ValidationDefEntry() = default;

QVariant OV_ValidationDefEntry::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return p->id;
    case FieldGroupId: return p->groupId;
    case FieldName: return p->name;
    case FieldDescription: return p->description;
    case FieldExpression: return p->expression;
    case FieldFinalScript: return p->finalScript;
    case FieldErrorMessage: return p->errorMessage;
    // Built anew from the current fields on each call, so it reflects earlier setter calls.
    case FieldConfigData: return configData();
    case FieldCustomErrorMessage:
        // Empty is written as NULL.
        return p->customErrorMessage.isEmpty() ? QVariant() : QVariant(p->customErrorMessage);
    default: return QVariant();
    }
}

// The result is true for every id, including unknown ones that change nothing, so it does not tell
// whether a field was written.
bool OV_ValidationDefEntry::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldId: p->id = uuidFromVariant(value); break;
    case FieldGroupId: p->groupId = uuidFromVariant(value); break;
    case FieldName: p->name = value.toString(); break;
    case FieldDescription: p->description = value.toString(); break;
    case FieldExpression: p->expression = value.toString(); break;
    case FieldFinalScript: p->finalScript = value.toString(); break;
    case FieldErrorMessage: p->errorMessage = value.toString(); break;
    case FieldCustomErrorMessage: p->customErrorMessage = value.toString(); break;
    // Replaces expression, error message, final script and variables together. When these are also
    // set one by one, the later write wins.
    case FieldConfigData: setConfigData(value.toByteArray()); break;
    default: break;
    }
    return true;
}

QUuid OV_ValidationDefEntry::id() const { return p->id; }
void OV_ValidationDefEntry::setId(const QUuid &id) { p->id = id; }
QUuid OV_ValidationDefEntry::groupId() const { return p->groupId; }
void OV_ValidationDefEntry::setGroupId(const QUuid &id) { p->groupId = id; }
QString OV_ValidationDefEntry::name() const { return p->name; }
void OV_ValidationDefEntry::setName(const QString &name) { p->name = name; }
QString OV_ValidationDefEntry::description() const { return p->description; }
void OV_ValidationDefEntry::setDescription(const QString &text) { p->description = text; }
QString OV_ValidationDefEntry::expression() const { return p->expression; }
void OV_ValidationDefEntry::setExpression(const QString &text) { p->expression = text; }
QString OV_ValidationDefEntry::errorMessage() const { return p->errorMessage; }
void OV_ValidationDefEntry::setErrorMessage(const QString &text) { p->errorMessage = text; }
QString OV_ValidationDefEntry::customErrorMessage() const { return p->customErrorMessage; }
void OV_ValidationDefEntry::setCustomErrorMessage(const QString &text) { p->customErrorMessage = text; }
QString OV_ValidationDefEntry::finalScript() const { return p->finalScript; }
void OV_ValidationDefEntry::setFinalScript(const QString &text) { p->finalScript = text; }
QStringList OV_ValidationDefEntry::variables() const { return p->variables; }
void OV_ValidationDefEntry::setVariables(const QStringList &names) { p->variables = names; }

// Only the presence of "version" is tested, not its value. Other missing keys reset their field:
// {"version": 1, "expresion": "a"} sets the expression to "a" and empties both texts and the
// variables.
bool OV_ValidationDefEntry::setConfigJson(const QJsonDocument &document)
{
    const QJsonObject object = document.object();
    if (!object.contains(QStringLiteral("version")))
        return false;
    // The key must be spelled exactly as configJson() writes it, or stored configs would load with
    // an empty expression.
    p->expression = object.value(QStringLiteral("expresion")).toString();
    p->errorMessage = object.value(QStringLiteral("errorMessage")).toString();
    p->finalScript = object.value(QStringLiteral("finalScript")).toString();
    p->variables.clear();
    for (const QJsonValue &v : object.value(QStringLiteral("variables")).toArray())
        p->variables.append(v.toString());
    return true;
}

void OV_ValidationDefEntry::configJson(QJsonDocument &document) const
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), 1);
    object.insert(QStringLiteral("expresion"), p->expression);
    object.insert(QStringLiteral("errorMessage"), p->errorMessage);
    object.insert(QStringLiteral("finalScript"), p->finalScript);
    object.insert(QStringLiteral("variables"), QJsonArray::fromStringList(p->variables));
    document.setObject(object);
}

void OV_ValidationDefEntry::setConfigData(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // Validate checks the structure of the bytes first; malformed data gives a null document, and
    // the entry then keeps its fields.
    const QJsonDocument document = QBinaryJson::fromBinaryData(bytes, QBinaryJson::Validate);
    if (document.isNull())
        return;
    setConfigJson(document);
}

QByteArray OV_ValidationDefEntry::configData() const
{
    QJsonDocument document;
    configJson(document);
    return QBinaryJson::toBinaryData(document);
}

void OV_ValidationDefEntry::readJson(const QJsonObject &object)
{
    // Tested before the first assignment, so an object without "version" leaves the entry wholly
    // unchanged rather than half overwritten.
    if (!object.contains(QStringLiteral("version")))
        return;
    p->id = uuidFromJson(object, QStringLiteral("id"));
    p->groupId = uuidFromJson(object, QStringLiteral("groupId"));
    p->name = object.value(QStringLiteral("name")).toString();
    p->description = object.value(QStringLiteral("description")).toString();
    // The config keys lie on the same level as id and name, so the whole object serves as the
    // config document.
    setConfigJson(QJsonDocument(object));
}

void OV_ValidationDefEntry::writeJson(QJsonObject &object) const
{
    QJsonDocument config;
    configJson(config);
    // Replaces whatever the caller's object held, so this must come before the inserts below.
    object = config.object();
    object.insert(QStringLiteral("id"), uuidToJson(p->id));
    object.insert(QStringLiteral("groupId"), uuidToJson(p->groupId));
    object.insert(QStringLiteral("name"), p->name);
    object.insert(QStringLiteral("description"), p->description);
}

QList<OV_ValidationDefEntry> OV_ValidationDefEntry::readJsonList(const QJsonArray &array)
{
    QList<OV_ValidationDefEntry> entries;
    entries.reserve(array.size());
    for (const QJsonValue &v : array) {
        // A new entry in each pass gives each record its own payload. One entry declared outside
        // the loop would share its payload with every list element, and three records would all
        // show the third. An element without "version" still adds a default entry, so the list is
        // as long as the array.
        OV_ValidationDefEntry entry;
        entry.readJson(v.toObject());
        entries.append(entry);
    }
    return entries;
}

// The order is kept, so readJsonList() restores the same sequence; custom error messages come back
// empty.
QJsonArray OV_ValidationDefEntry::writeJsonList(const QList<OV_ValidationDefEntry> &entries)
{
    QJsonArray array;
    for (const OV_ValidationDefEntry &entry : entries) {
        QJsonObject object;
        entry.writeJson(object);
        array.append(object);
    }
    return array;
}
