/*
 * Keeps the columns of a foreign key in two containers: an ordered list of referring columns and a
 * hash from referring to referenced column. The add methods and setField change both together,
 * while setFields and setReferenceFields replace one side alone, so their callers must bring the
 * other into step. The list carries the key order, which the hash cannot. The JSON readers and
 * writers therefore move the two as separate members, "sequence" and "referenceFields", and
 * refusedNames looks through both.
 */
#include "core/datadef/OV_ForeignKeyDef.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_JsonRead.h"

#include <QJsonValue>

OV_ForeignKeyDef::OV_ForeignKeyDef() = default;

OV_ForeignKeyDef::OV_ForeignKeyDef(const QString &field, const QString &referenceTable,
                                   const QString &referenceField, int onDelete, int onUpdate)
    : m_referenceTable(referenceTable)
    , m_onDelete(onDelete)
    , m_onUpdate(onUpdate)
{
    addReference(field, referenceField);
}

bool OV_ForeignKeyDef::setField(int pos, const QString &field)
{
    if (pos < 0 || pos >= m_fields.size())
        return false;
    const QString old = m_fields.at(pos);
    // Without this return, the insert and remove below would hit the same key and delete the
    // column's pair.
    if (old == field)
        return true;
    m_fields[pos] = field;
    // The pair moves to the new key before the old key goes, because its value is read from there.
    // With columns a, b and the pair a -> x, setField(0, "c") leaves c, b and c -> x. A column
    // without a pair gets one with an empty referenced column.
    m_referenceFields.insert(field, m_referenceFields.value(old));
    m_referenceFields.remove(old);
    return true;
}

bool OV_ForeignKeyDef::setReferenceField(int pos, const QString &referenceField)
{
    if (pos < 0 || pos >= m_fields.size())
        return false;
    // Replaces the pair of this column, or creates it if the column was set through setFields and
    // has none yet.
    m_referenceFields.insert(m_fields.at(pos), referenceField);
    return true;
}

void OV_ForeignKeyDef::addReference(const QString &field, const QString &referenceField)
{
    m_fields.append(field);
    m_referenceFields.insert(field, referenceField);
}

void OV_ForeignKeyDef::addReferenceFirst(const QString &field, const QString &referenceField)
{
    m_fields.prepend(field);
    m_referenceFields.insert(field, referenceField);
}

QStringList OV_ForeignKeyDef::refusedNames() const
{
    QStringList errors;
    OV_Identifier::check(QStringLiteral("foreign key"), name, errors);
    // The last argument allows one qualifier, so "schema.table" passes here but would be refused
    // for the key or a column.
    OV_Identifier::check(QStringLiteral("referenced table"), m_referenceTable, errors, true);
    for (const QString &field : m_fields)
        OV_Identifier::check(QStringLiteral("foreign key column"), field, errors);
    for (auto it = m_referenceFields.cbegin(); it != m_referenceFields.cend(); ++it) {
        // Pairs can exist for columns outside the list. Their names are checked here, and those in
        // the list are skipped because the loop above has already reported them.
        if (!m_fields.contains(it.key()))
            OV_Identifier::check(QStringLiteral("foreign key column"), it.key(), errors);
        OV_Identifier::check(QStringLiteral("referenced column"), it.value(), errors);
    }
    return errors;
}

bool OV_ForeignKeyDef::operator==(const OV_ForeignKeyDef &other) const
{
    // Column order counts: keys over (a, b) and (b, a) differ even when their pairs are the same.
    return name == other.name && m_referenceTable == other.m_referenceTable
        && m_onDelete == other.m_onDelete && m_onUpdate == other.m_onUpdate
        && m_ignoreForHistoryTables == other.m_ignoreForHistoryTables && m_fields == other.m_fields
        && m_referenceFields == other.m_referenceFields;
}

QJsonArray OV_ForeignKeyDef::listFromJson(const QJsonArray &array, QList<OV_ForeignKeyDef> &list)
{
    // Appends to what the list already holds. An element that is not an object still adds a key,
    // with empty names and Restrict for both actions.
    for (const QJsonValue &element : array) {
        OV_ForeignKeyDef key;
        fromJson(element.toObject(), key);
        list.append(key);
    }
    return array;
}

void OV_ForeignKeyDef::fromJson(const QJsonObject &object, OV_ForeignKeyDef &key)
{
    // Starts from a fresh key so that a reused object keeps no columns, pairs or flag from before.
    key = OV_ForeignKeyDef();
    key.name = object.value(QLatin1String("name")).toString();
    key.m_referenceTable = object.value(QLatin1String("referenceTable")).toString();
    if (object.contains(QLatin1String("ignoreForHistoryTables")))
        key.m_ignoreForHistoryTables = object.value(QLatin1String("ignoreForHistoryTables")).toBool(false);
    const QJsonObject pairs = object.value(QLatin1String("referenceFields")).toObject();
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it)
        key.m_referenceFields.insert(it.key(), it.value().toString());
    key.m_fields = OV_JsonRead::textList(object.value(QLatin1String("sequence")));
    if (key.m_fields.isEmpty())
        key.m_fields = pairs.keys(); // QJsonObject keys come sorted: a fixed order
    // A missing action reads as an empty text, which matches no word and so gives Restrict.
    key.m_onDelete = OV_ForeignKeyAction::actionForWord(object.value(QLatin1String("onDelete")).toString());
    key.m_onUpdate = OV_ForeignKeyAction::actionForWord(object.value(QLatin1String("onUpdate")).toString());
}

QJsonArray OV_ForeignKeyDef::listToJson(const QList<OV_ForeignKeyDef> &list)
{
    QJsonArray array;
    listToJson(list, array);
    return array;
}

void OV_ForeignKeyDef::listToJson(const QList<OV_ForeignKeyDef> &list, QJsonArray &array)
{
    for (const OV_ForeignKeyDef &key : list)
        array.append(toJson(key));
}

QJsonObject OV_ForeignKeyDef::toJson(const OV_ForeignKeyDef &key)
{
    QJsonObject object;
    object.insert(QLatin1String("name"), key.name);
    object.insert(QLatin1String("referenceTable"), key.m_referenceTable);
    QJsonObject pairs;
    for (auto it = key.m_referenceFields.cbegin(); it != key.m_referenceFields.cend(); ++it)
        pairs.insert(it.key(), it.value());
    object.insert(QLatin1String("referenceFields"), pairs);
    // Written only when set; the reader keeps the default false when the member is absent, so the
    // flag survives a round trip.
    if (key.m_ignoreForHistoryTables)
        object.insert(QLatin1String("ignoreForHistoryTables"), true);
    object.insert(QLatin1String("sequence"), QJsonArray::fromStringList(key.m_fields));
    // A code outside 0 to 3 is written as an empty word and comes back as Restrict.
    object.insert(QLatin1String("onDelete"), OV_ForeignKeyAction::wordForAction(key.m_onDelete));
    object.insert(QLatin1String("onUpdate"), OV_ForeignKeyAction::wordForAction(key.m_onUpdate));
    return object;
}
