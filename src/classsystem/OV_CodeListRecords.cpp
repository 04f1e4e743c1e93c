/*
 * Converts code lists and their mappings between database rows, held as OrveloItem, and the JSON
 * objects used for exchange. The entries of a list lie as JSON text in one column of its row, so
 * codeListToJson unpacks them through entries, and codeListFromJson packs them again through
 * setEntries. The functions share no state. The key names in each pair of directions must match
 * exactly, because an absent key is read as an empty value and not reported.
 */
#include "classsystem/OV_CodeListRecords.h"

#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace {
namespace codelistrecords {

using L = OV_CodeList_Db_Object;
using M = OV_CodeListMapping_Db_Object;

QString uuidText(const QVariant &value)
{
    // Written without braces. A value that holds no id becomes the null id, written as zeros, not
    // an empty text.
    return value.toUuid().toString(QUuid::WithoutBraces);
}

// The first 36 characters after an optional opening brace; what follows
// (a closing brace, the two U+0000 of the file form) does not count.
QUuid uuidOf(const QJsonValue &value)
{
    QStringView text(value.toString());
    if (text.startsWith(QLatin1Char('{')))
        text = text.mid(1);
    if (text.size() < 36)
        return QUuid();
    return QUuid::fromString(text.left(36));
}

} // namespace codelistrecords
} // namespace

namespace OV_CodeListRecords {

using namespace codelistrecords;

QList<OV_CodeListEntry> entries(const OrveloItem &codeList)
{
    QList<OV_CodeListEntry> result;
    // An empty or unparsable column gives an empty document, and from there an empty object and
    // array, so the result is an empty list and no error.
    const QJsonDocument document = QJsonDocument::fromJson(codeList.value(L::FieldJson).toByteArray());
    OV_CodeListEntry::listFromJson(document.object().value(QStringLiteral("codeList")).toArray(), result);
    return result;
}

void setEntries(OrveloItem &codeList, const QList<OV_CodeListEntry> &list)
{
    // Starts from a new object, so anything else the column held beside "codeList" is not carried
    // over.
    QJsonObject object;
    object.insert(QStringLiteral("codeList"), OV_CodeListEntry::listToJson(list));
    codeList.setValue(L::FieldJson, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QJsonObject codeListToJson(const OrveloItem &codeList)
{
    QJsonObject object;
    object.insert(QStringLiteral("key"), uuidText(codeList.value(L::FieldId)));
    object.insert(QStringLiteral("name"), codeList.value(L::FieldName).toString());
    object.insert(QStringLiteral("description"), codeList.value(L::FieldDescription).toString());
    // Two words stand for the type, so a stored type that is neither user nor system also leaves
    // as "system" and comes back as the system type.
    object.insert(QStringLiteral("type"), codeList.value(L::FieldListType).toInt() == L::UserList
                                              ? QStringLiteral("user")
                                              : QStringLiteral("system"));
    object.insert(QStringLiteral("version"), codeList.value(L::FieldVersionNumber).toString());
    // The entries are called "codes" here but "codeList" inside the column; the two names must not
    // be mixed up.
    object.insert(QStringLiteral("codes"), OV_CodeListEntry::listToJson(entries(codeList)));
    return object;
}

OrveloItem codeListFromJson(const QJsonObject &object)
{
    OrveloItem codeList;
    codeList.setValue(L::FieldId, uuidOf(object.value(QStringLiteral("key"))));
    codeList.setValue(L::FieldName, object.value(QStringLiteral("name")).toString());
    codeList.setValue(L::FieldDescription, object.value(QStringLiteral("description")).toString());
    // An absent "type" reads as empty text and so gives a system list. The enum values are cast so
    // that the field holds a plain int, as codeListToJson reads it.
    codeList.setValue(L::FieldListType, object.value(QStringLiteral("type")).toString() == QLatin1String("user")
                                            ? int(L::UserList)
                                            : int(L::SystemList));
    codeList.setValue(L::FieldVersionNumber, object.value(QStringLiteral("version")).toString());
    QList<OV_CodeListEntry> list;
    OV_CodeListEntry::listFromJson(object.value(QStringLiteral("codes")).toArray(), list);
    // Stored through setEntries, so the column has the form that entries expects; a list without
    // codes gets an empty array, not an empty column.
    setEntries(codeList, list);
    return codeList;
}

QJsonObject mappingToJson(const OrveloItem &mapping)
{
    // Three ids and two plain texts: the data definition id is passed through as text and not
    // brought into the id form of the others.
    QJsonObject object;
    object.insert(QStringLiteral("key"), uuidText(mapping.value(M::FieldId)));
    object.insert(QStringLiteral("GroupId"), uuidText(mapping.value(M::FieldGroupId)));
    object.insert(QStringLiteral("CodelistId"), uuidText(mapping.value(M::FieldCodeListId)));
    object.insert(QStringLiteral("DataDefId"), mapping.value(M::FieldDataDefId).toString());
    object.insert(QStringLiteral("Fieldname"), mapping.value(M::FieldFieldName).toString());
    return object;
}

OrveloItem mappingFromJson(const QJsonObject &object)
{
    OrveloItem mapping;
    // The mapping keeps the key from the file; no new id is made here, so importing the same
    // object twice gives the same key.
    mapping.setValue(M::FieldId, uuidOf(object.value(QStringLiteral("key"))));
    mapping.setValue(M::FieldGroupId, uuidOf(object.value(QStringLiteral("GroupId"))));
    mapping.setValue(M::FieldCodeListId, uuidOf(object.value(QStringLiteral("CodelistId"))));
    mapping.setValue(M::FieldDataDefId, object.value(QStringLiteral("DataDefId")).toString());
    mapping.setValue(M::FieldFieldName, object.value(QStringLiteral("Fieldname")).toString());
    return mapping;
}

} // namespace OV_CodeListRecords
