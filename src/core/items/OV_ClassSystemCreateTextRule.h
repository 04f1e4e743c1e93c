#pragma once

#include "core/items/OrveloItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

class Orvelo_DB_Connection;

// A property group that templates reference as "[group.N]".
struct OV_ClassSystemPropertiesGroup
{
    int GroupId = 0;
    QString GroupName;
    QString GroupTemplate;
};

// A row of "sys_class_system_createtext_rules": the text template of one
// class, text type and language, by field id (10306-10309) and the joined
// class columns. evaluate() turns an article's attribute values into the
// rule's text; the members below are set by the caller before it.
class OV_ClassSystemCreateTextRule : public OrveloItem
{
public:
    enum Field { FieldInternalClassId = 10306, FieldType = 10307, FieldLanguageId = 10308, FieldTemplate = 10309 };
    // The parsed template, kept on the item after the first evaluation.
    enum ParsedField { FieldFormat = 356, FieldTokens = 357 };

    // One property of a class system: name, data-type name and unit short name.
    struct Property
    {
        QString name;
        QString dataType;
        QString unit;
    };
    // Attribute code -> the article's value rows of that attribute, in order.
    using AttributeValues = QHash<QString, QList<OrveloItem>>;

    OV_ClassSystemCreateTextRule() = default;

    // Class code -> class name in the rule's language.
    QHash<QString, QString> classNames;
    // Upper-case ISO code of the rule's language.
    QString languageCode;
    // Name of the class system.
    QString classSystemName;
    // Groups of the class system and language, filled during evaluation
    // (read once: a caller that hands over groups sets groupsLoaded).
    QHash<int, OV_ClassSystemPropertiesGroup> groups;
    bool groupsLoaded = false;
    // The class system whose property and value tables the rule reads.
    QUuid classSystemId;
    // Where the groups and the class system's tables are read; none: no reads.
    Orvelo_DB_Connection *connection = nullptr;

    // The text for one article; never fails, missing data renders empty.
    QString evaluate(const QString &classCode, const AttributeValues &attributeValues,
                     const QHash<QString, QString> &valueTranslations, const QString &headline);

    // All stored values of an attribute joined by ", ".
    static QString attributeValueText(const AttributeValues &attributeValues, const QString &code);

    void loadGroups();
    void removeEmptyGroups(QString &templateText, const AttributeValues &attributeValues) const;
    void expandGroups(QString &templateText) const;

    // The process-wide tables of one class system, read on first use.
    static void loadPropertyTable(const QUuid &classSystemId, Orvelo_DB_Connection &connection);
    static void loadValueNameTable(const QUuid &classSystemId, Orvelo_DB_Connection &connection);
    static QHash<QString, Property> propertyTable(const QUuid &classSystemId);
    static QHash<QString, QString> valueNameTable(const QUuid &classSystemId);
    // Replaces a class system's tables (a reader of another source, tests).
    static void setPropertyTable(const QUuid &classSystemId, const QHash<QString, Property> &table);
    static void setValueNameTable(const QUuid &classSystemId, const QHash<QString, QString> &table);
    // Forgets every class system's tables.
    static void clearTables();
};
