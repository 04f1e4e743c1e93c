#pragma once

#include "core/datadef/OV_MappingList.h"
#include "xml/Orveloxml_TagMapContext.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class OV_DataDef;

// The exchange format's element -> field tables per enclosing element
// (context) and the conversion of element texts to typed field values and
// back. Process-wide, built once on first use, read-only afterwards; every
// operation may be called from any thread.
class Orveloxml_TagMap
{
public:
    // Marks a wrapper element whose children belong to the parent's record.
    static QString simplifyMarker();

    // What toFieldValue asks the definition about a field: its type, whether
    // it has a lookup list (and which), its length.
    struct FieldFacts
    {
        int type = 0;
        bool mapped = false;
        int length = -1;
        QString listName;     // mapped: the lookup list's name
        OV_MappingList list;  // mapped: that list
    };
    static FieldFacts fieldFacts(int fieldId, const OV_DataDef &dataDef);

    // ---- Conversions (true: typed value in result; false: message in result) ----
    static bool toFieldValue(const QString &text, int fieldId, QVariant &result, const OV_DataDef &dataDef);
    // The same with the field's facts known (fieldFacts of that field and definition).
    static bool toFieldValue(const QString &text, int fieldId, QVariant &result, const OV_DataDef &dataDef,
                             const FieldFacts &facts);
    // Without lookup lists; type is a Qt 5 QVariant::Type number.
    static bool convertValue(const QString &text, int type, QVariant &result, const OV_DataDef &dataDef,
                             int fieldId);
    static QString toElementText(const QVariant &value, int fieldType, const QString &schemaType,
                                 const QString &context, const QString &fieldName);
    // What toElementText looks up by schema type, context and field name.
    struct ElementFormat
    {
        QString boolMapping;
        int decimals = 2;
        bool price = false;   // a PREIS element: trailing zeros past two decimals go
        QString dateFormat;
    };
    static ElementFormat elementFormat(const QString &schemaType, const QString &context, const QString &fieldName);
    static QString toElementText(const QVariant &value, int fieldType, const ElementFormat &format);
    // The text toElementText gives when it is the value's own string (a
    // string in a field of no bool, number or date type), else null.
    static const QString *heldElementText(const QVariant &value, int fieldType);

    // ---- Lookups (never add to a table) ----
    // The writer's child order of a container; a shared empty list for others.
    static const QStringList &childElements(const QString &container);
    static QString fieldNameForWriting(const QString &context, const QString &element);
    static QString fieldNameForElement(const QString &context, const QString &element);
    // -1 for an unknown context or element and for sub-record elements.
    static int fieldIdForElement(const QString &context, const QString &element);
    // The reader table's context; an empty one (no data definition, no rows) when absent.
    static Orveloxml_TagMapContext readerContext(const QString &context);
    static bool hasReaderContext(const QString &context);
    static bool isListElement(const QString &element);
    static QStringList listChildren(const QString &element);
    static QString dateFormat(const QString &dataDefId, int fieldId);
    static QString dateFormatForWriting(const QString &context, const QString &fieldName);
    static int decimals(const QString &context, const QString &fieldName);

    // The field-id table built afresh from the loaded data definitions; the
    // elements whose field their definition lacks (other than those read by
    // name) in unresolved, as "context/element -> definition.field".
    static QHash<QString, QHash<QString, int>> buildFieldIdTable(QStringList *unresolved);

    // Set (on the calling thread) when toFieldValue refused a text as too long.
    static bool lengthExceeded();
    static void setLengthExceeded(bool on);

private:
    using NameTable = QHash<QString, QHash<QString, QString>>;
    static const NameTable &writerTable();
    static const QHash<QString, Orveloxml_TagMapContext> &readerTable();
    static const QHash<QString, QHash<QString, int>> &fieldIdTable();
    static const QHash<QString, QHash<int, QString>> &dateFormatsById();
    static const NameTable &dateFormatsByName();
    static const NameTable &boolMappingsByField();
    static const QHash<QString, QString> &boolMappingsBySchemaType();
    static QString boolText(const QString &mappingName, bool value, bool *found);

    static bool fromMappingList(const QString &text, int fieldId, const FieldFacts &facts, QVariant &result,
                                const OV_DataDef &dataDef);
    static bool toDate(const QString &text, int type, QVariant &result, const OV_DataDef &dataDef, int fieldId);
    static QString notFoundMessage(const QString &text, const QString &listName);
};
