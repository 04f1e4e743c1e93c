/*
 * Keeps saved searches as lists of conditions, turns them into JSON and back, and divides a search
 * into a direct and a joined part. One field table drives both directions of the condition JSON,
 * so names and kinds agree when a condition is read back. The division is made when a part is
 * first asked for and kept in two working lists, which have to be emptied whenever the conditions
 * change. The file functions handle a file search by search through the same toJson and fromJson.
 */
#include "core/items/ExpertSearchDef.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace {

// Selects the conversion in entryJsonValue and entryVariant. Value is the kind whose type depends
// on its content: a date or a text.
enum class ValueKind { Text, Int, Bool, Uuid, Value };

struct EntryField
{
    const char *name;
    int id;
    ValueKind kind;
};

// The names are the keys in saved files, so renaming one makes fromJson pass over that field in
// files written before. A new field needs just a row here to be both written and read.
constexpr EntryField entryFields[] = {
    {"FieldName", ExpertSearchDefEntry::FieldFieldName, ValueKind::Text},
    {"TableName", ExpertSearchDefEntry::FieldTableName, ValueKind::Text},
    {"Operator", ExpertSearchDefEntry::FieldOperator, ValueKind::Int},
    {"Value", ExpertSearchDefEntry::FieldValue, ValueKind::Value},
    {"InAssortment", ExpertSearchDefEntry::FieldInAssortment, ValueKind::Uuid},
    {"NotInAssortment", ExpertSearchDefEntry::FieldNotInAssortment, ValueKind::Uuid},
    {"OrOperator", ExpertSearchDefEntry::FieldOrOperator, ValueKind::Bool},
    {"Level", ExpertSearchDefEntry::FieldLevel, ValueKind::Int},
    {"LocalField", ExpertSearchDefEntry::FieldLocalField, ValueKind::Text},
    {"ForeignField", ExpertSearchDefEntry::FieldForeignField, ValueKind::Text},
    {"ForeignTableName", ExpertSearchDefEntry::FieldForeignTableName, ValueKind::Text},
};

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QJsonValue entryJsonValue(ValueKind kind, const QVariant &v)
{
    switch (kind) {
    case ValueKind::Text:
        return v.toString();
    case ValueKind::Int:
        return v.toInt();
    case ValueKind::Bool:
        return v.toBool();
    case ValueKind::Uuid:
        return v.toUuid().toString(QUuid::WithoutBraces);
    case ValueKind::Value:
        // Dates need this exact format because entryVariant recognises them by it. Other types
        // lose their type: a number 5 is written as "5" and comes back as the text "5".
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(dateFormat);
        return v.toString();
    }
    return QJsonValue();
}

QVariant entryVariant(ValueKind kind, const QJsonValue &v)
{
    switch (kind) {
    case ValueKind::Text:
        return v.toString();
    case ValueKind::Int:
        return v.toInt();
    case ValueKind::Bool:
        return v.toBool();
    case ValueKind::Uuid:
        return QUuid::fromString(v.toString());
    case ValueKind::Value: {
        const QString text = v.toString();
        // The text alone decides the type: one that parses in dateFormat becomes a date even if it
        // was stored as text, while one with month 13 is no valid date and stays text.
        const QDate date = QDate::fromString(text, dateFormat);
        return date.isValid() ? QVariant(date) : QVariant(text);
    }
    }
    return QVariant();
}

QList<ExpertSearchDefEntry> entriesFromJson(const QJsonValue &value)
{
    QList<ExpertSearchDefEntry> entries;
    // A missing member or one that is no array gives an empty array here, and so an empty list of
    // conditions.
    for (const QJsonValue &element : value.toArray()) {
        ExpertSearchDefEntry entry;
        entry.fromJson(element.toObject());
        entries.append(entry);
    }
    return entries;
}

QJsonArray entriesToJson(const QList<ExpertSearchDefEntry> &entries)
{
    QJsonArray array;
    for (const ExpertSearchDefEntry &entry : entries)
        array.append(entry.toJson());
    return array;
}

bool isJoined(const ExpertSearchDefEntry &entry)
{
    const int op = entry.value(ExpertSearchDefEntry::FieldOperator).toInt();
    // Both tests must hold. "Not equal" without a foreign table stays direct, and so does "equal"
    // with one.
    return !entry.value(ExpertSearchDefEntry::FieldForeignTableName).toString().isEmpty()
        && (op == ExpertSearchDefEntry::OpNotEqual || op == ExpertSearchDefEntry::OpNotContains);
}

} // namespace

// ---- condition ----

ExpertSearchDefEntry::ExpertSearchDefEntry() = default;
ExpertSearchDefEntry::~ExpertSearchDefEntry() = default;

QVariant ExpertSearchDefEntry::comparedValue() const
{
    const QVariant stored = value(FieldValue);
    const int op = value(FieldOperator).toInt();
    // The type test leaves dates and numbers as stored even for "contains". For text, "abc"
    // becomes "%abc%", while "a_c" is returned unchanged.
    if ((op != OpContains && op != OpNotContains) || stored.typeId() != QMetaType::QString)
        return stored;
    const QString text = stored.toString();
    if (text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')))
        return stored;
    return QString(QLatin1Char('%') + text + QLatin1Char('%'));
}

QJsonObject ExpertSearchDefEntry::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), QStringLiteral("1.0"));
    object.insert(QStringLiteral("dataDefId"), dataDefName());
    for (const EntryField &field : entryFields) {
        const QVariant v = value(field.id);
        // Unset fields get no key, so reading the object into a new entry leaves them unset again.
        if (!v.isValid() || (field.kind == ValueKind::Uuid && v.toUuid().isNull()))
            continue;
        object.insert(QLatin1String(field.name), entryJsonValue(field.kind, v));
    }
    return object;
}

void ExpertSearchDefEntry::fromJson(const QJsonObject &object)
{
    // Copies of an entry share its data, so it is separated first; otherwise the values read here
    // could show up in those copies.
    detach();
    for (const EntryField &field : entryFields) {
        const auto member = object.constFind(QLatin1String(field.name));
        // A field without a key keeps the value it had. Reading into a used entry therefore
        // merges, which is why entriesFromJson starts each element with a new one.
        if (member == object.constEnd())
            continue;
        const QVariant v = entryVariant(field.kind, member.value());
        // Text that is no UUID parses to a null UUID and is treated like a missing key.
        if (field.kind == ValueKind::Uuid && v.toUuid().isNull())
            continue;
        setValue(field.id, v);
    }
}

// ---- search ----

ExpertSearchDef::ExpertSearchDef(const ExpertSearchDef &other)
    : OrveloItem(other)
    , m_entries(other.m_entries)
{
}

ExpertSearchDef &ExpertSearchDef::operator=(const ExpertSearchDef &other)
{
    OrveloItem::operator=(other);
    m_entries = other.m_entries;
    m_flagEntries = other.m_flagEntries;
    // The working lists were split from the old conditions and no longer fit the new ones.
    forgetSplit();
    return *this;
}

ExpertSearchDef::~ExpertSearchDef() = default;

QJsonObject ExpertSearchDef::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), name());
    object.insert(QStringLiteral("entries"), entriesToJson(m_entries));
    object.insert(QStringLiteral("flagentries"), entriesToJson(m_flagEntries));
    return object;
}

void ExpertSearchDef::fromJson(const QJsonObject &object)
{
    setName(object.value(QStringLiteral("name")).toString());
    m_entries = entriesFromJson(object.value(QStringLiteral("entries")));
    forgetSplit();
    m_flagEntries = entriesFromJson(object.value(QStringLiteral("flagentries")));
}

void ExpertSearchDef::splitEntries()
{
    forgetSplit();
    // Set after forgetSplit, which clears it. The flag, not the lists, marks the split as done, so
    // a search without conditions is not split again for each part.
    m_split = true;
    for (const ExpertSearchDefEntry &entry : std::as_const(m_entries)) {
        if (!isJoined(entry)) {
            m_directEntries.append(entry);
            continue;
        }
        ExpertSearchDefEntry positive = entry;
        // The copy shares its data with the condition in m_entries. It is detached before the
        // operator changes, so the search itself keeps its negative operator.
        positive.detach();
        const int op = entry.value(ExpertSearchDefEntry::FieldOperator).toInt();
        // Operator 2 (not equal) becomes 1 (equal), and 8 (not contains) becomes 7 (contains);
        // isJoined lets no other operator get here.
        positive.setValue(ExpertSearchDefEntry::FieldOperator,
                          op == ExpertSearchDefEntry::OpNotEqual ? int(ExpertSearchDefEntry::OpEqual)
                                                                 : int(ExpertSearchDefEntry::OpContains));
        m_joinedEntries.append(positive);
    }
}

ExpertSearchDef ExpertSearchDef::partWith(const QList<ExpertSearchDefEntry> &entries, bool joined) const
{
    ExpertSearchDef part;
    // Assigns the item fields alone. The full assignment would also copy the conditions, which are
    // replaced by the given ones below.
    static_cast<OrveloItem &>(part) = *this;
    // Separates the part's fields from this search, so that FieldJoinedPart is set on the part and
    // not on the search it came from.
    part.detach();
    part.m_flagEntries = m_flagEntries;
    part.m_entries = entries;
    if (joined)
        part.setValue(FieldJoinedPart, true);
    return part;
}

ExpertSearchDef ExpertSearchDef::directPart()
{
    // The split is reused until setEntries, fromJson or an assignment drops it.
    if (!m_split)
        splitEntries();
    return partWith(m_directEntries, false);
}

ExpertSearchDef ExpertSearchDef::joinedPart()
{
    if (!m_split)
        splitEntries();
    return partWith(m_joinedEntries, true);
}

// ---- file ----

bool loadExpertSearchDefs(const QString &path, QList<ExpertSearchDef> &defs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Returning before the loop keeps defs untouched when the text does not parse.
    if (parseError.error != QJsonParseError::NoError)
        return false;
    // Valid JSON without an "entries" array adds nothing and still counts as success. The version
    // is not looked at.
    for (const QJsonValue &element : document.object().value(QStringLiteral("entries")).toArray()) {
        ExpertSearchDef def;
        def.fromJson(element.toObject());
        // The copy drops the flag conditions: a saved search carries none.
        defs.append(ExpertSearchDef(def));
    }
    return true;
}

bool saveExpertSearchDefs(const QString &path, const QList<ExpertSearchDef> &defs)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QJsonArray array;
    for (const ExpertSearchDef &def : defs)
        array.append(def.toJson());
    QJsonObject root;
    root.insert(QStringLiteral("version"), QStringLiteral("1.0"));
    root.insert(QStringLiteral("entries"), array);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    file.close();
    return true;
}
