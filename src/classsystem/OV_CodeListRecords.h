#pragma once
// Rows of "CodeList" and "CodeListMappings" as the class-system manager reads
// and exchanges them: the entries of a list (stored in its "Json" column as
// {"codeList": [...]}) and the JSON objects of the exchange files.

#include "core/items/OrveloItem.h"
#include "import/OV_CodeListEntry.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace OV_CodeListRecords {

QList<OV_CodeListEntry> entries(const OrveloItem &codeList);
void setEntries(OrveloItem &codeList, const QList<OV_CodeListEntry> &entries);

// "key", "name", "description", "type" ("user" for type 20, else "system"),
// "version" and "codes".
QJsonObject codeListToJson(const OrveloItem &codeList);
// The reverse; "user" gives type 20, any other text 10.
OrveloItem codeListFromJson(const QJsonObject &object);

// "key", "GroupId", "CodelistId", "DataDefId", "Fieldname".
QJsonObject mappingToJson(const OrveloItem &mapping);
OrveloItem mappingFromJson(const QJsonObject &object);

} // namespace OV_CodeListRecords
