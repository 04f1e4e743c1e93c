/*
 * Holds two records, a profile and a link between a profile and a group, each with its fields in a
 * payload behind a QSharedDataPointer. Copies share the payload until one of them is written;
 * access through the pointer in a non-const method makes the private copy first. The profile also
 * converts itself to and from JSON and hands its groups to the group class for that. The link has
 * no JSON form and is reached by accessor or field id.
 */
#include "validation/OV_ValidationProfileEntry.h"

#include "validation/OV_ValidationRecordSupport.h"

#include <QJsonValue>
#include <QSharedData>

using namespace OV_ValidationRecordSupport;

// Detaching copies this struct with its copy constructor, so a new member must be copyable by
// value to keep profiles independent.
struct OV_ValidationProfileEntry::Payload : QSharedData
{
    QUuid id;
    QString name;
    QString description;
    QString email;
    QString logFilePath;
    QString domain;
    bool withoutDeletedArticles = false;
    bool mergePoolAndAssortmentData = true;
    int version = 0;
    // Detaching copies the list but not the payloads of the groups in it. A group changed through
    // one profile's list therefore changes in the profile copies that hold it too.
    QList<OV_ValidationGroup> groups;
};

OV_ValidationProfileEntry::OV_ValidationProfileEntry()
    : p(new Payload)
{
}

OV_ValidationProfileEntry::OV_ValidationProfileEntry(const OV_ValidationProfileEntry &other) = default;

OV_ValidationProfileEntry &OV_ValidationProfileEntry::operator=(const OV_ValidationProfileEntry &other)
{
    // The base part isn't in the payload and has to be assigned here by hand.
    OrveloItem::operator=(other);
    p = other.p;
    return *this;
}

OV_ValidationProfileEntry::~OV_ValidationProfileEntry() = default;

QVariant OV_ValidationProfileEntry::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return p->id;
    case FieldName: return p->name;
    case FieldDescription: return p->description;
    case FieldEmail: return p->email;
    case FieldDomain: return p->domain;
    case FieldLogFilePath: return p->logFilePath;
    case FieldMergePoolAndAssortmentData: return p->mergePoolAndAssortmentData;
    case FieldWithoutDeletedArticles: return p->withoutDeletedArticles;
    case FieldVersion: return p->version;
    // The groups have no field id, so value and setValue can't reach them.
    default: return QVariant();
    }
}

// An unknown id leaves the fields alone and still returns true. Text that is no number sets the
// version to 0.
bool OV_ValidationProfileEntry::setValue(int fieldId, const QVariant &value)
{
    Payload *d = p.data(); // detaches
    switch (fieldId) {
    case FieldId: d->id = uuidFromVariant(value); break;
    case FieldName: d->name = value.toString(); break;
    case FieldDescription: d->description = value.toString(); break;
    case FieldEmail: d->email = value.toString(); break;
    case FieldDomain: d->domain = value.toString(); break;
    case FieldLogFilePath: d->logFilePath = value.toString(); break;
    case FieldMergePoolAndAssortmentData: d->mergePoolAndAssortmentData = value.toBool(); break;
    case FieldWithoutDeletedArticles: d->withoutDeletedArticles = value.toBool(); break;
    case FieldVersion: d->version = value.toInt(); break;
    default: break;
    }
    return true;
}

QUuid OV_ValidationProfileEntry::id() const { return p->id; }
void OV_ValidationProfileEntry::setId(const QUuid &id) { p->id = id; }
QString OV_ValidationProfileEntry::name() const { return p->name; }
void OV_ValidationProfileEntry::setName(const QString &name) { p->name = name; }
QString OV_ValidationProfileEntry::description() const { return p->description; }
void OV_ValidationProfileEntry::setDescription(const QString &text) { p->description = text; }
QString OV_ValidationProfileEntry::email() const { return p->email; }
void OV_ValidationProfileEntry::setEmail(const QString &text) { p->email = text; }
QString OV_ValidationProfileEntry::domain() const { return p->domain; }
void OV_ValidationProfileEntry::setDomain(const QString &text) { p->domain = text; }
QString OV_ValidationProfileEntry::logFilePath() const { return p->logFilePath; }
void OV_ValidationProfileEntry::setLogFilePath(const QString &text) { p->logFilePath = text; }
bool OV_ValidationProfileEntry::withoutDeletedArticles() const { return p->withoutDeletedArticles; }
void OV_ValidationProfileEntry::setWithoutDeletedArticles(bool on) { p->withoutDeletedArticles = on; }
bool OV_ValidationProfileEntry::mergePoolAndAssortmentData() const { return p->mergePoolAndAssortmentData; }
void OV_ValidationProfileEntry::setMergePoolAndAssortmentData(bool on) { p->mergePoolAndAssortmentData = on; }
int OV_ValidationProfileEntry::version() const { return p->version; }
void OV_ValidationProfileEntry::setVersion(int version) { p->version = version; }
QList<OV_ValidationGroup> OV_ValidationProfileEntry::groups() const { return p->groups; }
// Appends without looking for a group with the same id, so a repeated call holds the group twice.
// The stored copy shares its payload with the caller's group, and later changes to either show in
// both.
void OV_ValidationProfileEntry::addGroup(const OV_ValidationGroup &group) { p->groups.append(group); }

void OV_ValidationProfileEntry::readJson(const QJsonObject &object)
{
    Payload *d = p.data();
    d->id = uuidFromJson(object, QStringLiteral("id"));
    d->name = object.value(QStringLiteral("name")).toString();
    d->description = object.value(QStringLiteral("description")).toString();
    d->email = object.value(QStringLiteral("email")).toString();
    // The key spellings "domaine", "logfilePath" and "withoutdeletedarticles" have to stay the
    // same here and in writeJson, or the value is lost on the way through a file.
    d->domain = object.value(QStringLiteral("domaine")).toString();
    d->logFilePath = object.value(QStringLiteral("logfilePath")).toString();
    d->withoutDeletedArticles = object.value(QStringLiteral("withoutdeletedarticles")).toBool();
    // A key that is absent or no bool gives false, so the member's default of true doesn't survive
    // a read.
    d->mergePoolAndAssortmentData = object.value(QStringLiteral("mergePoolAndAssortmentData")).toBool();
    // Only text is taken: "12" gives 12 and "abc" gives 0, while a JSON number 12 is passed over
    // and the version stays as it was.
    const QJsonValue version = object.value(QStringLiteral("version"));
    if (version.isString())
        d->version = version.toString().toInt();
    // The plain fields are overwritten but groups are added, so reading twice into one profile
    // doubles them. Start from a fresh profile.
    d->groups.append(OV_ValidationGroup::readJsonList(object.value(QStringLiteral("groups")).toArray()));
}

void OV_ValidationProfileEntry::writeJson(QJsonObject &object) const
{
    // Written as text since readJson takes the version only from a string.
    object.insert(QStringLiteral("version"), QString::number(p->version));
    object.insert(QStringLiteral("id"), uuidToJson(p->id));
    object.insert(QStringLiteral("name"), p->name);
    object.insert(QStringLiteral("description"), p->description);
    object.insert(QStringLiteral("email"), p->email);
    object.insert(QStringLiteral("domaine"), p->domain);
    object.insert(QStringLiteral("logfilePath"), p->logFilePath);
    object.insert(QStringLiteral("withoutdeletedarticles"), p->withoutDeletedArticles);
    object.insert(QStringLiteral("mergePoolAndAssortmentData"), p->mergePoolAndAssortmentData);
    object.insert(QStringLiteral("groups"), OV_ValidationGroup::writeJsonList(p->groups));
}

// ---- link row ----

struct OV_ValidationProfileToGroup::Payload : QSharedData
{
    // Both ids are null in a default-constructed link, which makes it incomplete until each is
    // set.
    QUuid profileId;
    QUuid groupId;
};

OV_ValidationProfileToGroup::OV_ValidationProfileToGroup()
    : p(new Payload)
{
}

OV_ValidationProfileToGroup::OV_ValidationProfileToGroup(const QUuid &profileId, const QUuid &groupId)
    : p(new Payload)
{
    p->profileId = profileId;
    p->groupId = groupId;
}

OV_ValidationProfileToGroup::OV_ValidationProfileToGroup(const OV_ValidationProfileToGroup &other) = default;

OV_ValidationProfileToGroup &OV_ValidationProfileToGroup::operator=(const OV_ValidationProfileToGroup &other)
{
    OrveloItem::operator=(other);
    p = other.p;
    return *this;
}

OV_ValidationProfileToGroup::~OV_ValidationProfileToGroup() = default;

QVariant OV_ValidationProfileToGroup::value(int fieldId) const
{
    switch (fieldId) {
    case FieldProfileId: return p->profileId;
    case FieldGroupId: return p->groupId;
    default: return QVariant();
    }
}

bool OV_ValidationProfileToGroup::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldProfileId: p->profileId = uuidFromVariant(value); break;
    case FieldGroupId: p->groupId = uuidFromVariant(value); break;
    default: break;
    }
    return true;
}

QUuid OV_ValidationProfileToGroup::profileId() const { return p->profileId; }
void OV_ValidationProfileToGroup::setProfileId(const QUuid &id) { p->profileId = id; }
QUuid OV_ValidationProfileToGroup::groupId() const { return p->groupId; }
void OV_ValidationProfileToGroup::setGroupId(const QUuid &id) { p->groupId = id; }
