/*
 * Holds a code list in one shared payload and gives access to it by named accessors, by field
 * number and as JSON. The numbered value() and setValue() use the stored form, in which the
 * entries are a single JSON document in bytes and the type is a number. readJson() and writeJson()
 * use the document form, in which the type is a word and the entries are a plain array. Writing
 * through the payload pointer detaches it first, so a setter never changes another copy of the
 * list.
 */
#include "codelists/Orvelo_CodeList.h"

#include "codelists/OV_CodeListKey.h"
#include "core/items/OV_UuidValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSharedData>

// Copied as a whole when a shared list is first written, so a member added here has to be
// copyable. The record of a failed parse travels with copies too.
class Orvelo_CodeListData : public QSharedData
{
public:
    QUuid key;
    QString name;
    int type = Orvelo_CodeList::SystemList;
    QString description;
    QList<OV_CodeListEntry> codes;
    QString version;
    std::optional<Orvelo_CodeList::ParseFailure> parseFailure;
};

namespace {
namespace codelist {

int typeOf(int type)
{
    // Narrows any number to the two known types: 20 stays 20, while 0 or 15 becomes 10. Both
    // setType() and the numbered setValue() pass through here, so the payload holds no third
    // value.
    return type == Orvelo_CodeList::UserList ? int(Orvelo_CodeList::UserList) : int(Orvelo_CodeList::SystemList);
}

QString documentKey()
{
    return QStringLiteral("codeList");
}

} // namespace codelist
} // namespace

Orvelo_CodeList::Orvelo_CodeList()
    : d(new Orvelo_CodeListData)
{
}

Orvelo_CodeList::Orvelo_CodeList(const Orvelo_CodeList &other) = default;

Orvelo_CodeList &Orvelo_CodeList::operator=(const Orvelo_CodeList &other)
{
    // The base class part lies outside the shared payload and has to be assigned separately.
    OrveloItem::operator=(other);
    d = other.d;
    return *this;
}

Orvelo_CodeList::~Orvelo_CodeList() = default;

QUuid Orvelo_CodeList::key() const { return d->key; }
QString Orvelo_CodeList::name() const { return d->name; }
QString Orvelo_CodeList::description() const { return d->description; }
QString Orvelo_CodeList::version() const { return d->version; }
int Orvelo_CodeList::type() const { return d->type; }
QList<OV_CodeListEntry> Orvelo_CodeList::codes() const { return d->codes; }
std::optional<Orvelo_CodeList::ParseFailure> Orvelo_CodeList::lastParseFailure() const { return d->parseFailure; }

void Orvelo_CodeList::setKey(const QUuid &key) { d->key = key; }
void Orvelo_CodeList::setName(const QString &name) { d->name = name; }
void Orvelo_CodeList::setDescription(const QString &description) { d->description = description; }
void Orvelo_CodeList::setVersion(const QString &version) { d->version = version; }
void Orvelo_CodeList::setType(int type) { d->type = codelist::typeOf(type); }
void Orvelo_CodeList::setCodes(const QList<OV_CodeListEntry> &codes) { d->codes = codes; }

bool Orvelo_CodeList::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldKey: setKey(OV_UuidValue::fromUuidOrBytes(value)); return true;
    case FieldName: setName(value.toString()); return true;
    case FieldType: setType(value.toInt()); return true;
    case FieldDescription: setDescription(value.toString()); return true;
    case FieldVersion: setVersion(value.toString()); return true;
    case FieldCodes: {
        const QByteArray bytes = value.toByteArray();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        // The bytes and the parser's error are kept for lastParseFailure(), and the entries held
        // so far stay as they were. An empty value is not valid JSON and ends here as well.
        if (error.error != QJsonParseError::NoError) {
            d->parseFailure = ParseFailure{QStringLiteral("Mapping definiton json parse error : %1").arg(error.errorString()),
                                           int(error.error), bytes};
            return false;
        }
        // Entries are read into a fresh list that then replaces the old one, because
        // listFromJson() appends. A valid document without the "codeList" array therefore leaves
        // the list with no entries.
        QList<OV_CodeListEntry> codes;
        OV_CodeListEntry::listFromJson(document.object().value(codelist::documentKey()).toArray(), codes);
        d->codes = codes;
        return true;
    }
    // A variant that holds no code list converts to a default one, which resets this object.
    case FieldCodeList: *this = value.value<Orvelo_CodeList>(); return true;
    // Unknown numbers are ignored and still give true, so false from this method means only that
    // the entries did not parse.
    default: return true;
    }
}

bool Orvelo_CodeList::setValue(const QString &name, const QVariant &value)
{
    return OrveloItem::setValue(name, value);
}

QVariant Orvelo_CodeList::value(int fieldId) const
{
    switch (fieldId) {
    case FieldKey: return d->key;
    case FieldName: return d->name;
    case FieldType: return d->type;
    case FieldDescription: return d->description;
    case FieldVersion: return d->version;
    case FieldCodes: {
        QJsonObject object;
        object.insert(codelist::documentKey(), OV_CodeListEntry::listToJson(d->codes));
        // Writes the same document that setValue() parses for this field, so the bytes can be
        // stored and read back.
        return QJsonDocument(object).toJson(QJsonDocument::Indented);
    }
    case FieldCodeList: return QVariant::fromValue(*this);
    default: return QVariant();
    }
}

void Orvelo_CodeList::readJson(const QJsonObject &object)
{
    // From here on the payload belongs to this object alone, including the entry list handed out
    // by reference below.
    d.detach();
    d->key = OV_CodeListKey::read(object.value(QStringLiteral("key")).toString());
    d->name = object.value(QStringLiteral("name")).toString();
    d->description = object.value(QStringLiteral("description")).toString();
    d->version = object.value(QStringLiteral("version")).toString();
    // The comparison is case-sensitive: "user" gives 20, but "User" or a missing type gives 10.
    d->type = object.value(QStringLiteral("type")).toString() == QLatin1String("user") ? int(UserList) : int(SystemList);
    // The other fields are overwritten, but entries add up: an object holding three that reads two
    // more ends with five. Start from a new object to get just the document's entries.
    OV_CodeListEntry::listFromJson(object.value(QStringLiteral("codes")).toArray(), d->codes);
}

QJsonObject Orvelo_CodeList::writeJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("key"), OV_CodeListKey::text(d->key));
    object.insert(QStringLiteral("name"), d->name);
    object.insert(QStringLiteral("description"), d->description);
    object.insert(QStringLiteral("type"), d->type == UserList ? QStringLiteral("user") : QStringLiteral("system"));
    object.insert(QStringLiteral("codes"), OV_CodeListEntry::listToJson(d->codes));
    return object;
}
