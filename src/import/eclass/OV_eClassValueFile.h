#pragma once
// The one layout of ECLASS value files, shared by the export, the import and
// the xlsx template: ten columns, one line per article, attribute, language
// and value. A CSV file is UTF-8 with a byte-order mark, ";" between fields,
// CR LF after each line, fields quoted as the import tokenizer reads them.

#include "core/items/OV_Result.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

namespace OV_eClassValueFile {

enum Column {
    ColumnSystem,
    ColumnGroupId,
    ColumnClassificationName,
    ColumnAttributeId,
    ColumnAttributeName,
    ColumnUnit,
    ColumnDataType,
    ColumnGtin,
    ColumnLanguage,
    ColumnValue,
    ColumnCount
};

// The heading of a column as written (the main window's translation).
QString heading(Column column);
// The ten headings in column order.
QStringList headings();
// A heading as compared: lower case, without a byte-order mark, blanks, "_"
// and "-" ("Group Id" and "groupid" match).
QString headingKey(const QString &text);

// The whole CSV file: byte-order mark, heading line, the lines.
QByteArray csvContent(const QList<QStringList> &lines);
// Writes csvContent under a temporary name that then takes fileName.
OV_Result<> saveCsv(const QString &fileName, const QList<QStringList> &lines);

// True for the name of an ECLASS class system: it begins with "ECLASS" or
// "eCl@ss" in any case.
bool isEclassSystem(const QString &system);

// The first three capitals followed by three digits ("AAA123" in
// "0173-1#02-AAA123#005"); empty when the text holds none.
QString propertyCode(const QString &irdi);
// The property code an attribute's AttributeId names: the text itself, or
// the code inside it when it is an IRDI (stored attributes hold either).
QString attributeCode(const QString &attributeId);

// Reads the rows whose column holds one of the keys, in chunks of bound
// values; take is called for each row.
OV_Result<> readByKeys(Orvelo_DB_Object<OrveloItem> *table, const QString &column, const QList<QUuid> &keys,
                       const std::function<void(const OrveloItem &)> &take);

} // namespace OV_eClassValueFile
